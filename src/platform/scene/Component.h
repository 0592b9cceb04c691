#pragma once
// Base class of everything that lives on an object: engine parts (renderers,
// colliders, buttons) and the game's controllers alike.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace eng {

class GameObject;
class Engine;
class FieldReader;
class Collider2D;

/// A pointer event on a collider, in world and screen coordinates.
struct PointerEvent {
  Vec2 world;
  Vec2 screen;
  int fingerId = 0;
};

/// Declares a component's registered type name.
#define RT_COMPONENT(Name)                                      \
 public:                                                        \
  static constexpr std::string_view kType = #Name;              \
  std::string_view type() const override { return kType; }      \
                                                                \
 private:

class Component {
 public:
  virtual ~Component() = default;
  Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The registered type name ("SpriteRenderer", "MainMenu", ...).
  virtual std::string_view type() const = 0;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  /// Enables or disables; calls onEnable/onDisable when the effective state changes.
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool removed() const { return removed_; }
  /// A number no other component ever gets, so a reference to a component can be checked without a pointer.
  uint64_t serial() const { return serial_; }

  // Lifecycle, called by the world in this order.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate(float dt) {}
  virtual void update(float dt) {}
  /// After every update and tween of the frame, before drawing.
  virtual void lateUpdate(float dt) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Pointer on this object's collider: press, drag while held, release, and a
  // click when released over the same collider it was pressed on.
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}

  // Physics contacts, dispatched after the step.
  virtual void onTriggerEnter(Collider2D& other) {}
  virtual void onTriggerExit(Collider2D& other) {}
  virtual void onCollisionEnter(Collider2D& other) {}
  virtual void onCollisionExit(Collider2D& other) {}

  /// The name of the clip it plays now, for components that play clips.
  virtual std::string currentClip() const { return {}; }

  /// Reads the editor-set fields from a scene file entry.
  virtual void readFields(FieldReader& fields) {}

  /// Calls the public handler `name` (buttons, animation events, calls by name).
  /// Returns false when this component has no such handler.
  bool callHandler(std::string_view name, int arg);
  bool hasHandler(std::string_view name) const;

 protected:
  /// Exposes a handler by name; `fn` receives the binding's argument.
  void handler(std::string name, std::function<void(int)> fn);
  /// Exposes a handler that takes no argument.
  void handler(std::string name, std::function<void()> fn);

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  uint64_t serial_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool removed_ = false;
  uint64_t addedFrame_ = 0;
  std::map<std::string, std::function<void(int)>, std::less<>> handlers_;
};

}  // namespace eng
