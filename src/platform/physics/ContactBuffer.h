#pragma once
// Engine-internal. Box2D's world is locked while it reports contacts, so they
// are only noted here and turned into enter/exit changes after the step.
//
// A fixture that is rebuilt (a collider resized, moved to another body, a
// body changing type) ends its contacts and finds them again on the next
// step; changes are worked out against the pairs already touching, so such a
// rebuild is not seen as an exit followed by a new enter.
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace eng {

class ContactBuffer : public b2ContactListener {
 public:
  /// What two colliders, named by their physics ids, should hear.
  struct Change {
    uintptr_t a = 0;
    uintptr_t b = 0;
    bool trigger = false;
    bool enter = false;
    bool exit = false;
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  /// The changes since the last call, oldest first, for pairs whose colliders are both live.
  std::vector<Change> takeChanges(const std::function<bool(uintptr_t)>& live);
  /// Drops every pair of a collider that stopped existing for the physics world.
  void forget(uintptr_t id);

 private:
  struct Event {
    uintptr_t a;
    uintptr_t b;
    bool begin;
    bool trigger;
  };
  using Pair = std::pair<uintptr_t, uintptr_t>;

  void note(b2Contact* contact, bool begin);

  std::vector<Event> events_;
  std::map<Pair, bool> touching_;  // pair -> reported as a trigger contact
};

}  // namespace eng
