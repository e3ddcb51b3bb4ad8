#pragma once
// Rewarded videos and interstitials, played locally: no network, no partner SDK. The mode
// (the `--ads ready|ready-close-first|none|fail` flag) decides what the "network" does, so
// every path of the game's ad flow can be walked on a desktop:
//   Ready            a video is available; it plays for videoSeconds of real time, then rewards
//   ReadyCloseFirst  as Ready, but the video reports its close before its reward, as some
//                    networks do
//   None             nothing to show: no video is available and interstitials fail to load
//   Fail             a video claims to be available but fails to show; interstitials fail to load
//
// Notifications never arrive inside the call that caused them: they are queued and delivered
// by Update, which the app calls once per frame on the main thread, in the order they
// happened, each to its listeners in the order those were added. Notifications queued while
// Update delivers (a listener that shows another video) wait for the next Update.
//
// A rewarded ShowRewardedVideo ends with, in order: opened, started, then after the video
// ended, rewarded(placement), closed (ReadyCloseFirst: ended, closed, rewarded(placement); the
// order is the one of the mode the video was shown in). One that cannot show sends
// showFailed(reason), then closed, so the game resumes its music and input from one place
// whatever happened. Only a show asked for while another ad is on screen is refused with
// showFailed alone: the closed of the ad on screen is still to come. The viewer's own moves on
// a video on screen are played by ClickRewardedVideo (clicked) and CloseRewardedVideo (closed
// before the end, no reward).
//
// The app key comes from outside (the settings key "ads.appKey", filled from the app's
// config); no key is ever written in code.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ListenerList.h"

namespace engine {

class SettingsStore;

enum class AdMode { Ready, ReadyCloseFirst, None, Fail };

// "ready", "ready-close-first", "none", "fail", as the command line spells them.
std::optional<AdMode> AdModeFromName(std::string_view name);
std::string_view AdModeName(AdMode mode);

class AdService {
 public:
  static constexpr std::string_view AppKeySetting = "ads.appKey";
  static constexpr double DefaultVideoSeconds = 3.0;

  explicit AdService(AdMode mode = AdMode::Ready);
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  AdMode mode() const { return mode_; }
  // Sends availabilityChanged when that changes an initialised service's availability.
  void SetMode(AdMode mode);
  double videoSeconds() const { return videoSeconds_; }
  // How long a video or interstitial stays on screen, in real seconds (at least 0).
  void SetVideoSeconds(double seconds);

  // An empty key logs an error and leaves the service uninitialised. A second call keeps the
  // first key. Once initialised with a video available, availabilityChanged(true) follows.
  bool Initialize(std::string_view appKey);
  // With the key stored under AppKeySetting.
  bool Initialize(const SettingsStore& settings);
  bool isInitialized() const { return initialized_; }
  const std::string& appKey() const { return appKey_; }

  bool IsRewardedVideoAvailable() const { return initialized_ && mode_ != AdMode::None; }
  void ShowRewardedVideo(std::string_view placement);
  // The viewer taps the video on screen: clicked(placement) follows. False when none is shown.
  bool ClickRewardedVideo();
  // The viewer shuts the video on screen before its end: closed follows, and no reward. False
  // when none is shown.
  bool CloseRewardedVideo();
  // A video or an interstitial is on screen.
  bool isShowing() const { return showing_ != Showing::Nothing; }

  // Sends interstitialLoaded or interstitialLoadFailed(reason).
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitialReady_; }
  // Shows the loaded interstitial: interstitialShowed, then after videoSeconds interstitialClosed.
  // False, with a warning, when none is loaded or an ad is on screen. Showing uses it up.
  bool ShowInterstitial();

  // Ends what has played long enough and delivers the queued notifications.
  void Update();

  ListenerList<bool> onAvailabilityChanged;
  ListenerList<> onOpened;
  ListenerList<std::string> onClicked;     // the placement of the video clicked
  ListenerList<> onStarted;
  ListenerList<> onEnded;
  ListenerList<std::string> onRewarded;    // the placement given to ShowRewardedVideo
  ListenerList<std::string> onShowFailed;  // why
  ListenerList<> onClosed;
  ListenerList<> onInterstitialLoaded;
  ListenerList<std::string> onInterstitialLoadFailed;  // why
  ListenerList<> onInterstitialShowed;
  ListenerList<> onInterstitialClosed;

  // The running application's service, null while none runs.
  static AdService* Main();
  static void SetMain(AdService* service);

 private:
  enum class Showing { Nothing, Video, Interstitial };

  void Queue(std::function<void()> notification) { pending_.push_back(std::move(notification)); }
  void FailToShow(std::string reason);

  AdMode mode_;
  double videoSeconds_ = DefaultVideoSeconds;
  bool initialized_ = false;
  std::string appKey_;
  Showing showing_ = Showing::Nothing;
  double shownAt_ = 0;  // real time the ad on screen started
  std::string placement_;
  bool closeFirst_ = false;  // the video on screen reports its close before its reward
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  std::deque<std::function<void()>> pending_;
};

}  // namespace engine
