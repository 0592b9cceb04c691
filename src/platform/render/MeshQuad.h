#pragma once
// A textured quad on its object's transform, with a material and, optionally, a collider that
// answers a pointer ray with the texture coordinate it hits (u along local x, v along local y,
// 0 at the bottom-left corner). The "mesh" and "collider" fields let a scene leave either out; a
// collider it has can be switched off and on while the scene runs.
#include <array>
#include <memory>
#include <string>

#include "platform/render/Graphic.h"
#include "platform/render/Material.h"

namespace eng {

class MeshQuad : public Graphic {
  RT_COMPONENT(MeshQuad)
 public:
  /// Reads size, layer, mesh, collider, properties and texture.
  void readFields(FieldReader& f) override;
  /// Pushes the textured quad.
  void collect(DrawList& list) const override;
  /// The quad's size in local units.
  Vec2 localSize() const override { return size_; }
  /// The quad's material (its first and only one).
  Material& material() { return material_; }
  /// Whether the object has a mesh to draw.
  bool hasMesh() const { return hasMesh_; }
  /// Whether the object has a collider for pointer rays.
  bool hasCollider() const { return hasCollider_; }
  /// Whether the collider answers rays; a switched-off collider stays on the object.
  bool colliderEnabled() const { return colliderEnabled_; }
  /// Switches the collider off (rays pass through) or back on.
  void setColliderEnabled(bool on) { colliderEnabled_ = on; }
  /// The collider's layer, 0..31.
  int layer() const { return layer_; }
  /// Casts a ray at a world point against the enabled collider on `layerMask`; the hit's texture coordinate.
  bool raycast(Vec2 world, unsigned layerMask, Vec2& uv) const;
  /// Size of the world bounds (axis-aligned) of the drawn quad.
  Vec2 boundsSize() const;
  /// The mesh's corners in world units: top-left, bottom-left, bottom-right, top-right.
  std::array<Vec2, 4> vertices() const;
  /// Sets the size in local units.
  void setSize(Vec2 s) { size_ = s; }

 private:
  Vec2 size_{1.0f, 1.0f};
  int layer_ = 0;
  bool hasMesh_ = true;
  bool hasCollider_ = true;
  bool colliderEnabled_ = true;
  Material material_;
};

}  // namespace eng
