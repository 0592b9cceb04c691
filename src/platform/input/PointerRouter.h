#pragma once
// Delivers the frame's pointer changes: UI first (the top-most UI graphic
// under the pointer takes the press, and its button the click), otherwise
// the top-most collider under the pointer hears press, drag, release and click.
// Mesh colliders are reached by rays only (meshHit): they answer with a texture coordinate.
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace eng {

class Engine;
class GameObject;
class Graphic;
class Collider2D;
class MeshQuad;

class PointerRouter {
 public:
  /// Routes this frame's pointer actions; called once a frame after input is read.
  void route(Engine& engine);
  /// The top-most UI graphic under a screen point, or null.
  static Graphic* uiHit(Engine& engine, Vec2 screenPx);
  /// The object of the top-most collider under a world point, or null.
  static GameObject* worldHit(Engine& engine, Vec2 world);
  /// The top-most enabled mesh collider on `layerMask` under a world point, with the hit's texture coordinate; or null.
  static MeshQuad* meshHit(Engine& engine, Vec2 world, unsigned layerMask, Vec2& uv);
  /// Whether the pointer is over a UI element now.
  static bool overUi(Engine& engine);

 private:
  Ref<GameObject> pressedButton_;
  Ref<GameObject> pressedWorld_;
};

}  // namespace eng
