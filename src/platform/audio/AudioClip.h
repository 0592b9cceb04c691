#pragma once
// A sound clip handle. Clips are synthesised from recipes, possibly on a
// worker thread: a handle may be valid before its samples are ready.
#include <cstdint>
#include <vector>
#include <memory>
#include <string>

namespace eng {

/// Engine-side clip data; the mixer chunk is opaque to everything but the audio system.
struct ClipData {
  std::string name;
  // What the game sees, set on the main thread when the audio system hands the clip over.
  bool ready = false;
  bool failed = false;
  // The worker's result, read once `made` is set (both under the audio system's lock).
  bool made = false;
  bool broken = false;
  float seconds = 0.0f;
  void* chunk = nullptr;  // owned by the audio system
  std::vector<int16_t> samples;
};

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::shared_ptr<ClipData> data) : data_(std::move(data)) {}
  bool valid() const { return data_ && !data_->failed; }
  bool ready() const { return data_ && data_->ready; }
  const std::string& name() const;
  /// Length in seconds; 0 until ready.
  float seconds() const { return ready() ? data_->seconds : 0.0f; }
  ClipData* data() const { return data_.get(); }
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

 private:
  std::shared_ptr<ClipData> data_;
};

}  // namespace eng
