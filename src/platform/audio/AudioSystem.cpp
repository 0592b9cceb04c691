#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/PeakLimiter.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr int kReserved = 16;  // channels 0..15 belong to sources; one-shots use the rest

// The headroom is taken here, before the mixer sums the channels in 16 bits (where a sum past full
// scale would be clipped before the limiter could see it).
int toMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * PeakLimiter::kHeadroom * MIX_MAX_VOLUME + 0.5f);
}

void limitMix(void* limiter, Uint8* stream, int bytes) {
  static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<int16_t*>(stream),
                                              static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

}  // namespace

const std::string& AudioClip::name() const {
  static const std::string empty;
  return data_ ? data_->name : empty;
}

AudioSystem::AudioSystem() : reserved_(kReserved, false) {
  worker_ = std::thread([this] {
    for (;;) {
      std::shared_ptr<ClipData> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || (!jobs_.empty() && (!holding_ || jobs_.front().get() == awaited_)); });
        if (stop_) break;
        job = jobs_.front();
        jobs_.pop_front();
        ++busy_;
      }
      if (const auto ms = synthDelayMs_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      prepare(*job);
      {
        std::lock_guard lock(mutex_);
        --busy_;
        job->made = true;
        waitingChunk_.push_back(job);
      }
      idle_.notify_all();
    }
    // A failed load leaves SDL's error text in this thread's storage, which SDL frees only for its own threads.
    SDL_TLSCleanup();
  });
}

AudioSystem::~AudioSystem() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  if (device_) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [n, c] : clips_)
      if (c->chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(c->chunk));
    Mix_CloseAudio();
  }
}

bool AudioSystem::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    logWarning(std::string("No audio device, playing silently: ") + SDL_GetError());
    return false;
  }
  // Mix_QuickLoad_RAW takes samples as they are: the device must be what the synth makes.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  if (freq != 44100 || format != AUDIO_S16SYS || channels != 2) {
    logWarning("Audio device format differs from the synthesiser's; playing silently");
    Mix_CloseAudio();
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kReserved);
  limiter_ = std::make_unique<PeakLimiter>(freq);
  Mix_SetPostMix(limitMix, limiter_.get());
  device_ = true;
  return true;
}

void AudioSystem::prepare(ClipData& c) {
  std::string text;
  const std::string file = "sounds/" + c.name + ".json";
  if (!Assets::read(file, text)) {
    logError("Sound clip \"" + c.name + "\" not found: " + Assets::root() + file);
    c.broken = true;
    return;
  }
  PcmBuffer pcm;
  std::string error;
  if (!synthesizeRecipe(text, pcm, error)) {
    logError(Assets::root() + file + ": " + error);
    c.broken = true;
    return;
  }
  c.seconds = static_cast<float>(pcm.seconds());
  c.samples = std::move(pcm.samples);
}

AudioClip AudioSystem::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return AudioClip(it->second);
  auto data = std::make_shared<ClipData>();
  data->name = name;
  clips_[name] = data;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(data);
  }
  wake_.notify_one();
  return AudioClip(data);
}

void AudioSystem::holdBack(bool on) {
  {
    std::lock_guard lock(mutex_);
    holding_ = on;
  }
  wake_.notify_all();
}

void AudioSystem::waitReady() {
  holdBack(false);
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  }
  handOverFinished();
}

bool AudioSystem::awaitClip(const AudioClip& clip) {
  ClipData* c = clip.data();
  if (!waitOnPlay_ || !c || c->ready || c->failed) return clip.ready();
  bool made = false;
  {
    std::unique_lock lock(mutex_);
    // The clip wanted now goes before those only asked for.
    if (auto it = std::find_if(jobs_.begin(), jobs_.end(), [c](const auto& j) { return j.get() == c; });
        it != jobs_.end()) {
      auto job = *it;
      jobs_.erase(it);
      jobs_.push_front(job);
    }
    awaited_ = c;
    wake_.notify_all();
    made = idle_.wait_for(lock, kMaxWait, [c] { return c->made; });
  }
  if (made) {
    handOver(*c);
  } else {
    // A run that waited longer would no longer be the same run on every machine.
    logError("Sound clip \"" + c->name + "\" was not synthesised within " + std::to_string(kMaxWait.count()) +
             " s; it stays silent");
    c->failed = true;
  }
  return clip.ready();
}

void AudioSystem::update() {
  if (!waitOnPlay_) handOverFinished();
}

void AudioSystem::handOverFinished() {
  std::vector<std::shared_ptr<ClipData>> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(waitingChunk_);
  }
  for (auto& c : finished) handOver(*c);
}

void AudioSystem::handOver(ClipData& c) {
  if (c.ready || c.failed) return;
  if (c.broken) {
    c.failed = true;
    return;
  }
  if (device_ && !c.samples.empty())
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
  c.ready = true;
}

int AudioSystem::acquireChannel() {
  for (size_t i = 0; i < reserved_.size(); ++i)
    if (!reserved_[i]) {
      reserved_[i] = true;
      return static_cast<int>(i);
    }
  return -1;
}

void AudioSystem::releaseChannel(int channel) {
  if (channel < 0 || channel >= static_cast<int>(reserved_.size())) return;
  stop(channel);
  reserved_[channel] = false;
}

bool AudioSystem::play(const AudioClip& clip, int channel, bool loop, float volume) {
  if (listener_ && clip.ready()) listener_(clip, volume);
  if (!device_ || !clip.ready() || !clip.data()->chunk) return false;
  const int ch = Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.data()->chunk), loop ? -1 : 0);
  if (ch < 0) return false;
  Mix_Volume(ch, toMixVolume(volume));
  if (paused_) Mix_Pause(ch);
  return true;
}

void AudioSystem::stop(int channel) {
  if (device_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioSystem::setVolume(int channel, float volume) {
  if (device_ && channel >= 0) Mix_Volume(channel, toMixVolume(volume));
}

void AudioSystem::pauseAll(bool paused) {
  paused_ = paused;
  if (!device_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace eng
