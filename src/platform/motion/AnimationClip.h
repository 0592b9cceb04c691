#pragma once
// An animation clip as read from assets/anims/NAME.json: keyframed tracks of
// properties of an object or its descendants, and events that call handlers
// by name. Immutable once loaded; the clip library owns it.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AnimationClip {
  enum class Property {
    PositionX,
    PositionY,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    FillAmount,
    Active,
    Sprite
  };
  enum class Interp { Linear, Step, Smooth };

  struct Key {
    float time = 0.0f;
    float value = 0.0f;   // active: 0 or 1
    std::string sprite;   // sprite tracks only
    Interp interp = Interp::Linear;  // towards the next key
  };

  struct Track {
    std::string path;  // "" is the animated object itself
    Property property = Property::PositionX;
    std::vector<Key> keys;  // at least one, times never decreasing

    /// The value at `t`: held before the first and after the last key.
    float sample(float t) const;
    /// Index of the key in force at `t` (the last one at or before it; 0 before the first).
    size_t keyAt(float t) const;
  };

  struct Event {
    float time = 0.0f;
    std::string handler;
    int arg = 0;
  };

  float length = 1.0f;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // sorted by time, file order among equal times

  /// Parses a clip file's text. Problems are console errors naming `file` and
  /// the track, key or event; a bad key, track or event is left out. Null when
  /// the file as a whole is unusable.
  static std::unique_ptr<AnimationClip> parse(const std::string& text, const std::string& file);
  /// Whether the property changes only at keys (active, sprite).
  static bool isStep(Property p) { return p == Property::Active || p == Property::Sprite; }
};

}  // namespace eng
