#pragma once
// The sound object of each scene: one source for short effects, two for
// longer sounds, and the clips the controllers play by field name.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class SoundManager : public eng::Component {
  RT_COMPONENT(SoundManager)
 public:
  /// The current scene's SoundManager: reads null between scenes and once it is destroyed.
  static eng::Ref<SoundManager> instance;
  /// The current scene's SoundManager plays its `clip` once (PlayEffect); nothing when there is none.
  static void Play(eng::AudioClip SoundManager::*clip);

  SoundManager();
  void readFields(eng::FieldReader& f) override;
  void awake() override;

  /// Plays `clip` once on effectSource, over whatever it plays.
  void PlayEffect(const eng::AudioClip& clip);
  /// Makes `clip` loopSource's clip and starts it from the beginning.
  void PlayLoop(const eng::AudioClip& clip);
  /// Starts `clip` on loop2Source unless that source is playing.
  void PlayLoop1(const eng::AudioClip& clip);
  /// Stops loopSource and clears its clip.
  void StopLoop();
  /// One random DragUpDown clip, then hitPSEffect, on effectSource.
  void PlayDragUpDown();
  /// One random arrayOfCheerUps clip, then hitPSEffect, on effectSource.
  void PlayCherUp();

  eng::Ref<eng::AudioSource> effectSource, loopSource, loop2Source;
  eng::AudioClip PlayBtnClickSound, LevelsBtnSound, NormalBtnSound, FruitCollectSound, GrapesPressSound;
  std::vector<eng::AudioClip> DownTapSound, TaskFrontSound;
  eng::AudioClip MilkSound, SugarSound, ScrapperMixingSound, ScrapperRollStartSound, ShakeSound, CreamSound;
  eng::AudioClip CardCorrectMatch, CardWrongMatch, EatingSound;
  eng::AudioClip MilkLidSound, SyrupRubSound, PanelCloseSound, RefillSound, FruitMissSound, BowlWobbleSound;
  std::vector<eng::AudioClip> DragUpDown;
  eng::AudioClip hitPSEffect;
  std::vector<eng::AudioClip> arrayOfCheerUps;

 private:
  /// A clip of `clips` drawn uniformly; an invalid clip for an empty array.
  eng::AudioClip pick(const std::vector<eng::AudioClip>& clips);
};

}  // namespace game
