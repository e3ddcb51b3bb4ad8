/*
 * Reads an animator's states from JSON into clips, writes them back, and samples a track at a
 * given time. Reading goes from FieldCodec's Read through ReadClip to ReadTrack and ReadEvent,
 * which check component, field and operation names against the FieldRegistry, so those types must
 * be registered before a clip that names them is read. The first refusal ends the whole read: the
 * helpers return false up the chain and leave one message in the shared FieldReader. The `where`
 * text grows on the way down, so that message names the state, track and key.
 */
#include "engine/scene/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "engine/scene/FieldRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// Puts the place inside the clip in front of whatever a nested codec refused, keeping the
// element it marked ("value[1]") here rather than after the field's name.
bool Within(FieldReader& reader, const std::string& where, bool ok) {
  if (ok) return true;
  // The message is put together before Clear because it is made from the reader's own location and
  // error.
  const std::string message = where + reader.location() + ": " + reader.error();
  reader.Clear();
  return reader.Fail(message);
}

bool Fail(FieldReader& reader, const std::string& where, const std::string& why) {
  return reader.Fail(where + ": " + why);
}

// Refusing unknown members keeps a misspelt optional one from being silently ignored: "lop" in a
// clip gives "unknown member 'lop' (it has length, loop, tracks, events)". Missing members are
// left to the caller, which must also have checked that `in` is an object, since only object
// iterators have a key.
bool CheckMembers(const json& in, std::initializer_list<const char*> known, FieldReader& reader,
                  const std::string& where) {
  for (auto item = in.begin(); item != in.end(); ++item) {
    const std::string& key = item.key();
    if (std::find_if(known.begin(), known.end(), [&key](const char* name) { return key == name; }) != known.end()) {
      continue;
    }
    std::string list;
    for (const char* name : known) list += (list.empty() ? "" : ", ") + std::string(name);
    return Fail(reader, where, "unknown member '" + key + "' (it has " + list + ")");
  }
  return true;
}

// 0.3 rather than the float's full 0.30000001192092896.
std::string Short(float value) {
  std::ostringstream text;
  // A stream prints six significant digits by default, which rounds the float's tail away.
  text << value;
  return text.str();
}

bool ReadTime(const json& in, float length, float& out, FieldReader& reader, const std::string& where) {
  double value = 0;
  // The full double range is let through here, so that a time outside the clip is refused below
  // with a message giving the clip's length.
  const double limit = std::numeric_limits<double>::max();
  if (!field_detail::ReadNumber(in, -limit, limit, value, reader)) return Within(reader, where, false);
  // Compared as stored: a key written at the clip's end ("1.4") must not fall outside a length
  // that was itself rounded to a float.
  const float time = static_cast<float>(value);
  // A length of 1.4 is stored as about 1.39999998, so the double 1.4 would lie beyond it while the
  // float is equal. The sign is tested on the double, before rounding can turn a tiny negative
  // into zero.
  if (value < 0 || time > length) {
    return Fail(reader, where, field_detail::Describe(in) + " is outside the clip (0.." + Short(length) + ")");
  }
  out = time;
  return true;
}

// Sets kind, component, field and step from the property name.
bool ReadProperty(AnimationTrack& track, FieldReader& reader, const std::string& where) {
  const std::string& property = track.property;
  if (property == "scale") {
    track.kind = TrackProperty::Scale;
  } else if (property == "localPosition") {
    track.kind = TrackProperty::LocalPosition;
  } else if (property == "rotation") {
    track.kind = TrackProperty::Rotation;
  } else if (property == "active") {
    track.kind = TrackProperty::Active;
    // A flag has no value between off and on, so Sample holds each key until the next one instead
    // of blending.
    track.step = true;
  } else if (const std::size_t dot = property.find('.'); dot != std::string::npos) {
    track.kind = TrackProperty::Field;
    // The split is at the first dot: "Door.angle" gives component "Door" and field "angle", and
    // any later dot stays in the field name.
    track.component = property.substr(0, dot);
    track.field = property.substr(dot + 1);
    const ComponentType* type = FieldRegistry::Instance().Find(track.component);
    if (!type) return Fail(reader, where, "no component type '" + track.component + "' is registered");
    const FieldBase* field = type->FindField(track.field);
    if (!field) {
      const std::string known = type->FieldNames();
      return Fail(reader, where,
                  track.component + " has no field '" + track.field + "' (" + (known.empty() ? "it has none" : "it has " + known) + ")");
    }
    if (field->valueKind() == FieldValueKind::Other) {
      return Fail(reader, where, "field '" + property + "' is not a number or a flag, so it cannot be animated");
    }
    track.step = field->valueKind() == FieldValueKind::Flag;
  } else {
    return Fail(reader, where,
                "unknown property '" + property + "' (a track animates scale, localPosition, rotation, active or Component.field)");
  }
  return true;
}

// These kinds hold a value of three numbers; the rest keep theirs in x alone. ReadKeyValue and
// WriteKeyValue both branch on this, so a new vector kind added here changes the JSON shape in
// both directions.
bool IsVector(TrackProperty kind) {
  return kind == TrackProperty::Scale || kind == TrackProperty::LocalPosition || kind == TrackProperty::Rotation;
}

// Relies on kind and step as set by ReadProperty. Every value ends up in a Vec3 so that Sample
// needs one formula: the flag true becomes {1, 0, 0} and the number 2.5 becomes {2.5, 0, 0}.
bool ReadKeyValue(const json& in, const AnimationTrack& track, Vec3& out, FieldReader& reader,
                  const std::string& where) {
  if (IsVector(track.kind)) return Within(reader, where, FieldCodec<Vec3>::Read(in, out, reader));
  if (track.step) {
    bool flag = false;
    if (!FieldCodec<bool>::Read(in, flag, reader)) return Within(reader, where, false);
    out = {flag ? 1.0f : 0.0f, 0, 0};
    return true;
  }
  float number = 0;
  if (!FieldCodec<float>::Read(in, number, reader)) return Within(reader, where, false);
  out = {number, 0, 0};
  return true;
}

bool ReadTrack(const json& in, const AnimationClip& clip, AnimationTrack& track, FieldReader& reader,
               const std::string& where) {
  if (!in.is_object()) return Fail(reader, where, "expected an object, got " + field_detail::Describe(in));
  if (!CheckMembers(in, {"path", "property", "keys"}, reader, where)) return false;
  // The path is optional; without it the track keeps the path it was constructed with.
  if (const auto path = in.find("path"); path != in.end()) {
    if (!Within(reader, where + ", path", FieldCodec<std::string>::Read(*path, track.path, reader))) return false;
  }
  const auto property = in.find("property");
  if (property == in.end()) return Fail(reader, where, "missing \"property\"");
  if (!Within(reader, where + ", property", FieldCodec<std::string>::Read(*property, track.property, reader))) {
    return false;
  }
  // Has to come before the keys, because the property decides whether a key's value is read as a
  // vector, a flag or a number.
  if (!ReadProperty(track, reader, where)) return false;
  const auto keys = in.find("keys");
  if (keys == in.end()) return Fail(reader, where, "missing \"keys\"");
  if (!keys->is_array() || keys->empty()) {
    return Fail(reader, where, "\"keys\" must be a non-empty array of [time, value], got " + field_detail::Describe(*keys));
  }
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& entry = (*keys)[i];
    const std::string here = where + ", key " + std::to_string(i);
    if (!entry.is_array() || entry.size() != 2) {
      return Fail(reader, here, "expected [time, value], got " + field_detail::Describe(entry));
    }
    AnimationKey key;
    if (!ReadTime(entry[0], clip.length, key.time, reader, here + ", time")) return false;
    // Sample's binary search needs this order. Equal times are allowed and make a jump: with keys
    // 0:0, 0.5:1, 0.5:3 and 1:4, the value climbs towards 1 before 0.5 and is 3 at 0.5.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      return Fail(reader, here, "keys must be in time order");
    }
    if (!ReadKeyValue(entry[1], track, key.value, reader, here + ", value")) return false;
    track.keys.push_back(key);
  }
  return true;
}

bool ReadArgument(const json& in, OperationArgument& out, FieldReader& reader, const std::string& where) {
  // Integers are tested first because is_number() holds for them too. So 3 becomes an int and 3.0
  // a float, and CheckCall compares that kind with what the operation takes. An integer beyond the
  // range of int is refused rather than turned into a float.
  if (in.is_number_integer()) {
    std::int64_t value = 0;
    if (!field_detail::ReadSigned(in, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value, reader)) {
      return Within(reader, where, false);
    }
    out = static_cast<int>(value);
    return true;
  }
  if (in.is_number()) {
    float value = 0;
    if (!FieldCodec<float>::Read(in, value, reader)) return Within(reader, where, false);
    out = value;
    return true;
  }
  if (in.is_string()) {
    out = in.get<std::string>();
    return true;
  }
  // Booleans, null, arrays and objects end up here.
  return Fail(reader, where, "expected an integer, a number or a string, got " + field_detail::Describe(in));
}

// "Component.Operation" can be checked now; a bare name depends on the live object.
bool CheckCall(const AnimationEvent& event, FieldReader& reader, const std::string& where) {
  const std::size_t dot = event.call.find('.');
  if (dot == std::string::npos) return true;
  const std::string typeName = event.call.substr(0, dot);
  const std::string operationName = event.call.substr(dot + 1);
  const ComponentType* type = FieldRegistry::Instance().Find(typeName);
  if (!type) return Fail(reader, where, "no component type '" + typeName + "' is registered");
  const OperationBase* operation = type->FindOperation(operationName);
  if (!operation) return Fail(reader, where, typeName + " has no operation '" + operationName + "'");
  // Also runs for an event without "arg", so an operation that does not accept the missing
  // argument is refused while reading.
  if (!operation->Accepts(event.argument)) {
    return Fail(reader, where,
                "'" + event.call + "' takes " + std::string(ArgKindLabel(operation->argKind())) + ", not " +
                    std::string(ArgKindLabel(ArgKindOf(event.argument))));
  }
  return true;
}

bool ReadEvent(const json& in, const AnimationClip& clip, AnimationEvent& event, FieldReader& reader,
               const std::string& where) {
  if (!in.is_object()) return Fail(reader, where, "expected an object, got " + field_detail::Describe(in));
  if (!CheckMembers(in, {"time", "call", "arg"}, reader, where)) return false;
  const auto time = in.find("time");
  if (time == in.end()) return Fail(reader, where, "missing \"time\"");
  if (!ReadTime(*time, clip.length, event.time, reader, where + ", time")) return false;
  const auto call = in.find("call");
  if (call == in.end()) return Fail(reader, where, "missing \"call\"");
  if (!Within(reader, where + ", call", FieldCodec<std::string>::Read(*call, event.call, reader))) return false;
  // Refuses "", ".Open" and "Door.", so that when CheckCall splits the name at its first dot,
  // neither half is empty. The empty test must stay first, as front() and back() need at least one
  // character.
  if (event.call.empty() || event.call.front() == '.' || event.call.back() == '.') {
    return Fail(reader, where, "\"call\" must name an operation, got " + field_detail::Describe(*call));
  }
  if (const auto arg = in.find("arg"); arg != in.end()) {
    if (!ReadArgument(*arg, event.argument, reader, where + ", arg")) return false;
  }
  return CheckCall(event, reader, where);
}

// Expects clip.name to be set already, since each message starts with it. The length is read
// before tracks and events because ReadTime checks their times against it.
bool ReadClip(const json& in, AnimationClip& clip, FieldReader& reader) {
  const std::string where = "state '" + clip.name + "'";
  if (!in.is_object()) return Fail(reader, where, "expected an object, got " + field_detail::Describe(in));
  if (!CheckMembers(in, {"length", "loop", "tracks", "events"}, reader, where)) return false;
  const auto length = in.find("length");
  if (length == in.end()) return Fail(reader, where, "missing \"length\"");
  if (!Within(reader, where + ", length", FieldCodec<float>::Read(*length, clip.length, reader))) return false;
  // Written as a negation so that NaN, for which each comparison is false, would be refused along
  // with zero and negative lengths.
  if (!(clip.length > 0)) return Fail(reader, where, "\"length\" must be above 0, got " + field_detail::Describe(*length));
  if (const auto loop = in.find("loop"); loop != in.end()) {
    if (!Within(reader, where + ", loop", FieldCodec<bool>::Read(*loop, clip.loop, reader))) return false;
  }
  if (const auto tracks = in.find("tracks"); tracks != in.end()) {
    if (!tracks->is_array()) return Fail(reader, where, "\"tracks\" must be an array, got " + field_detail::Describe(*tracks));
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      AnimationTrack track;
      // Indices count from 0, so a message may begin "state 'open', track 0, key 2, time".
      if (!ReadTrack((*tracks)[i], clip, track, reader, where + ", track " + std::to_string(i))) return false;
      clip.tracks.push_back(std::move(track));
    }
  }
  // Unlike keys, events may be listed in any time order. The stable sort keeps those at the same
  // time in the order they were written, so two calls at 0.5 stay in their listed sequence.
  if (const auto events = in.find("events"); events != in.end()) {
    if (!events->is_array()) return Fail(reader, where, "\"events\" must be an array, got " + field_detail::Describe(*events));
    for (std::size_t i = 0; i < events->size(); ++i) {
      AnimationEvent event;
      if (!ReadEvent((*events)[i], clip, event, reader, where + ", event " + std::to_string(i))) return false;
      clip.events.push_back(std::move(event));
    }
    // Authors list events by meaning; the animator walks them by time.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  return true;
}

// Mirrors ReadKeyValue: an array of three numbers, a boolean or a single number, picked by the
// same tests in the same order.
json WriteKeyValue(const AnimationTrack& track, Vec3 value) {
  if (IsVector(track.kind)) return {value.x, value.y, value.z};
  if (track.step) return value.x != 0;
  return static_cast<double>(value.x);
}

json WriteArgument(const OperationArgument& argument) {
  if (const int* value = std::get_if<int>(&argument)) return *value;
  // Widening to double keeps the exact value, and the library prints a whole one with a decimal
  // point, so 2.0 is read back as a float and not as an int.
  if (const float* value = std::get_if<float>(&argument)) return static_cast<double>(*value);
  if (const std::string* value = std::get_if<std::string>(&argument)) return *value;
  return nullptr;
}

}  // namespace

// Times outside the keys hold the first or last value, and a track without keys gives zero. The
// two early returns also guarantee that the search below finds a key with another before it, so
// neither `next` nor `next - 1` can leave the list.
Vec3 AnimationTrack::Sample(double time) const {
  if (keys.empty()) return {0, 0, 0};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`: with two keys at one time, the later one wins from then on.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](double t, const AnimationKey& key) { return t < key.time; });
  const AnimationKey& before = *(next - 1);
  if (step) return before.value;
  // Never zero: `next` lies after `time` and `before` does not. With keys 0:0 and 0.5:10, time 0.2
  // gives 0.2 / 0.5 = 0.4 along and a value of 4.
  const double span = static_cast<double>(next->time) - before.time;
  const float along = static_cast<float>((time - before.time) / span);
  return before.value + (next->value - before.value) * along;
}

// The result points into `clips`, so it must not be kept across a change to that list; it is null
// when no clip has the name.
const AnimationClip* AnimatorStates::Find(std::string_view name) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

std::string AnimatorStates::Names() const {
  std::string names;
  for (const AnimationClip& clip : clips) {
    if (!names.empty()) names += ", ";
    names += clip.name;
  }
  return names;
}

bool FieldCodec<AnimatorStates>::Read(const json& in, AnimatorStates& out, FieldReader& reader) {
  if (!in.is_object()) {
    return reader.Fail("expected an object of state name to clip, got " + field_detail::Describe(in));
  }
  AnimatorStates states;
  // The JSON library keeps object members sorted by key, so clips come out in name order and not
  // in the order of the text.
  for (const auto& [name, body] : in.items()) {
    AnimationClip clip;
    clip.name = name;
    if (!ReadClip(body, clip, reader)) return false;
    states.clips.push_back(std::move(clip));
  }
  // Assigned only once each state was accepted; a refused read leaves `out` as it was.
  out = std::move(states);
  return true;
}

// Writes loop, tracks and events even when they are empty or at their defaults; reading takes them
// in this form too.
json FieldCodec<AnimatorStates>::Write(const AnimatorStates& value, const FieldWriter&) {
  json out = json::object();
  for (const AnimationClip& clip : value.clips) {
    json tracks = json::array();
    for (const AnimationTrack& track : clip.tracks) {
      json keys = json::array();
      // A braced list that starts with a number becomes a JSON array, here [time, value]; the
      // lists of name and value pairs below become objects.
      for (const AnimationKey& key : track.keys) keys.push_back({static_cast<double>(key.time), WriteKeyValue(track, key.value)});
      tracks.push_back({{"path", track.path}, {"property", track.property}, {"keys", std::move(keys)}});
    }
    json events = json::array();
    for (const AnimationEvent& event : clip.events) {
      json entry = {{"time", static_cast<double>(event.time)}, {"call", event.call}};
      // An empty argument is left out rather than written as null, which ReadArgument would
      // refuse.
      if (!std::holds_alternative<std::monostate>(event.argument)) entry["arg"] = WriteArgument(event.argument);
      events.push_back(std::move(entry));
    }
    out[clip.name] = {{"length", static_cast<double>(clip.length)},
                      {"loop", clip.loop},
                      {"tracks", std::move(tracks)},
                      {"events", std::move(events)}};
  }
  return out;
}

}  // namespace engine
