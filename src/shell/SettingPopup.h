#pragma once
// The settings popup a scene carries: an open button in a corner, and a
// panel with switches for sound effects, music and vibration, Home and close.
// While it is open, game time stands still and gameplay ignores input.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"

namespace eng {
class AudioSource;
struct SpriteAsset;
}  // namespace eng

namespace game {

class SettingPopup : public eng::Component {
  RT_COMPONENT(SettingPopup)
 public:
  /// Knob positions (local x, y) of a switch that is on, and off.
  static constexpr eng::Vec2 kKnobOn{82.0f, -2.39f};
  static constexpr eng::Vec2 kKnobOff{125.0f, -2.39f};

  SettingPopup();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  void settingPanelOpen();
  void settingPanelClose();
  void VolumeBtn();
  void MusicBtn();
  void VibrationBtn();
  void HomeBtn();
  /// The end of Home's short wait: off to the main menu through the loading screen.
  void waitingforSound();
  /// The scene is being left (a scene switch or Home): the gear locks and the back key is dead.
  void lockForLeaving();
  bool leaving() const { return leaving_; }
  bool isOpen() const;

  eng::Ref<eng::GameObject> SettingPanelPopup;
  eng::Ref<eng::Button> SettingOpenButton, SettingCloseButton, HomeButton;
  eng::Ref<eng::Button> VolumeButton, MusicButton, VibrationButton;
  eng::Ref<eng::UIImage> VolumeText, MusicText, VibrationText;
  const eng::SpriteAsset *VolumeOn = nullptr, *VolumeOff = nullptr;
  const eng::SpriteAsset *MusicOn = nullptr, *MusicOff = nullptr;
  const eng::SpriteAsset *VibrationOn = nullptr, *VibrationOff = nullptr;
  eng::Ref<eng::GameObject> VolumeBtnPosition, MusicBtnPosition, VibrationBtnPosition;
  /// The track under every knob: green with a tick when on, grey with a cross when off.
  const eng::SpriteAsset *SwitchTrackOn = nullptr, *SwitchTrackOff = nullptr;

 private:
  /// Shows a switch's state: its track, its picture and its knob.
  void showSwitch(bool on, const eng::Ref<eng::Button>& track, const eng::Ref<eng::UIImage>& picture,
                  const eng::SpriteAsset* onSprite, const eng::SpriteAsset* offSprite,
                  const eng::Ref<eng::GameObject>& knob) const;
  eng::AudioSource* music() const;
  void playClick();

  bool leaving_ = false;
};

}  // namespace game
