#pragma once
// One state of an Animator: a clip of keyframed tracks and timed events, written inline in the
// animator's "states" field (one object, state name to clip):
//
//   "states": {
//     "Open": { "length": 0.3, "loop": false,
//       "tracks": [
//         { "path": "Panel", "property": "scale", "keys": [[0, [0.8, 0.8, 1]], [0.3, [1, 1, 1]]] },
//         { "path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.3, 1]] },
//         { "path": "Panel/Glow", "property": "active", "keys": [[0, false], [0.2, true]] } ],
//       "events": [ { "time": 0.3, "call": "OnOpened" },
//                   { "time": 0, "call": "SoundPlayer.Play", "arg": "whoosh" } ] } }
//
// A track's path is a child path below the animator's object ("" is the object itself). Its
// property is "scale", "localPosition", "rotation" (Euler degrees) with [x, y, z] keys,
// "active" with true/false keys, or "Component.field" naming a registered number field
// (number keys) or flag field (true/false keys). Numbers and vectors interpolate linearly
// between keys; "active" and flags hold each key's value until the next key. Before its first
// key a track reads that key, after its last key the last one.
//
// An event calls a named operation (Operation.h) on a component of the animator's own object:
// "OnOpened" is the first component that registers that operation, "SoundPlayer.OnOpened" one
// of that type. "arg" is optional: an integer, a number or a string.
//
// Everything the reader can check is checked at load, so a broken clip fails its template:
// length above 0, key and event times within 0..length and in order, key values of the
// property's shape, and for "Component.x" names that the type is registered and has that
// field or operation. Child paths and bare operation names depend on the live objects and are
// reported when the state plays.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Operation.h"

namespace engine {

enum class TrackProperty { Scale, LocalPosition, Rotation, Active, Field };

struct AnimationKey {
  float time = 0;
  Vec3 value{0, 0, 0};  // numbers and flags (0 or 1) use x
};

struct AnimationTrack {
  std::string path;
  std::string property;  // as written: "scale", "CanvasGroup.alpha"
  TrackProperty kind = TrackProperty::Scale;
  std::string component;  // for Field: "CanvasGroup"
  std::string field;      // for Field: "alpha"
  bool step = false;      // "active" and flags jump from key to key
  std::vector<AnimationKey> keys;

  // The track's value at `time` seconds into the clip; keys must not be empty.
  Vec3 Sample(double time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string call;  // "OnOpened" or "Component.OnOpened"
  OperationArgument argument;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order
};

// The states of one Animator, by name.
struct AnimatorStates {
  std::vector<AnimationClip> clips;

  const AnimationClip* Find(std::string_view name) const;
  // "Close, Open" for messages.
  std::string Names() const;
};

template <>
struct FieldCodec<AnimatorStates> {
  static bool Read(const nlohmann::json& in, AnimatorStates& out, FieldReader& reader);
  static nlohmann::json Write(const AnimatorStates& value, const FieldWriter& writer);
};

}  // namespace engine
