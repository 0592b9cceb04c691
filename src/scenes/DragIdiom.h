#pragma once
// The drag shared by every cooking tool: a press keeps the offset between the
// tool and the finger, a drag puts the tool at finger + offset, a release
// sends it home. Each tool's component supplies its row of parameters and its
// own actions between those common steps. Under a popup the tool hears
// nothing (the engine's input claims), and a drag held through one goes on
// from the offset taken at its press.
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace game {

/// One drag component's row of parameters.
struct DragRow {
  bool homeIsLocal = true;  // home taken from and restored to the local position, else the world one
  bool tapSound = true;     // a random DownTapSound at each press
};

enum class DragEvent { Down, Move, Up };

class DragIdiom : public eng::Component {
 public:
  explicit DragIdiom(DragRow row) : row_(row) {}

  void start() override;
  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;

  /// Adds a callback raised at the end of every press, drag or release; returns its id.
  int subscribe(DragEvent event, std::function<void()> fn);
  /// Removes the callback with that id.
  void unsubscribe(DragEvent event, int id);

  /// The tool's home, recorded when the component starts.
  eng::Vec2 pos;

 protected:
  /// The tool's own start-up, after the home is recorded.
  virtual void toolStart() {}
  /// The tool's own press actions, after the offset and the tap sound.
  virtual void toolPress() {}
  /// Moves the tool to `target` (finger + offset); tools wrap their checks around moveTo.
  virtual void toolDrag(eng::Vec2 target) { moveTo(target); }
  /// The tool's own release actions; the tools that go home call goHome.
  virtual void toolRelease() {}

  void moveTo(eng::Vec2 world);
  /// Puts the tool back at its home.
  void goHome();

 private:
  void raise(DragEvent event);

  DragRow row_;
  eng::Vec2 offset_;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> subscribers_[3];
};

}  // namespace game
