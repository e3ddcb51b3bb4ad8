#pragma once
// Plays named states (AnimationClip.h) on its object and the children below it: screens that
// scale in, panels that fade, badges that pulse. Fields:
//   states        state name to clip, inline (see AnimationClip.h)
//   defaultState  played from its start each time the animator is enabled ("" for none)
//   speed         clip seconds per second (0 holds; below 0 counts as 0)
//   unscaledTime  true by default: most states belong to screens, and the pause screen must
//                 open while the game clock stands still. Set false for in-game motion that
//                 should freeze with the game.
//
// Timing. The animator advances in Update by the frame's real or game delta. A state started
// during a frame (by Play or by enabling) advances from the next frame on, so it never skips
// the first part of its clip. A non-looping state stops at its end and holds its last pose; a
// looping one wraps. Events fire exactly once per pass over their time, in time order, also
// when one long frame jumps over them (a frame runs at most MaxPassesPerFrame passes of a
// looping state; beyond that whole passes are skipped with their events). Events are called
// after the frame's pose is applied; an event that restarts the animator (Play) ends the
// remaining events of that frame.
//
// Targets are looked up when a state starts; a track whose path or component is missing is
// skipped, with a warning.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class Animator final : public Component {
 public:
  SJ_COMPONENT(Animator);
  static constexpr int MaxPassesPerFrame = 1000;

  AnimatorStates states;
  std::string defaultState;
  float speed = 1;
  bool unscaledTime = true;

  // Restarts `state` from its beginning and shows its first pose at once. An unknown name
  // logs a warning naming the object and the state and changes nothing.
  void Play(std::string_view state);
  // The same, from `startSeconds` into the state (wrapped into a looping state's length, held
  // within a non-looping one's): what follows a clock elsewhere, such as a beat, joins it in
  // step. Events before the start do not fire in this first pass.
  void PlayFrom(std::string_view state, double startSeconds);
  // The named state's clip, or null.
  const AnimationClip* Clip(std::string_view state) const { return states.Find(state); }
  // "" before anything played.
  const std::string& currentState() const { return state_; }
  // Seconds into the current pass of the state.
  double time() const { return time_; }
  // Within the current pass, 0..1 (1 once a non-looping state has ended).
  double normalizedTime() const;
  // A state is running: false before the first Play and after a non-looping state ended.
  bool isPlaying() const { return playing_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Binding {
    Ref<Transform> target;
    Ref<Component> component;        // for field tracks
    const FieldBase* field = nullptr;  // for field tracks
  };

  const AnimationClip* CurrentClip() const { return states.Find(state_); }
  void Bind(const AnimationClip& clip);
  void Advance(const AnimationClip& clip, double seconds);
  void Collect(const AnimationClip& clip, double from, double to, bool includeFrom);
  void ApplyPose(const AnimationClip& clip, double time);
  void Fire(const AnimationEvent& event);
  std::string Where() const;

  std::string state_;
  double time_ = 0;
  bool playing_ = false;
  bool passStarted_ = false;       // events at the start of the current pass have fired
  std::uint64_t playCount_ = 0;    // changes with every Play, so a restart ends older events
  std::uint64_t startFrame_ = 0;   // the frame the state started in; it advances from the next
  std::vector<Binding> bindings_;  // one per track of the current state
  std::vector<AnimationEvent> due_;
};

}  // namespace engine
