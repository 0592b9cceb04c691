#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace eng {

RT_REGISTER_COMPONENT(AudioSource)

void AudioSource::readFields(FieldReader& f) {
  f.read("clip", clip_);
  f.read("loop", loop_);
  f.read("playOnAwake", playOnAwake_);
  f.read("volume", volume_);
  f.read("mute", mute_);
}

void AudioSource::awake() { channel_ = engine().audio.acquireChannel(); }

void AudioSource::start() {
  if (playOnAwake_ && clip_.valid()) play();
}

double AudioSource::now() const { return engine().time.unscaledTime; }

void AudioSource::play() {
  if (!clip_.valid()) return;
  if (!engine().audio.awaitClip(clip_)) {
    pending_ = playing_ = clip_.valid();
    return;
  }
  playing_ = true;
  pending_ = false;
  clipEnds_ = now() + clip_.seconds();
  engine().audio.stop(channel_);
  engine().audio.play(clip_, channel_, loop_, effectiveVolume());
}

void AudioSource::stop() {
  playing_ = false;
  pending_ = false;
  pendingShots_.clear();
  oneShotsEnd_ = 0.0;
  engine().audio.stop(channel_);
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (!clip.valid()) return;
  if (!engine().audio.awaitClip(clip)) {
    if (clip.valid()) pendingShots_.emplace_back(clip, volumeScale);
    return;
  }
  oneShotsEnd_ = std::max(oneShotsEnd_, now() + clip.seconds());
  engine().audio.play(clip, -1, false, effectiveVolume() * volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!pendingShots_.empty() || now() < oneShotsEnd_) return true;
  if (!playing_) return false;
  return pending_ || loop_ || now() < clipEnds_;
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  engine().audio.setVolume(channel_, effectiveVolume());
}

void AudioSource::update(float) {
  if (pending_ && clip_.ready()) play();
  if (pending_ && !clip_.valid()) pending_ = playing_ = false;
  if (!pendingShots_.empty()) {
    auto shots = std::move(pendingShots_);
    pendingShots_.clear();
    for (auto& [c, v] : shots)
      if (c.ready()) playOneShot(c, v);
      else if (c.valid()) pendingShots_.emplace_back(c, v);
  }
}

void AudioSource::onDestroy() {
  engine().audio.releaseChannel(channel_);
  channel_ = -1;
}

}  // namespace eng
