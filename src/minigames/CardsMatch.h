#pragma once
// The card-matching memory game: twelve cards, six pictures dealt twice in a
// shuffled order; two taps open two cards, a pair stays open, anything else
// turns back. Six pairs finish the game.
#include <string>
#include <vector>

#include "minigames/MiniGameFlow.h"
#include "platform/scene/Ref.h"

namespace eng {
class Animation;
struct SpriteAsset;
}

namespace game {

class CardsMatch : public MiniGameFlow {
  RT_COMPONENT(CardsMatch)
 public:
  /// Where the card pictures live; the first six (by name) are dealt.
  static constexpr const char* kCardFolder = "CardsMatchMiniGame/Cards";

  CardsMatch();
  void start() override;
  void update(float dt) override;

  /// A forward Fisher-Yates over the whole list, with the engine's generator.
  static void Shuffle(std::vector<const eng::SpriteAsset*>& list, eng::Engine& engine);
  /// The name a pair is compared by: the picture's file name.
  static std::string PictureName(const eng::SpriteAsset* sprite);

  std::vector<const eng::SpriteAsset*> Puzzles, GamePuzzle, Btns;
  std::vector<eng::Ref<eng::GameObject>> pressB;
  bool FirstGuess = false, SecondGuess = false, GameStart = false;
  int CountCorrectGesses = 0, gameGuesses = 0;
  int FirstGuessIndex = 0, SecondGuessIndex = 0;
  std::string FirstGuessPuzzle, SecondGuessPuzzle;

 private:
  /// After OK the cards can be tapped.
  void startPlay() override;
  /// Reads the picture folder and finds the twelve cards; false when either is short.
  bool loadCards();
  void deal();
  /// Opens card `index` (collider off, picture on, cover playing "CardAnim").
  void open(int index);
  /// The Animation of card `index`'s cover, or null.
  eng::Animation* coverOf(int index);
  /// Plays a state on the cover of card `index`.
  void cover(int index, const char* state);
  void setCollider(int index, bool on);
  /// Card `index` closed again after a miss: its face flat under the cover, its collider on.
  void closed(int index);
  /// The compare sequence: a pair stays open, anything else turns back.
  void ChekIfThePuzzleMatch();
  void turnBack();
  void keepPair();
  void ChekIfTheGameIsFinished();
  void endCompare();
};

}  // namespace game
