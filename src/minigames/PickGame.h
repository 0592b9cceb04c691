#pragma once
// The scene controller of a picking game: the progress bar and the outcome
// (won once the bar reaches the goal, lost once no fruit is left short of it)
// with its picture, on the mini-games' shared hint box and final popup. One
// template, one instance per member.
#include <string_view>
#include <vector>

#include "minigames/MiniGameFlow.h"
#include "minigames/PickMember.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIImage.h"

namespace eng {
struct SpriteAsset;
}

namespace game {

template <const PickMember& M>
class PickGame : public MiniGameFlow {
 public:
  static constexpr std::string_view kType = M.controller;
  std::string_view type() const override { return kType; }

  /// True from scene start until OK: the basket stands still and taps are ignored.
  static inline bool hintPopupBack = true;
  /// True once the outcome is decided: the basket stands still and taps are ignored.
  static inline bool gameComplete = false;

  PickGame();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  /// Forgets a fruit (caught, squashed or missed).
  void forget(const eng::GameObject& fruit);
  /// Adds one step to the bar at once.
  void addStep();
  /// The squashed picture for a fruit's tag, or null.
  const eng::SpriteAsset* squashedPicture(std::string_view tag) const;
  /// The one controller of this member in the scene (unset, after a warning, when there is none).
  static eng::Ref<PickGame> find(eng::Engine& engine);

  eng::Ref<eng::GameObject> bar;
  eng::Ref<eng::UIImage> fillingBar;
  std::vector<const eng::SpriteAsset*> shapes;  // the member's squashed pictures
  bool updateStop = true;
  std::vector<eng::Ref<eng::GameObject>> fruits;  // the member's list of hanging fruit

 private:
  void startPlay() override;
  void logBranches() const;
  void fail();
  void succeed();
};

using GraphsMiniGame = PickGame<kGrapesMember>;
using StrawbarryMiniGame = PickGame<kStrawberryMember>;

extern template class PickGame<kGrapesMember>;
extern template class PickGame<kStrawberryMember>;

}  // namespace game
