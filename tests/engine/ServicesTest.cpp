/*
 * Checks four game services (haptics, ads, analytics and the social SDK) and the Services set that
 * owns one of each. The services take frame numbers and time from the headless app's clock, so
 * tests make an app first and step it to let time pass. Requests to the ads and the social SDK are
 * answered at a later Update, which is why tests compare what was heard before and after that
 * call. The ad tests gather notifications as strings in one list, so a single comparison covers
 * both content and order. Haptics and analytics act inside the call and are checked right after
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

// Counts messages of one level whose text contains the fragment. Log::Contains answers only
// whether there is such a message, which is not enough for a test that expects an error exactly
// once.
std::size_t CountLogged(LogLevel level, std::string_view fragment) {
  std::size_t count = 0;
  for (const LogMessage& message : Log::History()) {
    if (message.level == level && message.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

// The log is shared by all tests in the process, so its history is emptied before each test;
// otherwise a message from an earlier test could satisfy a Log::Contains check. Echo is off during
// the test and on again after it.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearHistory();
  }
  void TearDown() override { Log::SetEcho(true); }
};

// ---------------------------------------------------------------------------------------------
class HapticsServiceTest : public QuietLog {};

// The haptics object is not handed the app, yet each record carries the app clock's frame count.
// Advancing a frame before each pulse gives every row its own frame number, so a stale one would
// show.
TEST_F(HapticsServiceTest, EachKindPulsesForItsLength) {
  const auto app = testing_support::MakeApp("haptics");
  HapticsService haptics;
  const std::vector<std::pair<HapticKind, int>> table = {
      {HapticKind::Light, 50}, {HapticKind::Medium, 100}, {HapticKind::Heavy, 250}};
  for (const auto& [kind, pulseMs] : table) {
    app->AdvanceFrame();
    haptics.Pulse(kind);
    // Calling back() on an empty container is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(haptics.pulses().empty());
    EXPECT_EQ(haptics.pulses().back().milliseconds, pulseMs);
    EXPECT_EQ(haptics.pulses().back().frame, app->clock().frameCount());
  }
  // The overload that takes a number uses it as milliseconds directly. With the three kinds above,
  // that makes four pulses.
  haptics.Pulse(30);
  EXPECT_EQ(haptics.pulses().back().milliseconds, 30);
  EXPECT_EQ(haptics.pulseCount(), 4u);
}

// While the service is disabled, both overloads leave the record and the count untouched.
TEST_F(HapticsServiceTest, DisabledOrEmptyPulsesAreNotRecorded) {
  HapticsService haptics;
  haptics.SetEnabled(false);
  haptics.Pulse(HapticKind::Heavy);
  haptics.Pulse(120);
  EXPECT_EQ(haptics.pulseCount(), 0u);
  EXPECT_TRUE(haptics.pulses().empty());
  haptics.SetEnabled(true);
  // The service is enabled again by now, so it is the length of zero that gets this pulse refused.
  // Unlike a disabled pulse, the test expects a warning for it.
  haptics.Pulse(0);
  EXPECT_EQ(haptics.pulseCount(), 0u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "a pulse of 0 ms is ignored"));
  haptics.Pulse(HapticKind::Light);
  EXPECT_EQ(haptics.pulseCount(), 1u);
}

TEST_F(HapticsServiceTest, TheRecordKeepsTheLatestPulses) {
  HapticsService haptics;
  // Pulse lengths run from 1 to 44 past the limit, so each length also tells its place in the
  // sequence. With a limit of 100, for example, 144 pulses would leave lengths 45 to 144 in the
  // record.
  const int total = static_cast<int>(HapticsService::RecordLimit) + 44;
  for (int i = 1; i <= total; ++i) haptics.Pulse(i);
  // The count covers pulses that have already dropped out of the record, so it may exceed the
  // record's size.
  EXPECT_EQ(haptics.pulseCount(), static_cast<std::uint64_t>(total));
  ASSERT_EQ(haptics.pulses().size(), HapticsService::RecordLimit);
  EXPECT_EQ(haptics.pulses().front().milliseconds, 45);
  EXPECT_EQ(haptics.pulses().back().milliseconds, total);
}

// ---------------------------------------------------------------------------------------------
class AdServiceTest : public QuietLog {
 protected:
  // This hides the base SetUp, so it has to call it. The log is cleared before the app is made,
  // which keeps messages from the app's start visible to the test.
  void SetUp() override {
    QuietLog::SetUp();
    app = testing_support::MakeApp("ads");
  }

  // Writes every notification of `ads` into `heard`, in delivery order.
  void Listen(AdService& ads) {
    // The listeners capture the fixture, which outlives the service because each test holds its
    // service as a local variable. Arguments are joined to the event name, so "rewarded:continue"
    // checks the placement as well.
    ads.onAvailabilityChanged.Add([this](bool available) { heard.push_back(available ? "available" : "unavailable"); });
    ads.onOpened.Add([this] { heard.push_back("opened"); });
    ads.onClicked.Add([this](const std::string& placement) { heard.push_back("clicked:" + placement); });
    ads.onStarted.Add([this] { heard.push_back("started"); });
    ads.onEnded.Add([this] { heard.push_back("ended"); });
    ads.onRewarded.Add([this](const std::string& placement) { heard.push_back("rewarded:" + placement); });
    ads.onShowFailed.Add([this](const std::string& reason) { heard.push_back("failed:" + reason); });
    ads.onClosed.Add([this] { heard.push_back("closed"); });
    ads.onInterstitialLoaded.Add([this] { heard.push_back("loaded"); });
    ads.onInterstitialLoadFailed.Add([this](const std::string& reason) { heard.push_back("load failed:" + reason); });
    ads.onInterstitialShowed.Add([this] { heard.push_back("showed"); });
    ads.onInterstitialClosed.Add([this] { heard.push_back("interstitial closed"); });
  }
  // The clock moves before Update, so the service sees the new frame's time. In the other order
  // each timed event would be noticed one frame late.
  void Frame(AdService& ads) {
    app->AdvanceFrame();
    ads.Update();
  }
  // Runs frames for `seconds` of real time after `since`.
  void FramesUntil(AdService& ads, double since, double seconds) {
    while (app->clock().realTime() - since < seconds) Frame(ads);
  }

  std::unique_ptr<HeadlessApp> app;
  // Grows over the whole test. Tests clear it between phases so that each comparison covers one
  // phase only.
  std::vector<std::string> heard;
};

// Follows one rewarded video from start to finish: available, opened, started, ended, rewarded,
// closed. Real time has to drive it, because the time scale is zero while it plays.
TEST_F(AdServiceTest, ReadyVideoPlaysForThreeRealSecondsThenRewardsAndCloses) {
  AdService ads(AdMode::Ready);
  Listen(ads);
  ASSERT_TRUE(ads.Initialize("placeholder-key"));
  EXPECT_TRUE(heard.empty());  // nothing inside the call
  ads.Update();
  EXPECT_EQ(heard, std::vector<std::string>{"available"});
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());

  heard.clear();
  app->clock().SetTimeScale(0);  // the game pauses under the video; the video runs on real time
  ads.ShowRewardedVideo("continue");
  // The clock moves only with frames, so this is still the moment of the show call above.
  const double shownAt = app->clock().realTime();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(ads.isShowing());
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started"}));
  // The helper stops on the first frame at or past 2.95 s. That frame must still fall before 3 s,
  // so the check needs a frame step below 0.05 s.
  FramesUntil(ads, shownAt, 2.95);
  EXPECT_EQ(heard.size(), 2u);
  double closedAt = 0;
  // Added after the listeners from Listen, this one notes the clock time at which the close is
  // delivered.
  ads.onClosed.Add([&] { closedAt = app->clock().realTime(); });
  FramesUntil(ads, shownAt, 3.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "ended", "rewarded:continue", "closed"}));
  // The close belongs to the first frame at or after 3 s, so it may be late by less than one frame
  // step. The 1e-9 allows for rounding in the summed frame times.
  EXPECT_GE(closedAt - shownAt, 3.0 - 1e-9);
  EXPECT_LT(closedAt - shownAt, 3.0 + app->frameStep() + 1e-9);
  EXPECT_FALSE(ads.isShowing());
}

// Some listeners may see the close before the reward, and this mode produces that order. The
// second show uses the mode set during the first video, so its reward comes before its close
// again.
TEST_F(AdServiceTest, CloseFirstModeReportsTheCloseBeforeTheReward) {
  AdService ads(AdMode::ReadyCloseFirst);
  Listen(ads);
  ads.SetVideoSeconds(1);
  ASSERT_TRUE(ads.Initialize("placeholder-key"));
  ads.Update();
  EXPECT_EQ(heard, std::vector<std::string>{"available"});
  heard.clear();
  ads.ShowRewardedVideo("continue");
  // The order belongs to the video: a mode changed while it plays does not reorder it.
  ads.SetMode(AdMode::Ready);
  // The start time is read once, when the call is made. Running 1.1 s leaves a margin of 0.1 s
  // past the one-second video.
  FramesUntil(ads, app->clock().realTime(), 1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "ended", "closed", "rewarded:continue"}));
  heard.clear();
  ads.ShowRewardedVideo("again");
  FramesUntil(ads, app->clock().realTime(), 1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "ended", "rewarded:again", "closed"}));
}

// Closing early gives up the reward: the list ends with "closed" and has neither "ended" nor
// "rewarded".
TEST_F(AdServiceTest, TheViewerCanClickAVideoAndCloseItBeforeItsReward) {
  AdService ads(AdMode::Ready);
  Listen(ads);
  ads.SetVideoSeconds(1);
  ads.Initialize("placeholder-key");
  ads.Update();
  heard.clear();
  EXPECT_FALSE(ads.ClickRewardedVideo()) << "no video on screen";
  EXPECT_FALSE(ads.CloseRewardedVideo()) << "no video on screen";
  ads.ShowRewardedVideo("continue");
  // Lets "opened" and "started" be delivered before the click, so the expected order is fixed.
  ads.Update();
  EXPECT_TRUE(ads.ClickRewardedVideo());
  EXPECT_TRUE(ads.CloseRewardedVideo());
  // The screen is free as soon as the close call returns, with no Update in between, and a second
  // close finds nothing to close.
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(ads.CloseRewardedVideo()) << "closed once";
  // Two seconds is twice the video's length, so a reward timer that outlived the close would add
  // its events here.
  FramesUntil(ads, app->clock().realTime(), 2.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "clicked:continue", "closed"}));
}

// A failed show is still followed by "closed", so a game that paused for the video and resumes on
// the close is not left waiting.
TEST_F(AdServiceTest, NoneModeHasNoVideoAndAShowFailsThenCloses) {
  AdService ads(AdMode::None);
  Listen(ads);
  ASSERT_TRUE(ads.Initialize("placeholder-key"));
  ads.Update();
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo("continue");
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"failed:no video available", "closed"}));
  EXPECT_FALSE(ads.isShowing());
}

// In this mode a video is reported as available and the failure comes only with the show.
// Availability is therefore no promise that a reward will follow.
TEST_F(AdServiceTest, FailModeOffersAVideoThatFailsToShow) {
  AdService ads(AdMode::Fail);
  Listen(ads);
  ASSERT_TRUE(ads.Initialize("placeholder-key"));
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  ads.Update();
  heard.clear();
  ads.ShowRewardedVideo("doubleCoins");
  ads.Update();
  const double after = app->clock().realTime();
  // Four seconds is more than the default three-second video, so a late "ended" or "rewarded"
  // would be caught.
  FramesUntil(ads, after, 4.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed:the video failed to play", "closed"}));
}

// Passing the settings store makes Initialize look up the key itself, while passing a string
// supplies the key directly.
TEST_F(AdServiceTest, TheKeyComesFromTheSettingsAndAnEmptyOneIsRefused) {
  AdService ads;
  Listen(ads);
  EXPECT_FALSE(ads.Initialize(app->store()));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "AdService: no app key; set \"ads.appKey\""));
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  // A show before a successful Initialize is not dropped silently: the next Update reports the
  // reason and then the close.
  ads.ShowRewardedVideo("continue");
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"failed:not initialized", "closed"}));

  app->store().SetString(AdService::AppKeySetting, "key-from-config");
  EXPECT_TRUE(ads.Initialize(app->store()));
  EXPECT_EQ(ads.appKey(), "key-from-config");
  // Initializing again succeeds but changes nothing, so the first accepted key stays in use.
  EXPECT_TRUE(ads.Initialize("another"));
  EXPECT_EQ(ads.appKey(), "key-from-config");
}

// Only a change between available and unavailable is reported. None to Fail gives "available",
// Fail to Ready gives nothing because both offer a video, and Ready to None gives "unavailable".
// All of these wait for the single Update below.
TEST_F(AdServiceTest, ChangingTheModeReportsTheChangeOfAvailability) {
  AdService ads(AdMode::Ready);
  Listen(ads);
  ads.SetMode(AdMode::None);  // not initialised: nothing is available either way
  ads.Initialize("placeholder-key");
  ads.SetMode(AdMode::Fail);
  ads.SetMode(AdMode::Ready);
  ads.SetMode(AdMode::None);
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"available", "unavailable"}));
  // Each mode's name must lead back to the same mode.
  for (const AdMode mode : {AdMode::Ready, AdMode::ReadyCloseFirst, AdMode::None, AdMode::Fail}) {
    EXPECT_EQ(AdModeFromName(AdModeName(mode)), mode) << AdModeName(mode);
  }
  EXPECT_EQ(AdModeName(AdMode::ReadyCloseFirst), "ready-close-first");
  // Names are matched with their case, and an unknown name gives nullopt instead of a default
  // mode.
  EXPECT_EQ(AdModeFromName("Ready"), std::nullopt);
  EXPECT_EQ(AdModeName(AdMode::None), "none");
}

// The order of adding counts within one event; between events the order of the events decides.
// "music" is added before "analytics" but listens for the close, which follows the reward, so it
// is heard last.
TEST_F(AdServiceTest, ListenersHearInTheOrderTheyWereAdded) {
  AdService ads;
  std::vector<std::string> order;
  ads.onRewarded.Add([&](const std::string&) { order.push_back("hud"); });
  ads.onRewarded.Add([&](const std::string&) { order.push_back("wallet"); });
  ads.onClosed.Add([&] { order.push_back("music"); });
  ads.onRewarded.Add([&](const std::string&) { order.push_back("analytics"); });
  ads.SetVideoSeconds(0.5);
  ads.Initialize("placeholder-key");
  ads.ShowRewardedVideo("continue");
  FramesUntil(ads, app->clock().realTime(), 0.6);
  EXPECT_EQ(order, (std::vector<std::string>{"hud", "wallet", "analytics", "music"}));
}

// The refused second show reports a failure without a "closed". A close at this point would be
// taken for the end of the first video, which is still playing.
TEST_F(AdServiceTest, AShowWhileOneIsOnScreenFailsAloneAndTheFirstStillRewards) {
  AdService ads;
  Listen(ads);
  ads.SetVideoSeconds(1);
  ads.Initialize("placeholder-key");
  ads.Update();
  heard.clear();
  ads.ShowRewardedVideo("first");
  ads.ShowRewardedVideo("second");
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "failed:an ad is already showing"}));
  FramesUntil(ads, app->clock().realTime(), 1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "failed:an ad is already showing", "ended",
                                             "rewarded:first", "closed"}));
}

// With a length of zero, one Update delivers everything from "opened" to "closed". The show
// requested by the close listener has to wait for the next Update, so one call cannot run on and
// on.
TEST_F(AdServiceTest, AShowAskedForByAListenerIsHeardOnTheNextUpdate) {
  AdService ads;
  Listen(ads);
  ads.SetVideoSeconds(0);
  ads.Initialize("placeholder-key");
  ads.Update();
  heard.clear();
  // The listener asks for another video just once; without this flag every close would start a new
  // one.
  bool again = true;
  ads.onClosed.Add([&] {
    if (again) ads.ShowRewardedVideo("again");
    again = false;
  });
  ads.ShowRewardedVideo("once");
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "started", "ended", "rewarded:once", "closed"}));
  ads.Update();
  // Each video gives five notifications, so two give ten. The second video fills indexes 5 to 9,
  // which puts its reward at 8.
  EXPECT_EQ(heard.size(), 10u);
  EXPECT_EQ(heard[8], "rewarded:again");
}

// A load is finished by an Update, not by the load call, and showing uses it up. The last line
// shows that another load is needed before the next show.
TEST_F(AdServiceTest, InterstitialLoadsShowsAndClosesOnce) {
  AdService ads;
  Listen(ads);
  ads.Initialize("placeholder-key");
  ads.Update();
  heard.clear();
  EXPECT_FALSE(ads.ShowInterstitial());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no interstitial is loaded"));
  ads.LoadInterstitial();
  EXPECT_FALSE(ads.IsInterstitialReady());
  ads.Update();
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_TRUE(ads.ShowInterstitial());
  EXPECT_FALSE(ads.IsInterstitialReady());
  const double shownAt = app->clock().realTime();
  ads.Update();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "showed"}));
  // Without SetVideoSeconds the interstitial stays up for about three seconds: still open at 2.95
  // s, closed by 3.1 s.
  FramesUntil(ads, shownAt, 2.95);
  EXPECT_EQ(heard.size(), 2u);
  FramesUntil(ads, shownAt, 3.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "showed", "interstitial closed"}));
  EXPECT_FALSE(ads.ShowInterstitial());
}

TEST_F(AdServiceTest, InterstitialsFailToLoadWithoutAReadyNetwork) {
  const std::vector<std::pair<AdMode, std::string>> table = {{AdMode::None, "load failed:no fill"},
                                                             {AdMode::Fail, "load failed:the load failed"}};
  for (const auto& [mode, expected] : table) {
    heard.clear();
    AdService ads(mode);
    Listen(ads);
    ads.Initialize("placeholder-key");
    ads.Update();
    // Fail mode has just reported "available". It is dropped here so that both rows can be
    // compared with the load result alone.
    heard.clear();
    ads.LoadInterstitial();
    ads.Update();
    EXPECT_EQ(heard, std::vector<std::string>{expected});
    EXPECT_FALSE(ads.IsInterstitialReady());
  }
}

// Changes a listener list from inside its own notification, including a nested one.
TEST_F(AdServiceTest, ListenersMayComeAndGoDuringANotification) {
  ListenerList<int> list;
  std::vector<std::string> calls;
  // Both ids exist before the listeners because the first lambda refers to them. They get their
  // values when Add returns, before any notification runs.
  ListenerId second = 0;
  ListenerId first = 0;
  first = list.Add([&](const int& value) {
    calls.push_back("first " + std::to_string(value));
    // The next lines still use this lambda's captures, so a removed listener has to stay alive
    // until it returns.
    list.Remove(first);   // itself, while it runs
    list.Remove(second);  // one not yet called in this notification
    list.Add([&](const int& later) { calls.push_back("added " + std::to_string(later)); });
  });
  second = list.Add([&](const int&) { calls.push_back("second"); });
  list.Add([&](const int& value) {
    calls.push_back("third " + std::to_string(value));
    if (value == 1) list.Notify(2);  // nested
  });
  list.Notify(1);
  // In Notify(1) the second listener is skipped because it was removed before its turn. The third
  // one starts Notify(2), which reaches itself and the newly added listener. Back in Notify(1) the
  // new listener is not called, since it joined after that notification began.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "third 2", "added 2"}));
  EXPECT_EQ(list.size(), 2u);
  calls.clear();
  list.Notify(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"third 3", "added 3"}));
  // The first listener already removed itself, so its id no longer matches anything.
  EXPECT_FALSE(list.Remove(first));
}

// ---------------------------------------------------------------------------------------------
class AnalyticsServiceTest : public QuietLog {};

// Opens the file anew on each call and gives lines without their line ends. A file that cannot be
// opened gives an empty list, which the size checks catch.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file is read while the service is still alive, so a line held back in a buffer until
// destruction would fail the test.
TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineOnDiskWhenTheCallReturns) {
  const auto app = testing_support::MakeApp("analytics");
  AnalyticsService analytics(app->config().dataDir);
  // Frame lengths of 0.5 and 0.25 have exact binary values, so the times 0.5 and 0.75 can be
  // compared as text without rounding.
  app->RunFrame(0.5);
  analytics.LogEvent("level_complete", {{"level", "12"}, {"moves", "31"}});
  std::vector<std::string> lines = ReadLines(app->config().dataDir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"name":"level_complete","params":[["level","12"],["moves","31"]],"time":0.5})");

  app->RunFrame(0.25);
  analytics.LogEvent("shop_open");
  // The parameters hold quotes, a repeated key and a non-ASCII letter. They are stored as an array
  // of pairs because a JSON object would not keep both "coins" entries or promise their order.
  analytics.LogEvent("skin_bought", {{"skin", "neon \"glow\""}, {"coins", "250"}, {"coins", "again"}, {"a", "é"}});
  lines = ReadLines(analytics.file());
  ASSERT_EQ(lines.size(), 3u);
  const nlohmann::json shop = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(shop["name"], "shop_open");
  EXPECT_EQ(shop["params"], nlohmann::json::array());
  EXPECT_EQ(shop["time"], 0.75);
  const nlohmann::json skin = nlohmann::json::parse(lines[2]);
  const nlohmann::json expected = nlohmann::json::array({nlohmann::json::array({"skin", "neon \"glow\""}),
                                                         nlohmann::json::array({"coins", "250"}),
                                                         nlohmann::json::array({"coins", "again"}),
                                                         nlohmann::json::array({"a", "é"})});
  EXPECT_EQ(skin["params"], expected);
  // Compares the raw line as well, since parsing would hide differences in escaping: quotes are
  // escaped, while "é" stays as UTF-8.
  EXPECT_EQ(lines[2], R"({"name":"skin_bought","params":[["skin","neon \"glow\""],["coins","250"],["coins","again"],)"
                      R"(["a","é"]],"time":0.75})");
  EXPECT_EQ(analytics.writtenCount(), 3u);
}

TEST_F(AnalyticsServiceTest, AnUnwritableFolderLogsOneErrorAndNeverThrows) {
  const auto folder = testing_support::FreshFolder("analytics-unwritable");
  // A file where the folder should be: no user, root included, can write below it.
  std::ofstream(folder / "blocked") << "not a folder";
  AnalyticsService analytics(folder / "blocked" / "data");
  EXPECT_NO_THROW(analytics.LogEvent("first", {{"k", "v"}}));
  EXPECT_NO_THROW(analytics.LogEvent("second"));
  EXPECT_NO_THROW(analytics.LogEvent("third"));
  // Three events fail but one error is logged, so a full or missing disk does not flood the log.
  // None of them counts as written.
  EXPECT_EQ(CountLogged(LogLevel::Error, "AnalyticsService: cannot write"), 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, (folder / "blocked" / "data" / "analytics.jsonl").string()));
  EXPECT_EQ(analytics.writtenCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
class SocialSdkTest : public QuietLog {};

// Activation waits for the frame number to change, so an Update in the frame of Initialize does
// nothing yet. Initializing again later does not report it a second time.
TEST_F(SocialSdkTest, ActivationIsReportedOnTheNextFrameNotTheSameOne) {
  const auto app = testing_support::MakeApp("social");
  SocialSdk social;
  int activations = 0;
  social.onActivated.Add([&] { ++activations; });
  app->AdvanceFrame();
  social.Initialize();
  social.Update();  // the same frame
  EXPECT_FALSE(social.isActivated());
  EXPECT_EQ(activations, 0);
  app->AdvanceFrame();
  social.Update();
  EXPECT_TRUE(social.isActivated());
  EXPECT_EQ(activations, 1);
  social.Initialize();
  app->AdvanceFrame();
  social.Update();
  EXPECT_EQ(activations, 1);
}

TEST_F(SocialSdkTest, ThePlatformsScreenCoveringTheGameIsToldAtTheNextUpdate) {
  const auto app = testing_support::MakeApp("social-cover");
  SocialSdk social;
  std::vector<bool> told;
  social.onHideGame.Add([&](bool isGameShown) { told.push_back(isGameShown); });
  // The flag turns around on its way: covering with true tells listeners false, because they are
  // told whether the game is shown.
  social.CoverGame(true);
  EXPECT_TRUE(social.isGameCovered());
  EXPECT_TRUE(told.empty()) << "nothing inside the call";
  social.Update();
  EXPECT_EQ(told, std::vector<bool>{false});
  social.CoverGame(true);  // covered already
  social.Update();
  EXPECT_EQ(told, std::vector<bool>{false});
  // Gone and back within one frame: both changes are told, in order.
  social.CoverGame(false);
  // These three calls queue shown, hidden and shown. Reporting only the final state would lose the
  // middle one; the expected list is the earlier false followed by true, false, true.
  social.CoverGame(true);
  social.CoverGame(false);
  EXPECT_FALSE(social.isGameCovered());
  social.Update();
  EXPECT_EQ(told, (std::vector<bool>{false, true, false, true}));
  social.Update();
  EXPECT_EQ(told.size(), 4u);
}

// Reports are recorded in the call itself, with no Update needed. The first falls in frame 1, and
// three more frames put the second in frame 4.
TEST_F(SocialSdkTest, HideAndShowReportsAreRecordedInOrder) {
  const auto app = testing_support::MakeApp("social-visibility");
  SocialSdk social;
  app->AdvanceFrame();
  social.ReportHidden();
  app->AdvanceFrames(3);
  social.ReportShown();
  ASSERT_EQ(social.visibilityReports().size(), 2u);
  EXPECT_FALSE(social.visibilityReports()[0].shown);
  EXPECT_EQ(social.visibilityReports()[0].frame, 1u);
  EXPECT_TRUE(social.visibilityReports()[1].shown);
  EXPECT_EQ(social.visibilityReports()[1].frame, 4u);
}

// ---------------------------------------------------------------------------------------------
class ServicesTest : public QuietLog {};

// Main() gives access to the current instance of each service. It must point into the set while
// the set lives and be null afterwards, or callers would keep a dangling pointer.
TEST_F(ServicesTest, TheSetIsEveryServicesMainWhileItLivesAndUpdatesThem) {
  const auto app = testing_support::MakeApp("services");
  {
    Services services(app->config().dataDir, AdMode::None);
    EXPECT_EQ(HapticsService::Main(), &services.haptics());
    EXPECT_EQ(AdService::Main(), &services.ads());
    EXPECT_EQ(AnalyticsService::Main(), &services.analytics());
    EXPECT_EQ(SocialSdk::Main(), &services.social());
    EXPECT_EQ(services.ads().mode(), AdMode::None);
    EXPECT_EQ(services.analytics().file(), app->config().dataDir / "analytics.jsonl");

    bool failed = false;
    services.ads().onShowFailed.Add([&](const std::string&) { failed = true; });
    services.ads().ShowRewardedVideo("continue");
    services.social().Initialize();
    // Social activation needs a later frame than its Initialize call. The ad failure needs just
    // the Update, so this one step lets a single Services::Update show that it reaches both.
    app->AdvanceFrame();
    services.Update();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(services.social().isActivated());
  }
  EXPECT_EQ(HapticsService::Main(), nullptr);
  EXPECT_EQ(AdService::Main(), nullptr);
  EXPECT_EQ(AnalyticsService::Main(), nullptr);
  EXPECT_EQ(SocialSdk::Main(), nullptr);
}

}  // namespace
