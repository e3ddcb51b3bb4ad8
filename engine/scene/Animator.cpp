/*
 * Runs one named clip at a time and writes its sampled values to transforms, active flags and
 * component fields. Play picks the clip, resets the time, has Bind resolve its tracks and applies
 * the first pose; after that Update turns each frame's delta into clip seconds for Advance, which
 * gathers the events passed, applies the pose and only then fires them. Between frames just the
 * state's name is kept and the clip is looked up again. Bindings match tracks by index, so Bind
 * must run before ApplyPose.
 */
#include "engine/scene/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

SJ_REGISTER_COMPONENT(Animator, "Animator") {
  fields.Add("states", &Animator::states)
      .Add("defaultState", &Animator::defaultState)
      .Add("speed", &Animator::speed)
      .Add("unscaledTime", &Animator::unscaledTime);
  // So a button, or another animator's event, can switch states by name.
  fields.Operation("Play", &Animator::Play);
}

void Animator::Play(std::string_view state) {
  const AnimationClip* clip = states.Find(state);
  if (!clip) {
    const std::string known = states.Names();
    Log::Warning(Where() + ": no state '" + std::string(state) + "'" +
                 (known.empty() ? " (it has none)" : " (it has " + known + ")"));
    return;
  }
  state_ = clip->name;
  time_ = 0;
  playing_ = true;
  passStarted_ = false;
  // A changed count tells an Advance that is still firing events to drop the rest of its list.
  ++playCount_;
  startFrame_ = Clock::Main().frameCount();
  Bind(*clip);
  // The first pose at once: a screen opened this frame must not show a frame of its old pose.
  ApplyPose(*clip, 0);
}

void Animator::PlayFrom(std::string_view state, double startSeconds) {
  Play(state);
  const AnimationClip* clip = CurrentClip();
  // An unknown name leaves the old state in place, so the name comparison keeps a failed Play from
  // moving that state's time.
  if (!clip || state_ != state || !(clip->length > 0) || !std::isfinite(startSeconds) || !(startSeconds > 0)) return;
  const double length = clip->length;
  // With length 2 and a start of 5, a looping clip begins at 1 and a non-looping one at 2, its
  // end.
  time_ = clip->loop ? std::fmod(startSeconds, length) : std::min(startSeconds, length);
  // Events at times before the start belong to a pass this one joined late.
  passStarted_ = true;
  ApplyPose(*clip, time_);
}

double Animator::normalizedTime() const {
  const AnimationClip* clip = CurrentClip();
  if (!clip) return 0;
  if (!(clip->length > 0)) return 1;
  return time_ / clip->length;
}

void Animator::OnEnable() {
  // Without a default state nothing is reset, so a state interrupted by disabling goes on from its
  // old time.
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  if (!playing_) return;
  const AnimationClip* clip = CurrentClip();
  if (!clip) {
    // Code replaced the states under a running one: nothing left to play.
    playing_ = false;
    return;
  }
  if (bindings_.size() != clip->tracks.size()) Bind(*clip);
  const Clock& clock = Clock::Main();
  double seconds = 0;
  // In the starting frame Advance still runs, with zero seconds, so events at time 0 can fire
  // without the clip moving.
  if (clock.frameCount() != startFrame_) {
    seconds = (unscaledTime ? clock.realDeltaTime() : clock.deltaTime()) * static_cast<double>(speed);
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  }
  Advance(*clip, seconds);
}

// Splits the step at the clip's end so that each pass collects its own events. With a looping
// length of 1, time 0.75 and a step of 0.5, it collects after 0.75 through 1, wraps, then collects
// 0 through 0.25 and stops there.
void Animator::Advance(const AnimationClip& clip, double seconds) {
  due_.clear();
  const double length = clip.length;
  if (!(length > 0)) {
    // A clip made in code with no length: one pass that is over at once.
    Collect(clip, 0, 0, !passStarted_);
    passStarted_ = true;
    time_ = 0;
    playing_ = false;
  } else {
    double remaining = seconds;
    int passes = 0;
    for (;;) {
      const bool includeFrom = !passStarted_;
      passStarted_ = true;
      const double to = time_ + remaining;
      if (to < length) {
        Collect(clip, time_, to, includeFrom);
        time_ = to;
        break;
      }
      Collect(clip, time_, length, includeFrom);
      if (!clip.loop) {
        time_ = length;
        playing_ = false;
        break;
      }
      remaining = to - length;
      time_ = 0;
      passStarted_ = false;
      // At the limit the whole passes still left are dropped but the phase is kept; the remainder
      // is below the length, so the next turn leaves the loop.
      if (++passes >= MaxPassesPerFrame) remaining = std::fmod(remaining, length);
    }
  }
  ApplyPose(clip, time_);

  // Events may restart this animator, destroy its object or play others: walk a list of our own.
  std::vector<AnimationEvent> due;
  due.swap(due_);
  const std::uint64_t generation = playCount_;
  for (const AnimationEvent& event : due) {
    // Checked before each event, because the one just fired may have called Play or begun
    // destroying this animator.
    if (playCount_ != generation || isDestroying() || gameObject().isDestroying()) break;
    Fire(event);
  }
  due.clear();
  if (due_.empty()) due_.swap(due);  // keeps the capacity for the next frame
}

// The end is inclusive and the start normally is not, so neighbouring steps share no event: one at
// 0.5 fires in the step 0.25 to 0.5, not in 0.5 to 0.75. Only a pass's first step includes its
// start. Events are copied, so firing them does not depend on the clip staying in place.
void Animator::Collect(const AnimationClip& clip, double from, double to, bool includeFrom) {
  for (const AnimationEvent& event : clip.events) {
    const double at = event.time;
    const bool afterFrom = includeFrom ? at >= from : at > from;
    if (afterFrom && at <= to) due_.push_back(event);
  }
}

void Animator::ApplyPose(const AnimationClip& clip, double at) {
  for (std::size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    Transform* target = bindings_[i].target.get();
    // A track that Bind could not resolve has a null target and is skipped here.
    if (!target || target->gameObject().isDestroying() || track.keys.empty()) continue;
    const Vec3 value = track.Sample(at);
    switch (track.kind) {
      case TrackProperty::Scale: target->SetLocalScale(value); break;
      case TrackProperty::LocalPosition: target->SetLocalPosition(value); break;
      case TrackProperty::Rotation: target->SetLocalEulerAngles(value); break;
      case TrackProperty::Active: {
        const bool active = value.x != 0;
        if (target->gameObject().activeSelf() != active) target->gameObject().SetActive(active);
        break;
      }
      case TrackProperty::Field: {
        Component* component = bindings_[i].component.get();
        if (component && !component->isDestroying() && bindings_[i].field) {
          bindings_[i].field->SetNumber(*component, value.x);
        }
        break;
      }
    }
  }
}

void Animator::Bind(const AnimationClip& clip) {
  // Every track gets an entry, even one that fails to resolve, to keep the indices aligned with
  // the clip's tracks.
  bindings_.assign(clip.tracks.size(), Binding{});
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    const std::string label = Where() + ": state '" + clip.name + "', track '" + track.path + "' " + track.property;
    Transform* target = transform().Find(track.path);
    if (!target) {
      Log::Warning(label + ": no object at '" + track.path + "'");
      continue;
    }
    if (track.kind == TrackProperty::Field) {
      const ComponentType* type = FieldRegistry::Instance().Find(track.component);
      Component* component = type ? type->FindOn(target->gameObject()) : nullptr;
      const FieldBase* field = type ? type->FindField(track.field) : nullptr;
      if (!component || !field) {
        Log::Warning(label + ": '" + target->gameObject().path() + "' has no " + track.component);
        continue;
      }
      bindings_[i].component = component;
      bindings_[i].field = field;
    }
    // Set last, so a field track lacking its component or field keeps a null target.
    bindings_[i].target = target;
  }
}

void Animator::Fire(const AnimationEvent& event) {
  const FieldRegistry& registry = FieldRegistry::Instance();
  GameObject& object = gameObject();
  const std::string label = Where() + ": state '" + state_ + "', event '" + event.call + "'";
  if (const std::size_t dot = event.call.find('.'); dot != std::string::npos) {
    const std::string typeName = event.call.substr(0, dot);
    const std::string operation = event.call.substr(dot + 1);
    const ComponentType* type = registry.Find(typeName);
    Component* component = type ? type->FindOn(object) : nullptr;
    if (!component) {
      Log::Warning(label + ": the object has no " + typeName);
      return;
    }
    // Invoke returns false silently for an unknown operation, so that case is reported here; it
    // logs a mismatched argument itself.
    if (!type->FindOperation(operation)) {
      Log::Warning(label + ": " + typeName + " has no operation '" + operation + "'");
      return;
    }
    type->Invoke(*component, operation, event.argument);
    return;
  }
  for (const auto& component : object.components()) {
    if (component->isDestroying()) continue;
    const ComponentType* type = registry.TypeOf(*component);
    if (type && type->FindOperation(event.call)) {
      type->Invoke(*component, event.call, event.argument);
      // Only the first match is called, and the component list is not walked further after the
      // operation has run.
      return;
    }
  }
  Log::Warning(label + ": no component of the object has that operation");
}

std::string Animator::Where() const { return "Animator on '" + gameObject().path() + "'"; }

}  // namespace engine
