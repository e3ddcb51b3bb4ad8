#pragma once
// The game's one door to the outside services: rewarded videos and interstitials (AdService),
// the social SDK's activation and its screen hiding the game (SocialSdk), and analytics events
// (AnalyticsService). Reached as AdsManager::Instance(); a missing service is logged and
// answers "not available".
//
// While the social SDK's own screen hides the game, game time stands still (time scale 0);
// it runs at normal speed again once the game shows.
//
// Rewarded videos: ShowRewardedVideo stores one pending pair of callbacks, replacing any pair
// still pending, and shows a video when one is ready. The pair stays stored until a rewarded
// notice runs its success callback or a show-failed notice its failure callback (at most one
// of the two runs, once), or until the next ShowRewardedVideo replaces it. Closing the video
// calls neither: a network may report the close before the reward, and a video closed early
// simply never pays. A request with no video ready shows nothing and calls nothing, but its
// pair waits like any other.
//
// Interstitials: every third request at the earliest shows one; a due request with none ready
// asks for a load and stays due.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldRegistry.h"
#include "engine/services/ListenerList.h"
#include "game/services/AnalyticsParameter.h"
#include "game/util/SingletonComponent.h"

namespace engine {
class AdService;
class SocialSdk;
}  // namespace engine

class AdsManager : public SingletonComponent<AdsManager> {
 public:
  SJ_COMPONENT(AdsManager);
  using Callback = std::function<void()>;
  // The placement every rewarded video is shown under.
  static constexpr std::string_view RewardedPlacement = "rewarded_video";

 private:
  Callback onSuccessRewarded;
  Callback onFailedRewarded;

 public:
  std::string iosKey;      // kept for the iOS build; start-up does not read it
  std::string androidKey;  // the key AdService starts with (else the setting "ads.appKey")

 private:
  std::int32_t countInterstitial = 0;

 public:
  bool IsRewardedVideoReady() const;
  void ShowRewardedVideo(Callback onSuccess, Callback onFailed);
  void ShowInterstitial();
  void LoadInterstitial();
  void SendAnalytics(std::string_view name);
  void SendAnalytics(std::string_view name, std::string_view id, std::string_view content);
  void SendAnalytics(std::string_view name, const std::vector<AnalyticsParameter>& param);

  std::int32_t CountInterstitial() const { return countInterstitial; }
  bool HasPendingRewarded() const { return onSuccessRewarded || onFailedRewarded; }
  // False while the social platform's own screen hides the game (game time stands still).
  bool IsGameShown() const { return gameShown; }

  // Notification handlers.
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClickedEvent(const std::string& placement);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const std::string& placement);
  void RewardedVideoAdShowFailedEvent(const std::string& error);
  // Not listened to: nothing in the game waits for an interstitial to close.
  void InterstitialAdClosedEvent();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StartAds();
  void Listen(engine::AdService& ads);
  void StopListening();

  engine::AdService* listenedAds = nullptr;
  std::array<engine::ListenerId, 8> adListeners{};  // in the order Listen adds them
  engine::SocialSdk* listenedSocial = nullptr;
  engine::ListenerId socialListener = 0;
  engine::SocialSdk* hideSocial = nullptr;
  engine::ListenerId hideListener = 0;
  bool gameShown = true;
};
