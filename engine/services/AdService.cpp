/*
 * Plays out rewarded videos and interstitials from a mode and a timer, with one ad on screen at a
 * time. Requests change the state at once but queue their notifications; Update ends an ad whose
 * time is up and then delivers what is pending. It must therefore be called regularly, or
 * listeners hear nothing and ads stay up until closed.
 */
#include "engine/services/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {
AdService* mainAds = nullptr;
}  // namespace

std::optional<AdMode> AdModeFromName(std::string_view name) {
  if (name == "ready") return AdMode::Ready;
  if (name == "ready-close-first") return AdMode::ReadyCloseFirst;
  if (name == "none") return AdMode::None;
  if (name == "fail") return AdMode::Fail;
  return std::nullopt;
}

// Must stay in step with AdModeFromName, so that a name read back gives the same mode.
std::string_view AdModeName(AdMode mode) {
  switch (mode) {
    case AdMode::Ready: return "ready";
    case AdMode::ReadyCloseFirst: return "ready-close-first";
    case AdMode::None: return "none";
    case AdMode::Fail: return "fail";
  }
  return "ready";
}

AdService::AdService(AdMode mode) : mode_(mode) {}

void AdService::SetMode(AdMode mode) {
  const bool before = IsRewardedVideoAvailable();
  mode_ = mode;
  const bool after = IsRewardedVideoAvailable();
  if (before != after) Queue([this, after] { onAvailabilityChanged.Notify(after); });
}

// Negative lengths become 0, which ends an ad at the next Update; NaN and infinity fall back to
// the default. Update reads the value afresh, so a change also affects an ad already showing.
void AdService::SetVideoSeconds(double seconds) {
  videoSeconds_ = std::isfinite(seconds) ? std::max(0.0, seconds) : DefaultVideoSeconds;
}

bool AdService::Initialize(std::string_view appKey) {
  // A repeated call succeeds and keeps the first key, whatever it is given.
  if (initialized_) return true;
  if (appKey.empty()) {
    Log::Error("AdService: no app key; set \"" + std::string(AppKeySetting) + "\" in the app's config");
    return false;
  }
  appKey_ = appKey;
  initialized_ = true;
  if (IsRewardedVideoAvailable()) Queue([this] { onAvailabilityChanged.Notify(true); });
  return true;
}

bool AdService::Initialize(const SettingsStore& settings) {
  return Initialize(settings.GetString(AppKeySetting));
}

// Sends onClosed after the failure although nothing opened, so code waiting for the close can
// carry on.
void AdService::FailToShow(std::string reason) {
  Queue([this, reason = std::move(reason)] {
    onShowFailed.Notify(reason);
    onClosed.Notify();
  });
}

void AdService::ShowRewardedVideo(std::string_view placement) {
  if (isShowing()) {
    Log::Warning("AdService: a video was asked for while an ad is on screen");
    // No onClosed here, unlike FailToShow: it would read as the end of the ad already on screen.
    Queue([this] { onShowFailed.Notify(std::string("an ad is already showing")); });
    return;
  }
  if (!initialized_) return FailToShow("not initialized");
  if (mode_ == AdMode::None) return FailToShow("no video available");
  if (mode_ == AdMode::Fail) return FailToShow("the video failed to play");
  showing_ = Showing::Video;
  shownAt_ = Clock::Main().realTime();
  placement_ = placement;
  // Fixed when the video starts, so a later SetMode does not alter the order in which this one
  // ends.
  closeFirst_ = mode_ == AdMode::ReadyCloseFirst;
  Queue([this] {
    onOpened.Notify();
    onStarted.Notify();
  });
}

bool AdService::ClickRewardedVideo() {
  if (showing_ != Showing::Video) return false;
  Queue([this, placement = placement_] { onClicked.Notify(placement); });
  return true;
}

// Closing early sends neither onEnded nor onRewarded. Clearing showing_ at once keeps Update from
// finishing the same video again.
bool AdService::CloseRewardedVideo() {
  if (showing_ != Showing::Video) return false;
  showing_ = Showing::Nothing;
  Queue([this] { onClosed.Notify(); });
  return true;
}

void AdService::LoadInterstitial() {
  if (interstitialLoading_) return;
  if (!initialized_) {
    Queue([this] { onInterstitialLoadFailed.Notify(std::string("not initialized")); });
    return;
  }
  if (mode_ != AdMode::Ready) {
    const std::string reason = mode_ == AdMode::None ? "no fill" : "the load failed";
    Queue([this, reason] { onInterstitialLoadFailed.Notify(reason); });
    return;
  }
  // Stays set until Update delivers the result, so repeated calls start no second load and
  // ShowInterstitial cannot use this one yet.
  interstitialLoading_ = true;
  Queue([this] {
    interstitialLoading_ = false;
    interstitialReady_ = true;
    onInterstitialLoaded.Notify();
  });
}

// A refusal is reported through the return value and the log, with no notification. Each load pays
// for one show, but a refusal leaves a loaded interstitial ready.
bool AdService::ShowInterstitial() {
  if (!interstitialReady_ || isShowing()) {
    Log::Warning(isShowing() ? "AdService: an interstitial was asked for while an ad is on screen"
                             : "AdService: no interstitial is loaded");
    return false;
  }
  interstitialReady_ = false;
  showing_ = Showing::Interstitial;
  shownAt_ = Clock::Main().realTime();
  Queue([this] { onInterstitialShowed.Notify(); });
  return true;
}

void AdService::Update() {
  if (isShowing() && Clock::Main().realTime() - shownAt_ >= videoSeconds_) {
    // The two video endings differ in whether onClosed comes before or after onRewarded, so
    // listeners must handle a reward that arrives after the close.
    if (showing_ == Showing::Video && closeFirst_) {
      Queue([this, placement = placement_] {
        onEnded.Notify();
        onClosed.Notify();
        onRewarded.Notify(placement);
      });
    } else if (showing_ == Showing::Video) {
      Queue([this, placement = placement_] {
        onEnded.Notify();
        onRewarded.Notify(placement);
        onClosed.Notify();
      });
    } else {
      Queue([this] { onInterstitialClosed.Notify(); });
    }
    // Cleared before the notifications below run, so a listener can show another ad from its close
    // handler.
    showing_ = Showing::Nothing;
  }
  std::deque<std::function<void()>> due;
  // Taking the queue out first lets listeners queue more while this loop runs; those wait for the
  // next Update.
  due.swap(pending_);
  for (const auto& notification : due) notification();
}

AdService* AdService::Main() { return mainAds; }

void AdService::SetMain(AdService* service) { mainAds = service; }

}  // namespace engine
