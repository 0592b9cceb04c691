#pragma once
// Plays animation clips by name on its object: poses the object and its
// descendants each frame on game time, and fires the clip's events as
// handler calls on the object's components.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/AnimationClip.h"
#include "platform/scene/Component.h"

namespace eng {

class Animation : public Component {
  RT_COMPONENT(Animation)
 public:
  void readFields(FieldReader& f) override;
  void awake() override;
  void start() override;
  void update(float dt) override;
  /// The clip played last (kept when it ends), empty after stop().
  std::string currentClip() const override { return clipName_; }

  /// Plays one of its clips from the start; an unknown name is a console warning and changes nothing.
  void play(const std::string& name);
  /// Stops where it is; the pose stays.
  void stop();
  /// Ends a clip still running at once, in its last pose, firing none of the events still due
  /// (whoever cuts it short does what they would have done). A looping clip stops where it is.
  void finish();
  /// Whether a clip is running (a clip that does not loop stops at its end).
  bool isPlaying() const { return playing_; }
  /// Seconds into the current clip.
  float time() const { return time_; }
  /// Playback rate; negative rates count as 0.
  void setSpeed(float s) { speed_ = s > 0.0f ? s : 0.0f; }
  /// The names of the clips it may play.
  void setClips(std::vector<std::string> names) { clips_ = std::move(names); }
  void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }
  /// How many times a clip event calling `handler` has fired here.
  uint32_t eventCount(std::string_view handler) const;
  /// Someone (a sequence) waits for the event, so it counts as handled; each true pairs with a false.
  void awaitEvent(const std::string& handler, bool waiting);

 private:
  // Where one track of the current clip lands.
  struct Binding {
    uint64_t object = 0;  // id: resolves to null once the object is gone
    size_t lastKey = SIZE_MAX;  // step tracks apply only when their key changes
  };

  void bind();
  void applyPose(float t);
  void apply(const AnimationClip::Track& track, Binding& b, float t);
  /// Fires the events in (from, to], or [from, to] when `fromIncluded`; false once playback changed under it.
  bool fireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded, uint32_t generation);
  bool stillPlaying(uint32_t generation) const;

  std::vector<std::string> clips_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  float speed_ = 1.0f;

  const AnimationClip* clip_ = nullptr;
  std::string clipName_;
  float time_ = 0.0f;
  bool playing_ = false;
  bool atStart_ = false;     // events at time 0 are still due
  uint32_t generation_ = 0;  // bumped by play and stop, so a handler's switch is noticed
  std::vector<Binding> bindings_;
  std::vector<const AnimationClip::Event*> unhandled_;  // warned about once
  std::map<std::string, uint32_t, std::less<>> fired_;
  std::map<std::string, int, std::less<>> awaited_;
};

}  // namespace eng
