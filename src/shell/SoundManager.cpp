#include "shell/SoundManager.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/SettingsKeys.h"

namespace game {

RT_REGISTER_COMPONENT(SoundManager)

eng::Ref<SoundManager> SoundManager::instance;

void SoundManager::Play(eng::AudioClip SoundManager::*clip) {
  if (SoundManager* sm = instance.get()) sm->PlayEffect(sm->*clip);
}

SoundManager::SoundManager() {
  // For buttons and animation events set up in scene files.
  handler("PlayDragUpDown", [this] { PlayDragUpDown(); });
  handler("PlayCherUp", [this] { PlayCherUp(); });
}

void SoundManager::readFields(eng::FieldReader& f) {
  f.read("effectSource", effectSource);
  f.read("loopSource", loopSource);
  f.read("loop2Source", loop2Source);
  f.read("PlayBtnClickSound", PlayBtnClickSound);
  f.read("LevelsBtnSound", LevelsBtnSound);
  f.read("NormalBtnSound", NormalBtnSound);
  f.read("FruitCollectSound", FruitCollectSound);
  f.read("GrapesPressSound", GrapesPressSound);
  f.read("DownTapSound", DownTapSound);
  f.read("TaskFrontSound", TaskFrontSound);
  f.read("MilkSound", MilkSound);
  f.read("SugarSound", SugarSound);
  f.read("ScrapperMixingSound", ScrapperMixingSound);
  f.read("ScrapperRollStartSound", ScrapperRollStartSound);
  f.read("ShakeSound", ShakeSound);
  f.read("CreamSound", CreamSound);
  f.read("CardCorrectMatch", CardCorrectMatch);
  f.read("CardWrongMatch", CardWrongMatch);
  f.read("EatingSound", EatingSound);
  f.read("MilkLidSound", MilkLidSound);
  f.read("SyrupRubSound", SyrupRubSound);
  f.read("PanelCloseSound", PanelCloseSound);
  f.read("RefillSound", RefillSound);
  f.read("FruitMissSound", FruitMissSound);
  f.read("BowlWobbleSound", BowlWobbleSound);
  f.read("DragUpDown", DragUpDown);
  f.read("hitPSEffect", hitPSEffect);
  f.read("arrayOfCheerUps", arrayOfCheerUps);
  for (auto* arr : {&DownTapSound, &TaskFrontSound, &DragUpDown, &arrayOfCheerUps})
    if (arr->empty()) f.error("a clip array the game draws from is empty");
}

void SoundManager::awake() {
  instance = gameObject();
  // The stored sound switch holds in scenes without the settings popup too (the loading screen).
  const eng::Engine& e = engine();
  if (e.store.getInt(keys::IsFirstTime) != 1 || e.store.getInt(keys::Volume) == 1) return;
  for (const auto* source : {&effectSource, &loopSource, &loop2Source})
    if (auto* s = source->get()) s->setVolume(0.0f);
}

void SoundManager::PlayEffect(const eng::AudioClip& clip) {
  if (auto* s = effectSource.get()) s->playOneShot(clip);
}

void SoundManager::PlayLoop(const eng::AudioClip& clip) {
  if (auto* s = loopSource.get()) {
    s->setClip(clip);
    s->play();
  }
}

void SoundManager::PlayLoop1(const eng::AudioClip& clip) {
  auto* s = loop2Source.get();
  if (!s || s->isPlaying()) return;
  s->setClip(clip);
  s->play();
}

void SoundManager::StopLoop() {
  if (auto* s = loopSource.get()) {
    s->stop();
    s->setClip({});
  }
}

eng::AudioClip SoundManager::pick(const std::vector<eng::AudioClip>& clips) {
  if (clips.empty()) return {};
  return clips[static_cast<size_t>(engine().random.range(0, static_cast<int>(clips.size())))];
}

void SoundManager::PlayDragUpDown() {
  PlayEffect(pick(DragUpDown));
  PlayEffect(hitPSEffect);
}

void SoundManager::PlayCherUp() {
  PlayEffect(pick(arrayOfCheerUps));
  PlayEffect(hitPSEffect);
}

}  // namespace game
