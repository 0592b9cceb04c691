#pragma once
// A sound source on an object: one clip played, stopped and looped on a
// channel of its own, and one-shots over whatever it plays.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace eng {

class AudioSource : public Component {
  RT_COMPONENT(AudioSource)
 public:
  void readFields(FieldReader& f) override;
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  const AudioClip& clip() const { return clip_; }
  void setClip(const AudioClip& clip) { clip_ = clip; }
  /// Plays the clip from its beginning (restarts it when playing).
  void play();
  void stop();
  /// Plays `clip` once, mixed over what the source plays.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  /// The clip or a one-shot is sounding (a looping clip until stopped).
  bool isPlaying() const;
  float volume() const { return volume_; }
  void setVolume(float v);
  bool mute() const { return mute_; }
  bool loop() const { return loop_; }

 private:
  float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
  double now() const;

  AudioClip clip_;
  bool loop_ = false;
  bool playOnAwake_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  int channel_ = -1;
  bool pending_ = false;  // asked to play before the clip was ready
  bool playing_ = false;
  double clipEnds_ = 0.0;
  double oneShotsEnd_ = 0.0;
  std::vector<std::pair<AudioClip, float>> pendingShots_;
};

}  // namespace eng
