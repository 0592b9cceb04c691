#pragma once
// Delivers the frame's pointer changes: UI first (the top-most UI graphic
// under the pointer takes the press, and its button the click), otherwise
// the top-most collider under the pointer hears press, drag, release and click.
// With multi-touch on, every finger presses, drags and clicks on its own.
// While a claim or a hold stands (Input), a world object outside the claimant
// hears no press, drag, release or click. The UI is not claimed: its top-most
// graphic takes the press as always, so a popup's dim covers what lies below.
// Mesh colliders are reached by rays only (meshHit): they answer with a texture coordinate.
#include <map>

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
  // One held press: the button or the world object it went to, where it is now.
  struct Press {
    Ref<GameObject> button;
    Ref<GameObject> world;
    Vec2 screen;
    int finger = 0;
  };
  std::map<int, Press> pressed_;  // by pointer: -1 the primary pointer, else another finger's id
};

}  // namespace eng
