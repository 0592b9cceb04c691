#pragma once
// Clips and mixer channels. Clips are synthesised from their recipes on a
// worker thread; a play asked for before its clip is ready starts when it is,
// or, waiting on play (headless runs), waits for it, so a clip is handed over
// at a frame the game picks and never at one the worker's speed picks.
// Without a device (headless runs) every call keeps its bookkeeping, so the
// game's view of what is playing is the same.
#include <atomic>
#include <chrono>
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

class PeakLimiter;

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Opens the mixer device; false (with a warning) when there is none.
  bool openDevice();
  /// The clip named `name` (assets/sounds/name.json); an invalid clip and a console error when missing.
  AudioClip clip(const std::string& name);
  /// While on, only a clip waited for is synthesised: the rest wait for the cores (startup's first frame).
  void holdBack(bool on);
  /// Blocks until every clip asked for so far is synthesised (holding back no longer).
  void waitReady();
  /// Headless runs: a clip is handed over only when played (`awaitClip`) or by `waitReady`, never by `update`.
  void setWaitOnPlay(bool on) { waitOnPlay_ = on; }
  /// Whether the clip can start now; waiting on play, blocks until it is synthesised first (at most
  /// `kMaxWait`, then a console error and the clip stays silent).
  bool awaitClip(const AudioClip& clip);
  /// Test seam (`--slow-synth`): the worker sleeps this long before making each clip.
  void setSynthDelay(std::chrono::milliseconds d) { synthDelayMs_ = d.count(); }
  static constexpr std::chrono::seconds kMaxWait{30};

  /// Reserves a channel for a source; -1 when none is free.
  int acquireChannel();
  void releaseChannel(int channel);
  /// Hears every clip started, with or without a device, and its volume; the automation driver prints them.
  void setListener(std::function<void(const AudioClip&, float volume)> l) { listener_ = std::move(l); }
  /// Starts the clip on a reserved channel (or any free one for -1); returns whether a device played it.
  bool play(const AudioClip& clip, int channel, bool loop, float volume);
  void stop(int channel);
  void setVolume(int channel, float volume);
  /// Pauses or resumes every channel (the app going to the background); a clip started while paused
  /// starts paused.
  void pauseAll(bool paused);
  /// Whether everything is paused: nothing sounds, device or not.
  bool paused() const { return paused_; }
  /// Main thread, once a frame: hands finished clips over (not when waiting on play).
  void update();

 private:
  void prepare(ClipData& c);
  void handOver(ClipData& c);
  void handOverFinished();
  std::map<std::string, std::shared_ptr<ClipData>> clips_;
  std::vector<bool> reserved_;
  std::function<void(const AudioClip&, float)> listener_;
  bool device_ = false;
  std::unique_ptr<PeakLimiter> limiter_;  // the master bus, run by the mixer's thread
  bool waitOnPlay_ = false;
  bool paused_ = false;
  std::atomic<std::chrono::milliseconds::rep> synthDelayMs_{0};
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<ClipData>> jobs_;
  bool holding_ = false;
  const ClipData* awaited_ = nullptr;  // the clip a play waits for: made even while holding back
  std::vector<std::shared_ptr<ClipData>> waitingChunk_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
