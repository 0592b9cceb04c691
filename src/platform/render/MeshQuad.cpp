#include "platform/render/MeshQuad.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PixelTextureLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(MeshQuad)

void MeshQuad::readFields(FieldReader& f) {
  readGraphicFields(f);
  f.read("size", size_);
  f.read("layer", layer_);
  if (layer_ < 0 || layer_ > 31) {
    f.error("layer must be 0..31");
    layer_ = 0;
  }
  f.read("mesh", hasMesh_);
  f.read("collider", hasCollider_);
  if (f.has("properties")) {
    std::vector<std::string> props;
    f.read("properties", props);
    material_ = Material(props);
  }
  if (f.has("texture")) {
    std::string path;
    f.read("texture", path);
    auto tex = loadPixelTexture(path);
    if (!tex) f.error("cannot read the texture image '" + path + "'");
    material_.setTexture("_MainTex", std::move(tex));
  }
}

bool MeshQuad::raycast(Vec2 world, unsigned layerMask, Vec2& uv) const {
  if (!hasCollider_ || !colliderEnabled_ || !isActiveAndEnabled() || !(layerMask & (1u << layer_))) return false;
  const Vec2 local = gameObject().inverseTransformPoint(world);
  if (size_.x <= 0.0f || size_.y <= 0.0f) return false;
  const float u = local.x / size_.x + 0.5f, v = local.y / size_.y + 0.5f;
  if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return false;
  uv = {u, v};
  return true;
}

std::array<Vec2, 4> MeshQuad::vertices() const {
  const GameObject& o = gameObject();
  const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  return {o.transformPoint({-hx, hy}), o.transformPoint({-hx, -hy}), o.transformPoint({hx, -hy}),
          o.transformPoint({hx, hy})};
}

Vec2 MeshQuad::boundsSize() const {
  const auto v = vertices();
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (const Vec2& p : v) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  return {x1 - x0, y1 - y0};
}

void MeshQuad::collect(DrawList& list) const {
  auto tex = material_.texture("_MainTex");
  if (!hasMesh_ || !tex || color_.a <= 0.0f) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Texture;
  item.texture = tex.get();
  item.order = order_;
  const GameObject& o = gameObject();
  item.center = o.position();
  item.size = size_.scaled(o.lossyScale());
  item.rotation = o.rotation();
  item.color = color_;
  list.push(item);
}

}  // namespace eng
