#pragma once
// The current tool of the mixing scene, dragged onto the plate. One class
// serves every tool; it tells them apart by the object's name or tag. A tool that
// enters the plate's drop area snaps to its pouring position and hands over
// to the scene at once, without waiting for the release.
#include "platform/scene/Ref.h"
#include "scenes/DragIdiom.h"

namespace game {

class MixingScene;

class MixingSceneDrag : public DragIdiom {
  RT_COMPONENT(MixingSceneDrag)
 public:
  MixingSceneDrag();

  /// Whether a local position lies strictly inside the plate's drop area.
  static bool inDropArea(eng::Vec2 local);
  /// Whether the scraper's position lies strictly inside the area where it stirs.
  static bool inMixingArea(eng::Vec2 local);

  /// The tool's sprite sorting order when the component started.
  int sort = 0;

 protected:
  void toolStart() override;
  void toolPress() override;
  void toolDrag(eng::Vec2 target) override;
  void toolRelease() override;

 private:
  enum class Tool { None, Milk, Sugar, Fruit, Flavour, Scraper };
  Tool tool() const;
  /// Sorting order of the tool's sprite (and of its first two children, for the sugar bowl).
  void setOrders(int self, int child0, int child1);
  void drop(Tool t);
  /// One step of stirring: the blade and the finished mix fade in, then the mix grows.
  void mixingStep();

  // A mixing step needs a movement since the last one: moved_ is the
  // position seen when watching_ began.
  bool watching_ = false;
  bool stepped_ = false;
  eng::Vec2 moved_;

  eng::Ref<MixingScene> mixingScene_;
};

}  // namespace game
