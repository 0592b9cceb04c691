#pragma once
// Clips and mixer channels. Clips are synthesised from their recipes on a
// worker thread; a play asked for before its clip is ready starts when it is.
// Without a device (headless runs) every call keeps its bookkeeping, so the
// game's view of what is playing is the same.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Opens the mixer device; false (with a warning) when there is none.
  bool openDevice();
  bool hasDevice() const { return device_; }
  /// The clip named `name` (assets/sounds/name.json); an invalid clip and a console error when missing.
  AudioClip clip(const std::string& name);
  /// Blocks until every clip asked for so far is synthesised.
  void waitReady();

  /// Reserves a channel for a source; -1 when none is free.
  int acquireChannel();
  void releaseChannel(int channel);
  /// Hears every clip started, with or without a device, and its volume; the automation driver prints them.
  void setListener(std::function<void(const AudioClip&, float volume)> l) { listener_ = std::move(l); }
  /// Starts the clip on a reserved channel (or any free one for -1); returns whether a device played it.
  bool play(const AudioClip& clip, int channel, bool loop, float volume);
  void stop(int channel);
  void setVolume(int channel, float volume);
  /// Pauses or resumes every channel (the app going to the background).
  void pauseAll(bool paused);
  /// Main thread, once a frame: makes mixer chunks of finished clips.
  void update();

 private:
  void prepare(ClipData& c);
  std::map<std::string, std::shared_ptr<ClipData>> clips_;
  std::vector<bool> reserved_;
  std::function<void(const AudioClip&, float)> listener_;
  bool device_ = false;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<ClipData>> jobs_;
  std::vector<std::shared_ptr<ClipData>> waitingChunk_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
