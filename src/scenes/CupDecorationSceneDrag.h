#pragma once
// The cream bottle of the cup decoration, dragged over the cup. Its home is
// a world position; it drops in the very drag frame its position enters the
// area over the cup, without waiting for the release.
#include "platform/scene/Ref.h"
#include "scenes/DragIdiom.h"

namespace game {

class CupDecorationScene;

class CupDecorationSceneDrag : public DragIdiom {
  RT_COMPONENT(CupDecorationSceneDrag)
 public:
  CupDecorationSceneDrag();

  /// Whether a local position lies strictly inside the area over the cup.
  static bool inDropArea(eng::Vec2 local);

 protected:
  void toolStart() override;
  void toolPress() override;
  void toolDrag(eng::Vec2 target) override;
  void toolRelease() override;

 private:
  bool isBottle() const;

  eng::Ref<CupDecorationScene> cupDecorationScene_;
};

}  // namespace game
