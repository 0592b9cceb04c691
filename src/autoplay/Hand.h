#pragma once
// The autoplay player's finger: a queue of small steps (waits, presses, moves,
// releases) run one a frame before the frame, through the same input calls
// the automation driver makes. Objects are named, never held: each step looks
// them up when it runs, so a scene that changes meanwhile only skips the step.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputInjector.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class Hand {
 public:
  /// Runs once a frame until it returns true.
  using Step = std::function<bool()>;

  explicit Hand(eng::Engine& engine) : engine_(engine), input_(engine) {}

  /// Runs the steps due before this frame of `seconds`.
  void update(float seconds);
  bool idle() const { return steps_.empty(); }
  /// Drops every step and lifts the finger if it is down.
  void clear();
  /// Seconds of frames run so far (game time stands still under the settings popup; this does not).
  double now() const { return now_; }

  void then(Step step);
  void wait(float seconds);
  /// Waits until `ready` holds, or `timeout` seconds.
  void until(std::function<bool()> ready, float timeout);
  /// A press at the world point, and the release a frame later.
  void tapWorld(eng::Vec2 world);
  /// The same at the centre of the object (UI objects in UI space); nothing if it is gone.
  void tapObject(std::string path);
  /// The same on the active button bound to handler(arg); nothing if there is none.
  void tapButton(std::string handler, int arg = 0);
  /// Presses on the object, slides to `to` over `seconds` (one move a frame) and lets go.
  void drag(std::string path, eng::Vec2 to, float seconds);
  /// Presses at the first point, moves through the others one a frame, lets go.
  void stroke(std::vector<eng::Vec2> world);
  /// The finger down at (or moved to) the world point; it stays down.
  void holdAt(eng::Vec2 world);
  /// The finger down, then for up to `frames` frames moved to where `where` says each frame,
  /// until `done` (if given) holds; it stays down.
  void follow(std::function<eng::Vec2()> where, int frames, std::function<bool()> done = {});
  /// The finger comes up (if it is down).
  void lift();

  /// The object of that path if it is active in the hierarchy, else null.
  eng::GameObject* find(const std::string& path) const;
  eng::Engine& engine() const { return engine_; }

 private:
  /// A tap at the screen point the function gives when the step runs (none: no tap).
  void tapAt(std::function<std::optional<eng::Vec2>()> where);
  void pressScreen(eng::Vec2 px);
  void moveScreen(eng::Vec2 px);

  eng::Engine& engine_;
  eng::InputInjector input_;
  std::deque<Step> steps_;
  double now_ = 0.0;
  bool down_ = false;
  bool fed_ = false;  // input given this frame: the next step waits for the next frame
};

}  // namespace game
