/*
 * Drives AdsManager inside a test app whose frames and seconds advance on command, and checks what
 * it does with the app's local ad, analytics and social services. A request for a rewarded video
 * stores a success and a failure callback as one pending pair, and the tests follow that pair
 * until a reward, a failure or a newer request takes it away. Notifications reach the manager from
 * the local service as time advances, or by a direct call of its event handlers. The manager's
 * quitting flag is static and outlives each instance, so loops that destroy one manager and make
 * another clear it between rounds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "game/services/AdsManager.h"
#include "game/services/ServicesComponents.h"
#include "game/util/Chronos.h"
#include "game/util/UtilComponents.h"
#include "tests/game/AppFixture.h"

using engine::AdMode;

namespace {

class AdsManagerTest : public testing_support::AppFixture {
 protected:
  AdsManagerTest() : AppFixture("ads") {}

  void SetUp() override {
    AppFixture::SetUp();
    RegisterServicesComponents();
    RegisterUtilComponents();
  }

  // Looked up through the app on each call: some tests replace the app midway, and a reference
  // kept from before would dangle.
  engine::Services& services() { return app->services(); }
  engine::AdService& ads() { return services().ads(); }

  // A manager with an app key, past its first frame.
  AdsManager* MakeManager(std::string key = "test-app-key") {
    // The key goes in after AddComponent returns and before the first frame. The manager must
    // therefore not settle on a key while it is being added, or the field set here would be
    // missed.
    AdsManager* made = app->scene().CreateObject("Ads")->AddComponent<AdsManager>();
    made->androidKey = std::move(key);
    app->AdvanceFrame();
    return made;
  }

  // Reads the file back as one JSON value per line. A file that cannot be opened gives an empty
  // list, while a malformed line makes parse throw and so fails the test.
  std::vector<nlohmann::json> AnalyticsLines() {
    std::ifstream file(services().analytics().file());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

// Counts the answers to one request. The callbacks hold a pointer to this object, so it must stay
// where it is for as long as a manager may still call them; the loops below destroy the manager
// before its counter goes out of scope.
struct Calls {
  int success = 0;
  int failed = 0;
  std::function<void()> onSuccess() {
    return [this] { ++success; };
  }
  std::function<void()> onFailed() {
    return [this] { ++failed; };
  }
};

}  // namespace

TEST_F(AdsManagerTest, RewardedVideoPaysOnceAfterItsRealSeconds) {
  AdsManager* manager = MakeManager();
  // Fixes the length so that the two steps below fall on either side of the end: 1.9 s is short of
  // 2.0, and 1.9 + 0.2 = 2.1 is past it.
  ads().SetVideoSeconds(2.0);
  ASSERT_TRUE(manager->IsRewardedVideoReady());
  Calls calls;
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  EXPECT_TRUE(ads().isShowing());
  EXPECT_FALSE(manager->IsRewardedVideoReady()) << "nothing is shown over a video on screen";

  app->AdvanceSeconds(1.9);
  EXPECT_EQ(calls.success, 0);
  EXPECT_TRUE(manager->HasPendingRewarded());
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.failed, 0);
  EXPECT_FALSE(manager->HasPendingRewarded());
  // Well past the end, to show that the reward is not paid a second time.
  app->AdvanceSeconds(5.0);
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.failed, 0);
}

TEST_F(AdsManagerTest, FailurePathsByMode) {
  struct Case {
    AdMode mode;
    bool ready;
    int failed;
    bool pending;  // the pair still waits for an answer
  };
  // With None no video is ready, so the request gets no answer and its pair stays. With Fail a
  // video counts as ready, the failure comes from showing it, and that one answer uses up the
  // pair.
  for (const Case& c : {Case{AdMode::None, false, 0, true}, Case{AdMode::Fail, true, 1, false}}) {
    SCOPED_TRACE(std::string(engine::AdModeName(c.mode)));
    AdsManager* manager = MakeManager();
    ads().SetMode(c.mode);
    EXPECT_EQ(manager->IsRewardedVideoReady(), c.ready);
    Calls calls;
    manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
    app->AdvanceSeconds(10.0);
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.failed, c.failed);
    EXPECT_EQ(manager->HasPendingRewarded(), c.pending);
    EXPECT_FALSE(ads().isShowing());
    // The frame lets the destruction take effect before the flag is cleared, so the next round
    // starts with one manager and a clean flag.
    app->scene().Destroy(&manager->gameObject());
    app->AdvanceFrame();
    AdsManager::applicationIsQuitting = false;
  }
}

// Only one pair is kept. The first request's callbacks are dropped without an answer, not even a
// failure, and the one video pays the second pair.
TEST_F(AdsManagerTest, SecondRequestReplacesThePendingPair) {
  AdsManager* manager = MakeManager();
  Calls first, second;
  manager->ShowRewardedVideo(first.onSuccess(), first.onFailed());
  manager->ShowRewardedVideo(second.onSuccess(), second.onFailed());
  app->AdvanceSeconds(ads().videoSeconds() + 1.0);
  EXPECT_EQ(first.success + first.failed, 0);
  EXPECT_EQ(second.success, 1);
  EXPECT_EQ(second.failed, 0);
}

// A request that finds no video is not a failure: neither callback runs, and the pair waits until
// a reward arrives, here by calling the handler directly.
TEST_F(AdsManagerTest, RequestWithoutVideoKeepsItsPairForALaterReward) {
  AdsManager* manager = MakeManager();
  ads().SetMode(AdMode::None);
  Calls calls;
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  app->AdvanceSeconds(1.0);
  EXPECT_FALSE(ads().isShowing()) << "nothing to show";
  EXPECT_EQ(calls.success + calls.failed, 0);
  EXPECT_TRUE(manager->HasPendingRewarded());
  // A reward that comes later is paid to the pair stored.
  manager->RewardedVideoAdRewardedEvent(std::string(AdsManager::RewardedPlacement));
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.failed, 0);
  EXPECT_FALSE(manager->HasPendingRewarded());
}

// A close may come before or after the reward, so it must not discard the pair. If it did, the
// "close, then reward" row would pay nothing. The price is the last row: a video shut early gives
// neither answer and its pair stays pending.
TEST_F(AdsManagerTest, TheCloseLeavesThePairForTheRewardOrFailureThatFollows) {
  struct Case {
    const char* name;
    AdMode mode;       // how the local service answers
    bool viewerCloses;  // the viewer shuts the video before its end
    int success;
    int failed;
    bool stillPending;
  };
  const std::vector<Case> cases = {
      {"reward, then close", AdMode::Ready, false, 1, 0, false},
      {"close, then reward", AdMode::ReadyCloseFirst, false, 1, 0, false},
      {"failure, then close", AdMode::Fail, false, 0, 1, false},
      {"closed before its end", AdMode::Ready, true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager* manager = MakeManager();
    ads().SetMode(c.mode);
    app->AdvanceFrame();
    Calls calls;
    manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
    app->AdvanceFrame();
    if (c.viewerCloses) {
      // Asserted, because the row means nothing unless a video was really there to close.
      ASSERT_TRUE(ads().CloseRewardedVideo());
    }
    // The full length is waited out even after an early close, so a reward arriving late would be
    // caught.
    app->AdvanceSeconds(ads().videoSeconds() + 1.0);
    EXPECT_EQ(calls.success, c.success);
    EXPECT_EQ(calls.failed, c.failed);
    EXPECT_EQ(manager->HasPendingRewarded(), c.stillPending);
    app->scene().Destroy(&manager->gameObject());
    app->AdvanceFrame();
    AdsManager::applicationIsQuitting = false;
  }
}

TEST_F(AdsManagerTest, ClosingCallsNeitherCallbackAndALateRewardStillPays) {
  AdsManager* manager = MakeManager();
  Calls calls;
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  // Called by hand while the local video is still running, and twice, to show that a repeated
  // close changes nothing either.
  manager->RewardedVideoAdClosedEvent();
  manager->RewardedVideoAdClosedEvent();
  EXPECT_EQ(calls.success + calls.failed, 0);
  EXPECT_TRUE(manager->HasPendingRewarded());
  manager->RewardedVideoAdRewardedEvent(std::string(AdsManager::RewardedPlacement));
  EXPECT_EQ(calls.success, 1);
  // The local video then plays out and rewards again: nothing is left to pay.
  app->AdvanceSeconds(ads().videoSeconds() + 1.0);
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.failed, 0);
}

TEST_F(AdsManagerTest, EveryRewardedVideoNotificationIsListenedTo) {
  // One listener per notification is expected: none would lose the event, and two would handle it
  // twice.
  MakeManager();
  engine::AdService& service = ads();
  EXPECT_EQ(service.onOpened.size(), 1u);
  EXPECT_EQ(service.onClicked.size(), 1u);
  EXPECT_EQ(service.onClosed.size(), 1u);
  EXPECT_EQ(service.onAvailabilityChanged.size(), 1u);
  EXPECT_EQ(service.onStarted.size(), 1u);
  EXPECT_EQ(service.onEnded.size(), 1u);
  EXPECT_EQ(service.onRewarded.size(), 1u);
  EXPECT_EQ(service.onShowFailed.size(), 1u);
  // Emptied first, so that the click message found below can only come from this click.
  engine::Log::ClearHistory();
  AdsManager* manager = AdsManager::Instance();
  Calls calls;
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  app->AdvanceFrame();
  ASSERT_TRUE(service.ClickRewardedVideo());
  app->AdvanceFrame();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "rewarded video clicked (rewarded_video)"));
  EXPECT_EQ(calls.success + calls.failed, 0) << "a click answers nothing";

  // A destroyed manager must take its listeners off the service, which lives on with the app and
  // would otherwise call into a dead object.
  app->scene().Destroy(&manager->gameObject());
  app->AdvanceFrame();
  EXPECT_EQ(service.onClicked.size(), 0u);
  EXPECT_EQ(service.onRewarded.size(), 0u);
}

TEST_F(AdsManagerTest, NotificationsWithNothingPendingDoNothing) {
  AdsManager* manager = MakeManager();
  Calls calls;
  manager->RewardedVideoAdRewardedEvent(std::string(AdsManager::RewardedPlacement));
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  app->AdvanceSeconds(ads().videoSeconds() + 1.0);
  ASSERT_EQ(calls.success, 1);
  // The pair was used up by the reward, so a late failure or a second reward finds nobody to call.
  manager->RewardedVideoAdShowFailedEvent("late");
  manager->RewardedVideoAdRewardedEvent("late");
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.failed, 0);
}

// The manager has to let go of the pair before it calls the callback. Clearing it afterwards would
// wipe out the request made inside, and the inner pair would never be paid.
TEST_F(AdsManagerTest, SuccessCallbackThatAsksAgainKeepsItsNewPair) {
  AdsManager* manager = MakeManager();
  Calls inner;
  int outer = 0;
  manager->ShowRewardedVideo(
      [&] {
        ++outer;
        manager->ShowRewardedVideo(inner.onSuccess(), inner.onFailed());
      },
      [] {});
  // Just past the end of the first video, so that the one asked for inside the callback is still
  // playing when the pending pair is checked.
  app->AdvanceSeconds(ads().videoSeconds() + 0.1);
  ASSERT_EQ(outer, 1);
  EXPECT_TRUE(manager->HasPendingRewarded());
  app->AdvanceSeconds(ads().videoSeconds() + 1.0);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner.success, 1);
  EXPECT_EQ(inner.failed, 0);
}

TEST_F(AdsManagerTest, InterstitialShowsOnTheThirdRequestAtTheEarliest) {
  struct Case {
    const char* name;
    AdMode mode;
    bool preload;
    std::vector<int> counts;  // after each request
    int shownAfter;           // 1-based request that shows one, 0 for none
  };
  // The count rises with each request and returns to 0 when an interstitial shows. Preloaded, the
  // third request shows it: 1, 2, 0. With nothing loaded the third finds none and the count goes
  // on to 3, then the fourth shows it. If none ever fills, it keeps climbing.
  const std::vector<Case> cases = {
      {"ready beforehand", AdMode::Ready, true, {1, 2, 0}, 3},
      {"loaded by the third", AdMode::Ready, false, {1, 2, 3, 0}, 4},
      {"never fills", AdMode::None, false, {1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager* manager = MakeManager();
    ads().SetMode(c.mode);
    if (c.preload) {
      ads().LoadInterstitial();
      app->AdvanceFrame();
      ASSERT_TRUE(ads().IsInterstitialReady());
    }
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      manager->ShowInterstitial();
      EXPECT_EQ(manager->CountInterstitial(), c.counts[i]) << "request " << i + 1;
      // The index starts at 0 and shownAfter at 1, so i = 2 is request 3; a shownAfter of 0
      // matches no request. Rows end at the request that shows one, so an interstitial still on
      // screen meets no later check.
      EXPECT_EQ(ads().isShowing(), static_cast<int>(i) + 1 == c.shownAfter) << "request " << i + 1;
      app->AdvanceFrame();
    }
    // The ad service is shared by the rounds, so the interstitial is played out before the next
    // round expects a clear screen.
    app->AdvanceSeconds(ads().videoSeconds() + 1.0);
    app->scene().Destroy(&manager->gameObject());
    app->AdvanceFrame();
    AdsManager::applicationIsQuitting = false;
  }
}

TEST_F(AdsManagerTest, AnalyticsEventsReachTheFileInOrder) {
  AdsManager* manager = MakeManager();
  manager->SendAnalytics("button_click", "button_name", "start");
  manager->SendAnalytics("tt_start");
  manager->SendAnalytics("tt_end", {{"time", "65"}, {"board_cleared", "7"}});

  // Read back without advancing a frame, so an event must be in the file by the time SendAnalytics
  // returns. Parameters are stored as a list of name and value pairs, which keeps their order, and
  // an event without any has an empty list.
  const std::vector<nlohmann::json> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "button_click");
  EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"([["button_name","start"]])"));
  EXPECT_EQ(lines[1]["name"], "tt_start");
  EXPECT_EQ(lines[1]["params"], nlohmann::json::array());
  EXPECT_EQ(lines[2]["name"], "tt_end");
  EXPECT_EQ(lines[2]["params"], nlohmann::json::parse(R"([["time","65"],["board_cleared","7"]])"));
}

TEST_F(AdsManagerTest, SocialSdkIsInitialisedAndActivationReportedOnce) {
  // Built without MakeManager, which runs a frame: the state before activation has to be seen
  // first.
  AdsManager* manager = app->scene().CreateObject("Ads")->AddComponent<AdsManager>();
  ASSERT_NE(manager, nullptr);
  engine::SocialSdk& social = services().social();
  EXPECT_FALSE(social.isActivated());
  EXPECT_EQ(social.onActivated.size(), 1u);
  // More frames than one, to show that the report is made once and the listener is then removed.
  app->AdvanceFrames(3);
  EXPECT_TRUE(social.isActivated());
  ASSERT_EQ(social.visibilityReports().size(), 1u);
  EXPECT_TRUE(social.visibilityReports()[0].shown);
  EXPECT_EQ(social.onActivated.size(), 0u);
}

TEST_F(AdsManagerTest, SocialSdkAlreadyActiveIsReportedAtOnce) {
  engine::SocialSdk& social = services().social();
  social.Initialize();
  app->AdvanceFrames(2);
  ASSERT_TRUE(social.isActivated());
  // No frame runs after this, so the report must be made while the component is being added.
  // Waiting for the activation event would not do, as it has already passed.
  app->scene().CreateObject("Ads")->AddComponent<AdsManager>();
  ASSERT_EQ(social.visibilityReports().size(), 1u);
  EXPECT_TRUE(social.visibilityReports()[0].shown);
  EXPECT_EQ(social.onActivated.size(), 0u);
}

TEST_F(AdsManagerTest, AppKeyComesFromTheFieldThenTheSetting) {
  struct Case {
    const char* field;
    const char* setting;
    const char* used;  // empty: not initialised
  };
  // The field wins over the stored setting, which is used only when the field is empty. With
  // neither, the service stays uninitialised and an error is logged.
  for (const Case& c : {Case{"field-key", "setting-key", "field-key"}, Case{"", "setting-key", "setting-key"},
                        Case{"", "", ""}}) {
    SCOPED_TRACE(std::string(c.field) + "|" + c.setting);
    app.reset();  // an app going away clears the running services, so one at a time
    SetUp();
    store().SetString(engine::AdService::AppKeySetting, c.setting);
    AdsManager* manager = MakeManager(c.field);
    EXPECT_EQ(ads().appKey(), c.used);
    EXPECT_EQ(ads().isInitialized(), *c.used != '\0');
    EXPECT_EQ(manager->IsRewardedVideoReady(), *c.used != '\0');
    EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Error, "no app key"), *c.used == '\0');
  }
}

TEST_F(AdsManagerTest, MissingServicesAnswerNotAvailable) {
  AdsManager* manager = MakeManager();
  // Takes away only the main pointers. The services themselves live on in the app, which is why
  // they can still be inspected below and put back at the end.
  engine::AdService::SetMain(nullptr);
  engine::AnalyticsService::SetMain(nullptr);
  Calls calls;
  EXPECT_FALSE(manager->IsRewardedVideoReady());
  manager->ShowRewardedVideo(calls.onSuccess(), calls.onFailed());
  EXPECT_TRUE(manager->HasPendingRewarded()) << "kept, as when no video is ready";
  for (int i = 0; i < 3; ++i) manager->ShowInterstitial();
  EXPECT_EQ(manager->CountInterstitial(), 3);
  manager->SendAnalytics("tt_start");
  app->AdvanceSeconds(5.0);
  EXPECT_EQ(calls.success + calls.failed, 0);
  EXPECT_TRUE(AnalyticsLines().empty());
  engine::AdService::SetMain(&ads());
  engine::AnalyticsService::SetMain(&services().analytics());
}

TEST_F(AdsManagerTest, GameTimeStandsStillWhileTheSocialScreenHidesTheGame) {
  struct Case {
    const char* name;
    bool activeBeforehand;  // someone else initialised the social SDK first
  };
  // Both rows must behave alike: a manager that finds the SDK already active still has to listen
  // for the game being hidden.
  for (const Case& c : {Case{"initialised here", false}, Case{"initialised before", true}}) {
    SCOPED_TRACE(c.name);
    app.reset();
    SetUp();
    engine::SocialSdk& social = services().social();
    if (c.activeBeforehand) {
      social.Initialize();
      app->AdvanceFrames(2);
    }
    AdsManager* manager = MakeManager();
    bool due = false;
    // Due after 1.0 s of game time: 0.5 s pass before the cover, the 5 s under it count for
    // nothing, 0.4 more make 0.9, and the last 0.2 make 1.1.
    Chronos::WaitOnSecond([&] { due = true; }, 1.0f);
    app->AdvanceSeconds(0.5);

    social.CoverGame(true);
    app->AdvanceFrame();
    EXPECT_FALSE(manager->IsGameShown());
    EXPECT_EQ(app->clock().timeScale(), 0.0f);
    const double hiddenAt = app->clock().time();
    app->AdvanceSeconds(5.0);
    // Compared exactly, since a time scale of 0 adds nothing at all to the clock.
    EXPECT_EQ(app->clock().time(), hiddenAt);
    EXPECT_FALSE(due) << "a wait in game time stands still while the game is hidden";

    social.CoverGame(false);
    app->AdvanceFrame();
    EXPECT_TRUE(manager->IsGameShown());
    EXPECT_EQ(app->clock().timeScale(), 1.0f);
    app->AdvanceSeconds(0.4);
    EXPECT_FALSE(due);
    app->AdvanceSeconds(0.2);
    EXPECT_TRUE(due) << "and runs on once it shows";

    app->scene().Destroy(&manager->gameObject());
    app->AdvanceFrame();
    EXPECT_EQ(social.onHideGame.size(), 0u) << "a manager gone listens no more";
    AdsManager::applicationIsQuitting = false;
  }
}
