// What the program hands the built-in player: --level fixes the map of every load, a bad
// --level is refused with the reason, and a run that cannot go on names the screen and what
// it waited for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "game/launch/LevelFlag.h"
#include "game/ui/UIMenu.h"
#include "tests/game/AutoPlayTestSupport.h"

namespace {

using game_test::AutoPlayFixture;

class AutoPlayLaunch : public AutoPlayFixture {
 protected:
  bool UntilMenu() {
    return app->AdvanceUntil(
        [] { return ui() && ui()->FirstSwitchDone() && ui()->currState == UISTATE::MENU && !ui()->RaycastShown(); },
        20);
  }
};

TEST_F(AutoPlayLaunch, LevelBuildsEveryBoardFromThatMap) {
  ASSERT_EQ(ApplyLevelFlag(*app, 3), "");
  ASSERT_TRUE(Play(Options(AutoplayMode::CAMPAIGN, 3))) << failure;
  ASSERT_EQ(boards.size(), 3u);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    EXPECT_EQ(boards[i]["map"], 3) << "board " << i + 1;
    // The level still counts up from the forced one.
    EXPECT_EQ(boards[i]["level"], 3 + static_cast<int>(i)) << "board " << i + 1;
    EXPECT_EQ(boards[i]["least"], boards[0]["least"]);
  }
}

TEST_F(AutoPlayLaunch, ABadLevelIsRefusedWithTheReason) {
  EXPECT_NE(ApplyLevelFlag(*app, 41).find("--level: there is no map 41; maps run from 1 to 40"),
            std::string::npos);
  EXPECT_FALSE(gm()->isTesting);

  // Assets without that map file: the flag names the file it looked for.
  const std::filesystem::path bare = testing_support::FreshFolder("autoplay-bare-assets");
  engine::AppConfig config;
  config.dataDir = bare / "data";
  config.assetRoot = bare;
  engine::HeadlessApp empty(config);
  const std::string why = ApplyLevelFlag(empty, 5);
  EXPECT_NE(why.find("--level: map 5 is not in the assets"), std::string::npos) << why;
  EXPECT_NE(why.find("Data/Map/default/5.txt is missing"), std::string::npos) << why;

  // The map is there but no game manager is: nothing to hand it to.
  std::filesystem::create_directories(bare / "Data" / "Map" / "default");
  std::ofstream(bare / "Data" / "Map" / "default" / "5.txt") << "{}";
  EXPECT_NE(ApplyLevelFlag(empty, 5).find("the start scene has no game manager"), std::string::npos);
}

TEST_F(AutoPlayLaunch, AStuckRunNamesTheScreenAndWhatItWaitedFor) {
  struct Case {
    const char* name;
    std::function<void()> block;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"play switched off", [] { ui()->GetUIMenu()->play->interactable = false; }, "/Play is not interactable"},
      {"input blocker left up", [] { ui()->RaycastTarget(true); }, "Raycast(Clone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ASSERT_TRUE(UntilMenu());
    c.block();
    AutoplayOptions options = Options(AutoplayMode::CAMPAIGN, 1);
    options.stuckSeconds = 5;
    EXPECT_FALSE(Play(options));
    EXPECT_NE(failure.find("stuck on screen MENU for 5 s, waiting for the menu's Play button"), std::string::npos)
        << failure;
    EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
    EXPECT_FALSE(summary["ok"]);
    EXPECT_EQ(summary["error"], failure);
    EXPECT_EQ(summary["boards"], 0);
  }
}

// A front-end may end the run before the player is done (its window closed): the summary says
// the run was cut short, and what the player was waiting for.
TEST_F(AutoPlayLaunch, ARunStoppedBeforeItIsOverFailsItsSummary) {
  std::ostringstream out;
  AutoplayReport report(out);
  AutoPlayer player(*app, Options(AutoplayMode::CAMPAIGN, 1), report);
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(player.Step());
    app->AdvanceFrame();
  }
  EXPECT_EQ(player.Finish(), 1);
  EXPECT_NE(player.failure().find("the run was stopped before it was over, waiting for the start-up loading"),
            std::string::npos)
      << player.failure();
  const nlohmann::json line = nlohmann::json::parse(out.str());
  EXPECT_EQ(line["ok"], false);
  EXPECT_EQ(line["error"], player.failure());
  EXPECT_FALSE(player.Step());
}

}  // namespace
