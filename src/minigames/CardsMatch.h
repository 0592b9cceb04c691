#pragma once
// The card-matching memory game: twelve cards, six pictures dealt twice in a
// shuffled order; two taps open two cards, a pair stays open, anything else
// turns back. Six pairs finish the game.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace eng {
struct SpriteAsset;
}

namespace game {

class CardsMatch : public eng::Component {
  RT_COMPONENT(CardsMatch)
 public:
  /// Where the card pictures live; the first six (by name) are dealt.
  static constexpr const char* kCardFolder = "CardsMatchMiniGame/Cards";

  CardsMatch();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  /// OK on the hint box: the cards can be tapped.
  void OkBtn();
  /// Next on the final popup: on to the cup decoration.
  void NextBtnPress();
  /// Replay on the final popup: a fresh deal.
  void ReplayBtnPress();

  /// A forward Fisher-Yates over the whole list, with the engine's generator.
  static void Shuffle(std::vector<const eng::SpriteAsset*>& list, eng::Engine& engine);
  /// The name a pair is compared by: the picture's file name.
  static std::string PictureName(const eng::SpriteAsset* sprite);

  eng::Ref<eng::GameObject> Target, FinalPopup;
  std::vector<eng::Ref<eng::Button>> AllButons;

  std::vector<const eng::SpriteAsset*> Puzzles, GamePuzzle, Btns;
  std::vector<eng::Ref<eng::GameObject>> pressB;
  bool FirstGuess = false, SecondGuess = false, GameStart = false;
  int CountCorrectGesses = 0, gameGuesses = 0;
  int FirstGuessIndex = 0, SecondGuessIndex = 0;
  std::string FirstGuessPuzzle, SecondGuessPuzzle;

 private:
  /// Reads the picture folder and finds the twelve cards; false when either is short.
  bool loadCards();
  void deal();
  /// Opens card `index` (collider off, picture on, cover playing "CardAnim").
  void open(int index);
  /// Plays a state on the cover of card `index`.
  void cover(int index, const char* state);
  void setCollider(int index, bool on);
  void ChekIfThePuzzleMatch();
  void ChekIfTheGameIsFinished();
  void endCompare();
};

}  // namespace game
