#pragma once
// Runs an action after a delay in game time (stands still while the time scale is 0) or in
// real time (runs on while paused), from anywhere:
//
//   Chronos::WaitOnRealtimeSecond([this] { ShowResult(); }, 1.5f);
//
// The delays run as routines on one carrier object, "[UTILITY]Chronos", made on first use. An
// action always runs on a later frame than the request, also for a delay of 0; a pending
// action cannot be cancelled, and is dropped if the carrier is destroyed (the next request then
// makes a new carrier). At most one carrier exists: another Chronos destroys its own object as
// soon as it wakes.
#include <functional>

#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

class Chronos : public engine::Component {
 public:
  SJ_COMPONENT(Chronos);

  using Action = std::function<void()>;

  // The carrier that runs every delay; none before first use and once it is destroyed.
  static Chronos* instance();
  static void instance(Chronos* carrier);
  // Set when the first delayed action has come due.
  static inline bool chronosInit = false;

  static void WaitOnSecond(Action act, float delay);
  static void WaitOnRealtimeSecond(Action act, float delay);
  // Makes the carrier when there is none.
  static void CheckInit();

  engine::StagedRoutine _WaitOnSecond(Action act, float delay);
  engine::StagedRoutine _WaitOnRealtimeSecond(Action act, float delay);
  // Logs the first completion, once per run.
  static void IsInitDone();

 protected:
  void Awake() override;
};
