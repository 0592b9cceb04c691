#pragma once
// The scene controller of a catching game: the progress bar and completion,
// on the mini-games' shared hint box and final popup. One template, one
// instance per member of the family.
#include <string_view>
#include <vector>

#include "minigames/CatchMember.h"
#include "minigames/MiniGameFlow.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIImage.h"

namespace game {

template <const CatchMember& M>
class CatchGame : public MiniGameFlow {
 public:
  static constexpr std::string_view kType = M.controller;
  std::string_view type() const override { return kType; }

  /// True from scene start until OK: the basket rests and nothing is spawned.
  static inline bool hintPopupBack = true;
  /// True from completion on: the basket rests and nothing is spawned.
  static inline bool gameComplete = false;

  CatchGame();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  /// The progress bar's image, or null.
  eng::UIImage* fillImage() const;
  /// Forgets a fruit (caught or gone).
  void forget(const eng::GameObject& fruit);
  /// The one controller of this member in the scene (unset, after a warning, when there is none).
  static eng::Ref<CatchGame> find(eng::Engine& engine);

  eng::Ref<eng::GameObject> bar, FillingBar;
  bool updateStop = true;
  std::vector<eng::Ref<eng::GameObject>> allFruits;

 private:
  void startPlay() override;
};

using AppleMiniGame = CatchGame<kAppleMember>;
using FruitMiniGame = CatchGame<kFruitMember>;
using PineMiniGame = CatchGame<kPineMember>;

extern template class CatchGame<kAppleMember>;
extern template class CatchGame<kFruitMember>;
extern template class CatchGame<kPineMember>;

}  // namespace game
