#include "shell/SettingPopup.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/Celebration.h"
#include "shell/GameManager.h"
#include "shell/LoadingScene.h"
#include "shell/SceneObjects.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(SettingPopup)

namespace {

void setVolume(const eng::Ref<eng::AudioSource>& source, float v) {
  if (auto* s = source.get()) s->setVolume(v);
}

/// Both loop sources: quiet while the panel is open, the stored switch otherwise.
void setLoops(SoundManager* sm, float v) {
  if (!sm) return;
  setVolume(sm->loopSource, v);
  setVolume(sm->loop2Source, v);
}

}  // namespace

SettingPopup::SettingPopup() {
  handler("settingPanelOpen", [this] { settingPanelOpen(); });
  handler("settingPanelClose", [this] { settingPanelClose(); });
  handler("VolumeBtn", [this] { VolumeBtn(); });
  handler("MusicBtn", [this] { MusicBtn(); });
  handler("VibrationBtn", [this] { VibrationBtn(); });
  handler("HomeBtn", [this] { HomeBtn(); });
  handler("waitingforSound", [this] { waitingforSound(); });
}

void SettingPopup::readFields(eng::FieldReader& f) {
  f.read("SettingPanelPopup", SettingPanelPopup);
  f.read("SettingOpenButton", SettingOpenButton);
  f.read("SettingCloseButton", SettingCloseButton);
  f.read("HomeButton", HomeButton);
  f.read("VolumeButton", VolumeButton);
  f.read("VolumeText", VolumeText);
  f.read("VolumeOn", VolumeOn);
  f.read("VolumeOff", VolumeOff);
  f.read("VolumeBtnPosition", VolumeBtnPosition);
  f.read("MusicButton", MusicButton);
  f.read("MusicText", MusicText);
  f.read("MusicOn", MusicOn);
  f.read("MusicOff", MusicOff);
  f.read("MusicBtnPosition", MusicBtnPosition);
  f.read("VibrationButton", VibrationButton);
  f.read("VibrationText", VibrationText);
  f.read("VibrationOn", VibrationOn);
  f.read("VibrationOff", VibrationOff);
  f.read("VibrationBtnPosition", VibrationBtnPosition);
  f.read("SwitchTrackOn", SwitchTrackOn);
  f.read("SwitchTrackOff", SwitchTrackOff);
}

eng::AudioSource* SettingPopup::music() const {
  eng::GameObject* bg = engine().world.find("BgSound");
  return bg ? bg->get<eng::AudioSource>() : nullptr;
}

void SettingPopup::playClick() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
}

void SettingPopup::showSwitch(bool on, const eng::Ref<eng::Button>& track, const eng::Ref<eng::UIImage>& picture,
                              const eng::SpriteAsset* onSprite, const eng::SpriteAsset* offSprite,
                              const eng::Ref<eng::GameObject>& knob) const {
  if (const auto* b = track.get())
    if (auto* t = b->gameObject().get<eng::UIImage>(); t && SwitchTrackOn && SwitchTrackOff) t->setSprite(on ? SwitchTrackOn : SwitchTrackOff);
  if (auto* p = picture.get()) p->setSprite(on ? onSprite : offSprite);
  if (auto* k = knob.get()) k->setLocalPosition(on ? kKnobOn : kKnobOff);
}

void SettingPopup::start() {
  eng::Engine& e = engine();
  // Closed at every start, whatever the scene before left behind.
  GameManager::Instance().ForUI = false;
  Show(SettingPanelPopup, false);
  if (auto* b = SettingCloseButton.get()) b->setInteractable(false);
  eng::GameObject* self = &gameObject();
  const std::pair<const eng::Ref<eng::Button>*, const char*> bindings[] = {
      {&MusicButton, "MusicBtn"},         {&VolumeButton, "VolumeBtn"},   {&VibrationButton, "VibrationBtn"},
      {&HomeButton, "HomeBtn"},           {&SettingOpenButton, "settingPanelOpen"},
      {&SettingCloseButton, "settingPanelClose"}};
  for (auto& [button, name] : bindings)
    if (auto* b = button->get()) b->bind(self, name);
  if (auto* b = SettingOpenButton.get()) b->setInteractable(true);

  SoundManager* sm = SoundManager::instance.get();
  if (e.store.getInt(keys::IsFirstTime) != 1) {
    e.store.setInt(keys::IsFirstTime, 1);
    e.store.setInt(keys::Music, 1);
    e.store.setInt(keys::Volume, 1);
    e.store.setInt(keys::Vibration, 1);
    if (sm) setVolume(sm->effectSource, 1);
    setLoops(sm, 1);
    if (auto* m = music()) m->setVolume(1);
    return;
  }
  const bool volumeOn = e.store.getInt(keys::Volume) == 1;
  if (sm) setVolume(sm->effectSource, volumeOn ? 1.0f : 0.0f);
  setLoops(sm, volumeOn ? 1.0f : 0.0f);
  showSwitch(volumeOn, VolumeButton, VolumeText, VolumeOn, VolumeOff, VolumeBtnPosition);
  const bool musicOn = e.store.getInt(keys::Music) == 1;
  if (auto* m = music()) m->setVolume(musicOn ? 1.0f : 0.0f);
  showSwitch(musicOn, MusicButton, MusicText, MusicOn, MusicOff, MusicBtnPosition);
  showSwitch(e.store.getInt(keys::Vibration) == 1, VibrationButton, VibrationText, VibrationOn, VibrationOff, VibrationBtnPosition);
}

void SettingPopup::settingPanelOpen() {
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI) return;
  Show(SettingPanelPopup, true);
  if (auto* b = SettingCloseButton.get()) b->setInteractable(true);
  playClick();
  setLoops(SoundManager::instance.get(), 0);
  gm.ForUI = true;
  engine().time.timeScale = 0.0f;
}

void SettingPopup::settingPanelClose() {
  engine().time.timeScale = 1.0f;
  playClick();
  setLoops(SoundManager::instance.get(), engine().store.getInt(keys::Volume) == 1 ? 1.0f : 0.0f);
  GameManager::Instance().ForUI = false;
  if (auto* b = SettingCloseButton.get()) b->setInteractable(false);
  Show(SettingPanelPopup, false);
}

bool SettingPopup::isOpen() const {
  const eng::GameObject* p = SettingPanelPopup.get();
  return p && p->activeSelf();
}

void SettingPopup::lockForLeaving() {
  leaving_ = true;
  if (auto* gear = SettingOpenButton.get()) gear->setInteractable(false);
}

void SettingPopup::VolumeBtn() {
  playClick();
  eng::Engine& e = engine();
  SoundManager* sm = SoundManager::instance.get();
  if (e.store.getInt(keys::Volume) == 1) {
    e.store.setInt(keys::Volume, 0);
    if (sm) setVolume(sm->effectSource, 0);
    setLoops(sm, 0);
    showSwitch(false, VolumeButton, VolumeText, VolumeOn, VolumeOff, VolumeBtnPosition);
  } else {
    e.store.setInt(keys::Volume, 1);
    // The loop sources follow at Close: they stay quiet while the panel is open.
    if (sm) setVolume(sm->effectSource, 1);
    showSwitch(true, VolumeButton, VolumeText, VolumeOn, VolumeOff, VolumeBtnPosition);
  }
}

void SettingPopup::MusicBtn() {
  playClick();
  eng::Engine& e = engine();
  const bool on = e.store.getInt(keys::Music) != 1;
  e.store.setInt(keys::Music, on ? 1 : 0);
  if (auto* m = music()) m->setVolume(on ? 1.0f : 0.0f);
  showSwitch(on, MusicButton, MusicText, MusicOn, MusicOff, MusicBtnPosition);
}

void SettingPopup::VibrationBtn() {
  playClick();
  eng::Engine& e = engine();
  if (e.store.getInt(keys::Vibration) == 1) {
    e.store.setInt(keys::Vibration, 0);
    showSwitch(false, VibrationButton, VibrationText, VibrationOn, VibrationOff, VibrationBtnPosition);
  } else {
    e.store.setInt(keys::Vibration, 1);
    VibrationPulse(e);
    showSwitch(true, VibrationButton, VibrationText, VibrationOn, VibrationOff, VibrationBtnPosition);
  }
}

void SettingPopup::HomeBtn() {
  playClick();
  // The panel stays up during the wait: nothing may close it, or open anything over it, meanwhile.
  leaving_ = true;
  engine().time.timeScale = 1.0f;
  engine().scheduler.invoke(*this, "waitingforSound", 0.2f);
}

void SettingPopup::waitingforSound() {
  engine().time.timeScale = 1.0f;
  GameManager::Instance().ForUI = false;
  LoadingScene::SceneName = "MainMenu";
  engine().scenes.load("LoadingScene");
}

}  // namespace game
