/*
 * Connects the game to the ad, social and analytics services. Awake subscribes to the social SDK
 * and Start to the ad service; their notices then arrive in the handlers here until OnDestroy
 * unsubscribes. A rewarded request parks two callbacks for a later notice to take, while
 * interstitials depend on a request counter. Services are looked up through Main() at the time of
 * use, and the stored pointers serve to unsubscribe from the very instance that was subscribed to.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/base/Clock.h"
#include "engine/services/AdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/SocialSdk.h"
#include "engine/store/SettingsStore.h"
#include "game/util/MDL.h"

using engine::AdService;
using engine::AnalyticsService;
using engine::SocialSdk;

namespace {

// Reached by two paths: from Awake when the SDK is already active, or from InitCallback once its
// activation completes.
void ReportActivation(SocialSdk& social) {
  social.ReportShown();
  MDL::Log("AdsManager: app activation reported to the social SDK");
}

}  // namespace

SJ_REGISTER_COMPONENT(AdsManager, "AdsManager") {
  fields.Add("iosKey", &AdsManager::iosKey);
  fields.Add("androidKey", &AdsManager::androidKey);
}

// ---- start-up ----

void AdsManager::Awake() {
  SocialSdk* social = SocialSdk::Main();
  if (!social) {
    MDL::LogWarning("AdsManager: no social SDK; app activation is not reported");
    return;
  }
  // Whoever initialised the SDK, its screen hiding the game pauses it.
  hideSocial = social;
  hideListener = social->onHideGame.Add([this](bool isGameShown) { OnHideGame(isGameShown); });
  if (social->isActivated()) {
    ReportActivation(*social);
    return;
  }
  listenedSocial = social;
  // Subscribed before Initialize, so a completion raised inside that call is not missed.
  socialListener = social->onActivated.Add([this] { InitCallback(); });
  social->Initialize();
}

// The notice carries no result, so isActivated() is asked again to tell success from failure. The
// listener is removed first in both cases.
void AdsManager::InitCallback() {
  if (listenedSocial) {
    listenedSocial->onActivated.Remove(socialListener);  // one completion per initialisation
    listenedSocial = nullptr;
  }
  SocialSdk* social = SocialSdk::Main();
  if (social && social->isActivated()) {
    ReportActivation(*social);
  } else {
    MDL::LogWarning("AdsManager: initialising the social SDK failed");
  }
}

// Writes the global time scale outright: coming back gives 1, whatever the scale was before the
// game was hidden.
void AdsManager::OnHideGame(bool isGameShown) {
  gameShown = isGameShown;
  engine::Clock::Main().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void AdsManager::Start() { StartAds(); }

// Finds the app key in androidKey first, then in the settings store. Without a service, a key or a
// successful Initialize it returns before Listen, so listenedAds stays null and StopListening has
// no ad listeners to remove.
void AdsManager::StartAds() {
  AdService* ads = AdService::Main();
  if (!ads) {
    MDL::LogWarning("AdsManager: no ad service; videos and interstitials are not available");
    return;
  }
  std::string key = androidKey;
  if (key.empty()) {
    if (const engine::SettingsStore* settings = engine::SettingsStore::Main()) {
      key = settings->GetString(AdService::AppKeySetting);
    }
  }
  if (key.empty()) {
    MDL::LogError("AdsManager: no app key; set androidKey or the setting \"" +
                  std::string(AdService::AppKeySetting) + "\"");
    return;
  }
  if (!ads->Initialize(key)) return;
  Listen(*ads);
}

void AdsManager::Listen(AdService& ads) {
  listenedAds = &ads;
  // Braced initialisers run left to right, so slot 0 holds the onOpened id and slot 7 the
  // onShowFailed id. StopListening removes by these positions: an added or moved entry must change
  // there too, along with the array size.
  adListeners = {
      ads.onOpened.Add([this] { RewardedVideoAdOpenedEvent(); }),
      ads.onClicked.Add([this](const std::string& placement) { RewardedVideoAdClickedEvent(placement); }),
      ads.onClosed.Add([this] { RewardedVideoAdClosedEvent(); }),
      ads.onAvailabilityChanged.Add([this](bool available) { RewardedVideoAvailabilityChangedEvent(available); }),
      ads.onStarted.Add([this] { RewardedVideoAdStartedEvent(); }),
      ads.onEnded.Add([this] { RewardedVideoAdEndedEvent(); }),
      ads.onRewarded.Add([this](const std::string& placement) { RewardedVideoAdRewardedEvent(placement); }),
      ads.onShowFailed.Add([this](const std::string& error) { RewardedVideoAdShowFailedEvent(error); }),
  };
}

void AdsManager::StopListening() {
  // Only from the service listened to, and only while it still runs.
  if (listenedAds && AdService::Main() == listenedAds) {
    listenedAds->onOpened.Remove(adListeners[0]);
    listenedAds->onClicked.Remove(adListeners[1]);
    listenedAds->onClosed.Remove(adListeners[2]);
    listenedAds->onAvailabilityChanged.Remove(adListeners[3]);
    listenedAds->onStarted.Remove(adListeners[4]);
    listenedAds->onEnded.Remove(adListeners[5]);
    listenedAds->onRewarded.Remove(adListeners[6]);
    listenedAds->onShowFailed.Remove(adListeners[7]);
  }
  // Cleared even when the service is already gone, so a second call finds nothing to remove and no
  // stale pointer is kept.
  listenedAds = nullptr;
  if (listenedSocial && SocialSdk::Main() == listenedSocial) listenedSocial->onActivated.Remove(socialListener);
  listenedSocial = nullptr;
  if (hideSocial && SocialSdk::Main() == hideSocial) hideSocial->onHideGame.Remove(hideListener);
  hideSocial = nullptr;
}

void AdsManager::OnDestroy() {
  // The listeners capture this, so they are removed before the base class tears the singleton
  // down.
  StopListening();
  SingletonComponent<AdsManager>::OnDestroy();
}

// ---- rewarded videos ----

bool AdsManager::IsRewardedVideoReady() const {
  const AdService* ads = AdService::Main();
  if (!ads) {
    MDL::LogWarning("AdsManager: no ad service; no rewarded video is available");
    return false;
  }
  // Nothing can be shown over an ad already on screen.
  return ads->IsRewardedVideoAvailable() && !ads->isShowing();
}

void AdsManager::ShowRewardedVideo(Callback onSuccess, Callback onFailed) {
  // Stored before the video is requested, so a notice raised during the show call already finds
  // its callbacks.
  onSuccessRewarded = std::move(onSuccess);
  onFailedRewarded = std::move(onFailed);
  if (!IsRewardedVideoReady()) {
    MDL::Log("AdsManager: no rewarded video to show");
    return;
  }
  // Main() is not null here: IsRewardedVideoReady has just returned false for a missing service.
  AdService::Main()->ShowRewardedVideo(RewardedPlacement);
}

void AdsManager::RewardedVideoAdRewardedEvent(const std::string& placement) {
  MDL::Log("AdsManager: rewarded video earned its reward (" + placement + ")");
  // The first reward empties this callback, so a repeated notice for the same video ends here and
  // pays nothing twice.
  if (!onSuccessRewarded) return;
  // The reward settles the request; a show-failed notice that comes later finds no failure
  // callback to run.
  onFailedRewarded = nullptr;
  // Taken out before the call: a callback that asks for another video keeps its new pair.
  Callback success = std::exchange(onSuccessRewarded, nullptr);
  success();
}

// Mirrors the reward path: the success callback is dropped and the failure callback taken out
// before it runs, so a late reward cannot pay and a new request made inside the callback keeps its
// own pair.
void AdsManager::RewardedVideoAdShowFailedEvent(const std::string& error) {
  MDL::Log("AdsManager: rewarded video failed to show: " + error);
  if (!onFailedRewarded) return;
  onSuccessRewarded = nullptr;
  Callback failed = std::exchange(onFailedRewarded, nullptr);
  failed();
}

void AdsManager::RewardedVideoAdClosedEvent() {
  // The reward may still be told after the close; the pair waits for it.
  MDL::Log("AdsManager: rewarded video closed");
}

void AdsManager::RewardedVideoAdClickedEvent(const std::string& placement) {
  MDL::Log("AdsManager: rewarded video clicked (" + placement + ")");
}

void AdsManager::RewardedVideoAdOpenedEvent() { MDL::Log("AdsManager: rewarded video opened"); }

void AdsManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  MDL::Log(std::string("AdsManager: rewarded video ") + (available ? "available" : "unavailable"));
}

void AdsManager::RewardedVideoAdStartedEvent() { MDL::Log("AdsManager: rewarded video started"); }

void AdsManager::RewardedVideoAdEndedEvent() { MDL::Log("AdsManager: rewarded video ended"); }

// ---- interstitials ----

void AdsManager::ShowInterstitial() {
  // Requests 1 and 2 only count. Request 3 shows an ad if one is ready and resets the count to 0;
  // otherwise the count stays at 3 or more, so request 4 tries again at once.
  ++countInterstitial;
  if (countInterstitial < 3) return;
  AdService* ads = AdService::Main();
  if (!ads) {
    MDL::LogWarning("AdsManager: no ad service; no interstitial is available");
    return;
  }
  // The load serves a later request; this one returns without waiting for it.
  if (!ads->IsInterstitialReady()) {
    LoadInterstitial();
    return;
  }
  if (ads->ShowInterstitial()) countInterstitial = 0;  // refused while an ad is on screen: still due
}

void AdsManager::LoadInterstitial() {
  AdService* ads = AdService::Main();
  if (!ads) {
    MDL::LogWarning("AdsManager: no ad service; no interstitial can be loaded");
    return;
  }
  ads->LoadInterstitial();
}

void AdsManager::InterstitialAdClosedEvent() { LoadInterstitial(); }

// ---- analytics ----

void AdsManager::SendAnalytics(std::string_view name) { SendAnalytics(name, std::vector<AnalyticsParameter>{}); }

void AdsManager::SendAnalytics(std::string_view name, std::string_view id, std::string_view content) {
  // Wraps the single pair in a list, so all three overloads end in the vector version, the one
  // that talks to the service.
  SendAnalytics(name, {AnalyticsParameter{std::string(id), std::string(content)}});
}

void AdsManager::SendAnalytics(std::string_view name, const std::vector<AnalyticsParameter>& param) {
  AnalyticsService* analytics = AnalyticsService::Main();
  // Nothing is queued: an event sent while there is no service is lost.
  if (!analytics) {
    MDL::LogWarning("AdsManager: no analytics service; event \"" + std::string(name) + "\" dropped");
    return;
  }
  AnalyticsService::Params params;
  params.reserve(param.size());
  for (const AnalyticsParameter& each : param) params.emplace_back(each.name, each.value);
  analytics->LogEvent(name, params);
}
