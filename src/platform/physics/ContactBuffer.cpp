/*
 * Queues Box2D's begin and end callbacks and later folds them into at most one change per pair.
 * takeChanges empties the queue and compares each pair's outcome with touching_, which persists
 * between calls and is updated there.
 */
#include "platform/physics/ContactBuffer.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace eng {

void ContactBuffer::BeginContact(b2Contact* contact) { note(contact, true); }

void ContactBuffer::EndContact(b2Contact* contact) { note(contact, false); }

void ContactBuffer::note(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  events_.push_back({fa->GetUserData().pointer, fb->GetUserData().pointer, begin, fa->IsSensor() || fb->IsSensor()});
}

std::vector<ContactBuffer::Change> ContactBuffer::takeChanges(const std::function<bool(uintptr_t)>& live) {
  struct Track {
    Change change;
    bool was;
    bool now;
    bool began;
  };
  std::vector<Track> tracks;
  std::map<Pair, size_t> index;
  for (const Event& e : std::exchange(events_, {})) {
    if (!live(e.a) || !live(e.b)) continue;
    // Ordered by id, so a pair maps to one entry whichever fixture Box2D names first.
    const Pair key = e.a < e.b ? Pair{e.a, e.b} : Pair{e.b, e.a};
    auto [it, fresh] = index.try_emplace(key, tracks.size());
    if (fresh) {
      auto t = touching_.find(key);
      const bool was = t != touching_.end();
      // A pair already touching keeps the kind it was entered with, so its exit matches its enter
      // even if isTrigger changed in between.
      tracks.push_back({{e.a, e.b, was ? t->second : e.trigger, false, false}, was, was, false});
    }
    Track& t = tracks[it->second];
    if (e.begin && !t.was && !t.began) t.change.trigger = e.trigger;
    t.began = t.began || e.begin;
    t.now = e.begin;
  }
  std::vector<Change> out;
  for (const Track& t : tracks) {
    const Pair key = t.change.a < t.change.b ? Pair{t.change.a, t.change.b} : Pair{t.change.b, t.change.a};
    if (t.now) touching_[key] = t.change.trigger;
    else touching_.erase(key);
    Change c = t.change;
    // Worked example: for a touching pair, an end then a begin leaves was and now both true, so
    // neither flag is set and nothing is reported.
    c.enter = !t.was && t.began;
    // A contact that began and ended within one step still gets both.
    c.exit = !t.now && (t.was || t.began);
    if (c.enter || c.exit) out.push_back(c);
  }
  return out;
}

void ContactBuffer::forget(uintptr_t id) {
  for (auto it = touching_.begin(); it != touching_.end();)
    it = it->first.first == id || it->first.second == id ? touching_.erase(it) : std::next(it);
}

}  // namespace eng
