#pragma once
// The social platform's app events, played locally: activation after Initialize, the app's
// hide/show reports, and the platform's own screen covering the game. Activation, like the
// real SDK's, is not immediate: it is reported by the first Update of a frame after the one
// Initialize ran in. Listeners added after activation are not called; check isActivated()
// first.
//
// CoverGame plays the platform's overlay (a friends list, a sign-in sheet) coming over the
// game and going again: onHideGame(isGameShown) tells each change at the next Update, in
// order, whether or not the SDK was initialised. Asking for the state the game is already in
// tells nothing.
#include <cstdint>
#include <vector>

#include "engine/services/ListenerList.h"

namespace engine {

struct VisibilityReport {
  bool shown;           // false: the app went to the background
  std::uint64_t frame;  // Clock::Main().frameCount() when reported
};

class SocialSdk {
 public:
  SocialSdk() = default;
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;

  // A second call does nothing.
  void Initialize();
  bool isActivated() const { return activated_; }
  void Update();

  void ReportHidden() { reports_.push_back({false, Frame()}); }
  void ReportShown() { reports_.push_back({true, Frame()}); }
  const std::vector<VisibilityReport>& visibilityReports() const { return reports_; }

  // True: the platform's screen comes over the game; false: it goes and the game shows again.
  void CoverGame(bool covered);
  // As last asked for (the listeners may not have heard it yet).
  bool isGameCovered() const { return covered_; }

  ListenerList<> onActivated;
  ListenerList<bool> onHideGame;  // isGameShown

  // The running application's service, null while none runs.
  static SocialSdk* Main();
  static void SetMain(SocialSdk* service);

 private:
  static std::uint64_t Frame();

  bool initializing_ = false;
  bool activated_ = false;
  std::uint64_t initFrame_ = 0;
  std::vector<VisibilityReport> reports_;
  bool covered_ = false;
  std::vector<bool> coverChanges_;  // isGameShown of each change not yet told
};

}  // namespace engine
