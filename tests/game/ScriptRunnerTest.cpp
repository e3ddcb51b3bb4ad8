// Scripts played on the fixture game: expectations that hold and those that fail, naming the
// line, the expected and the actual value; taps on covered, hidden and missing objects; plugs
// dragged by number; canvas points placed by the canvas's own scaling; keys, ad answers,
// dumps, and a run that stops when the game quits.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Display.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"
#include "game/inspect/StateDump.h"
#include "game/script/ScriptParser.h"
#include "game/script/ScriptRunner.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr const char* kMenuUp = "wait-for Canvas/Menu(Clone)/Panel/Play\n";

class ScriptRun : public game_test::GameFixture {
 protected:
  // Parses and plays `text`; true when every line held.
  bool Play(const std::string& text) {
    std::string error;
    std::optional<Script> parsed = ScriptParser::Parse(text, "case.script", &error);
    EXPECT_TRUE(parsed) << error;
    if (!parsed) return false;
    script_ = std::move(*parsed);
    runner_ = std::make_unique<ScriptRunner>(*app, script_);
    const bool ok = app->Drive(*runner_) == 0;
    failure = runner_->failure();
    return ok;
  }
  int Expectations() const {
    int count = 0;
    for (const ScriptCommand& command : script_.commands) {
      count += command.op == ScriptOp::Expect || command.op == ScriptOp::ExpectText || command.op == ScriptOp::ExpectState;
    }
    return count;
  }
  static UISTATE Screen() { return UIManager::Instance()->currState; }

  std::string failure;
  std::unique_ptr<ScriptRunner> runner_;

 private:
  Script script_;
};

TEST_F(ScriptRun, ExpectationsThatHoldPassTheRun) {
  ASSERT_TRUE(Play(std::string(kMenuUp) +
                   "expect Canvas/Menu(Clone)/Panel/Play active true\n"
                   "expect Canvas/Menu(Clone)/Panel/Play interactable true\n"
                   "expect Canvas/Result(Clone) active false\n"
                   "expect Canvas/Menu(Clone)/Panel/Coin text 100\n"
                   "expect-text Canvas/Menu(Clone)/Panel/Level Level 1\n"
                   "expect GameManager GameManager.Money 100\n"
                   "expect Managers/GameManager GameManager.isTimeTrial false\n"
                   "expect GameManager GameManager.skinUsed [0, 0, 0]\n"
                   "expect UIManager UIManager.currState MENU\n"
                   "expect UIManager UIManager.currState \"MENU\"\n"
                   "expect-state /ui/currState MENU\n"
                   "expect-state /board/sockets/0/color BLUE\n"
                   "expect-state /store/skinBought/0/0 true\n"))
      << failure;
  EXPECT_EQ(runner_->expectationsHeld(), Expectations());
  EXPECT_EQ(runner_->linesRun(), Expectations() + 1);
}

TEST_F(ScriptRun, AnExpectationThatFailsNamesTheLineTheExpectedAndTheActualAndStopsTheRun) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"expect GameManager GameManager.Money 150", "expected GameManager GameManager.Money to be '150', it is 100"},
      {"expect-text Canvas/Menu(Clone)/Panel/Coin 99", "expected Canvas/Menu(Clone)/Panel/Coin text to be '99', it is '100'"},
      {"expect Canvas/Menu(Clone)/Panel/Play active false", "Panel/Play active to be 'false', it is true"},
      {"expect UIManager UIManager.currState LEAVE", "UIManager.currState to be 'LEAVE', it is 'MENU'"},
      {"expect-state /ui/currState SHOP", "expected the state's /ui/currState to be 'SHOP', it is 'MENU'"},
      {"expect-state /store/skinUsed [0, 1, 0]", "/store/skinUsed to be '[0, 1, 0]', it is [0,0,0]"},
      {"expect-state /ui/nothing 1", "the state dump has nothing at /ui/nothing"},
      {"expect-state /board/plugs/99/color BLUE", "the state dump has nothing at /board/plugs/99/color"},
      {"expect GameManager GameManager.Mony 1", "GameManager has no field 'Mony' (its fields: isCreative"},
      {"expect GameManager GameManager.Mony 1", "its properties: BGM, BestBoard"},
      {"expect Canvas/Menu(Clone)/Panel/Play Toggle.isOn true", "Canvas/Menu(Clone)/Panel/Play has no Toggle (its components: "},
      {"expect Canvas/Menu(Clone)/Panel/Play text Go", "Canvas/Menu(Clone)/Panel/Play has no label"},
      {"expect Canvas/Menu(Clone)/Panel/Coin interactable true", "Panel/Coin has no button, toggle or slider"},
      {"expect Canvas Nope.x 1", "there is no component type 'Nope'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The line after the failing one would open the leave question.
    EXPECT_FALSE(Play(std::string(kMenuUp) + c.line + "\nkey Escape\n"));
    EXPECT_EQ(failure.rfind("case.script:2: ", 0), 0u) << failure;
    EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    EXPECT_EQ(runner_->linesRun(), 1);
    app->AdvanceFrames(3);
    EXPECT_EQ(Screen(), UISTATE::MENU);
  }
}

TEST_F(ScriptRun, ACoveredButtonIsNotTappedAndTheLineSaysWhatCoversIt) {
  // The shop button raises the input blocker for the switch; Play is under it at once.
  EXPECT_FALSE(Play(std::string(kMenuUp) +
                    "tap-object Canvas/Menu(Clone)/Panel/Shop\n"
                    "tap-object Canvas/Menu(Clone)/Panel/Play\n"));
  EXPECT_EQ(failure.rfind("case.script:3: Canvas/Menu(Clone)/Panel/Play is covered at (", 0), 0u) << failure;
  EXPECT_NE(failure.find(") by Canvas/Raycast(Clone)"), std::string::npos) << failure;
  app->AdvanceSeconds(1);
  EXPECT_EQ(Screen(), UISTATE::SHOP);
  EXPECT_FALSE(GameManager::Instance()->IsGameplay());

  // A plug on the board behind the menu is covered by the menu for a tap through the camera.
  Restart();
  const LevelController* board = nullptr;
  ASSERT_TRUE(app->AdvanceUntil(
      [&] {
        board = GameManager::Instance() ? GameManager::Instance()->GetLevelController() : nullptr;
        return UIManager::Instance() && UIManager::Instance()->FirstSwitchDone() && board;
      },
      20));
  const std::string plug = board->plugs.at(0)->gameObject().path();
  EXPECT_FALSE(Play(std::string(kMenuUp) + "tap-object \"" + plug + "\"\n"));
  EXPECT_NE(failure.find("case.script:2: " + plug + " is covered at ("), std::string::npos) << failure;
  EXPECT_NE(failure.find(") by Canvas/Menu(Clone)"), std::string::npos) << failure;
}

TEST_F(ScriptRun, AMissingOrHiddenObjectFailsItsLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"tap-object Canvas/Menu(Clone)/Panel/Start",
       "there is no object Canvas/Menu(Clone)/Panel/Start; Canvas/Menu(Clone)/Panel holds "},
      {"expect Canvas/Nothing/Here active true", "there is no object Canvas/Nothing/Here; Canvas holds Menu(Clone), "},
      {"expect Nowhere/Here active true", "there is no object Nowhere/Here; the scene's roots are "},
      {"tap-object Canvas/Shop(Clone)/BackHome", "Canvas/Shop(Clone)/BackHome is hidden"},
      {"tap-object Play#2", "there is no Play#2: 1 object's path ends with Play"},
      {"tap-object Label", "Label names "},
      {"wait-for Canvas/Result(Clone)/Panel/Next 0.5",
       "waited 0.5 s for Canvas/Result(Clone)/Panel/Next to take a tap: Canvas/Result(Clone)/Panel/Next is hidden"},
      {"wait-for Canvas/Result(Clone)/Panel/Missing 0.25",
       "waited 0.25 s for Canvas/Result(Clone)/Panel/Missing to take a tap: there is no object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(Play(std::string(kMenuUp) + c.line + "\n"));
    EXPECT_EQ(failure.rfind("case.script:2: ", 0), 0u) << failure;
    EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    EXPECT_EQ(Screen(), UISTATE::MENU);
  }
  // The hint lists the object that was meant.
  EXPECT_FALSE(Play(std::string(kMenuUp) + "tap-object Canvas/Menu(Clone)/Panel/Start\n"));
  EXPECT_NE(failure.find("Play"), std::string::npos) << failure;
}

TEST_F(ScriptRun, WaitForWaitsUntilTheObjectTakesATap) {
  // Straight after the tap the switch to the shop is still under way.
  ASSERT_TRUE(Play(std::string(kMenuUp) +
                   "tap-object Canvas/Menu(Clone)/Panel/Shop\n"
                   "wait-for Canvas/Shop(Clone)/BackHome 2\n"
                   "expect UIManager UIManager.currState SHOP\n"
                   "tap-object Canvas/Shop(Clone)/BackHome\n"
                   "wait-for Canvas/Menu(Clone)/Panel/Play 2\n"))
      << failure;
  EXPECT_EQ(Screen(), UISTATE::MENU);
}

TEST_F(ScriptRun, PlugsAreDraggedByNumberOntoSocketsByNumber) {
  // The fixture's first board: blue plugs in sockets 2 and 4, orange ones in 1 and 5; blue
  // sockets are 1 and 5, orange ones 2 and 4, and 3 and 6 are free.
  ASSERT_TRUE(Play(std::string(kMenuUp) +
                   "tap-object Canvas/Menu(Clone)/Panel/Play\n"
                   "wait-for Canvas/Gameplay(Clone)/Panel/Retry\n"
                   "wait 1.5\n"
                   "expect-state /board/plugs/0/socket 2\n"
                   "drag-plug 1 3\n"
                   "wait 1\n"
                   "expect-state /board/plugs/0/socket 3\n"
                   "drag-plug 3 socket 2\n"
                   "wait 1\n"
                   "drag-plug 1 1\n"
                   "wait 1\n"
                   "drag-plug 2 6\n"
                   "wait 1\n"
                   "drag-plug 4 4\n"
                   "wait 1\n"
                   "expect-state /board/solved false\n"
                   "drag-plug 2 5\n"
                   "wait 1\n"
                   "expect-state /board/solved true\n"
                   "expect GameManager GameManager.TotalMoves 6\n"))
      << failure;

  const LevelController* board = GameManager::Instance()->GetLevelController();
  ASSERT_NE(board, nullptr);
  const std::string plugs = std::to_string(board->plugs.size());
  const std::string sockets = std::to_string(board->holders.size());
  const std::string beyondPlugs = std::to_string(board->plugs.size() + 1);
  const std::string beyondSockets = std::to_string(board->holders.size() + 1);
  EXPECT_FALSE(Play("drag-plug " + beyondPlugs + " 1\n"));
  EXPECT_EQ(failure, "case.script:1: the board has " + plugs + " plugs; there is no plug " + beyondPlugs);
  EXPECT_FALSE(Play("drag-plug 1 " + beyondSockets + "\n"));
  EXPECT_EQ(failure, "case.script:1: the board has " + sockets + " sockets; there is no socket " + beyondSockets);
}

TEST_F(ScriptRun, CanvasPointsLandWhereTheCanvasShowsThatPointOfTheLayout) {
  ASSERT_TRUE(Play(kMenuUp)) << failure;
  // On the reference screen, canvas units are pixels: the Play button's centre in both.
  const engine::GameObject* play = Find("Canvas/Menu(Clone)/Panel/Play");
  ASSERT_NE(play, nullptr);
  const engine::Rect rect = engine::RectTransform::ScreenRectOf(*play);
  const std::string centre = std::to_string(rect.x + rect.width / 2) + " " + std::to_string(rect.y + rect.height / 2);

  // A screen of half the size: the same canvas point is the same button, at half the pixels.
  app->display().SetSize(540, 960);
  ASSERT_GT(rect.x + rect.width / 2, 540 / 2) << "the check needs a button right of the half-size screen's centre";
  ASSERT_TRUE(Play("tap " + centre + "\nwait 1\n")) << failure;
  EXPECT_EQ(Screen(), UISTATE::INGAME);
}

TEST_F(ScriptRun, OnATallerScreenCanvasPointsCountFromTheTopLeftOfTheGrownCanvas) {
  ASSERT_TRUE(Play(kMenuUp)) << failure;
  // A 9:21 phone: the canvas fills it at half a pixel per unit and grows downwards, to 2520
  // units. A button low on it, laid out from its top-left, takes a tap at its own canvas point.
  engine::GameObject* canvas = Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  canvas->GetComponent<engine::Canvas>()->fillScreen = true;
  app->display().SetSize(540, 1260);
  engine::GameObject* probe = app->scene().CreateObject("Probe", &canvas->transform());
  auto* rect = probe->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->sizeDelta = {200, 200};
  rect->anchoredPosition = {800, 2300};
  probe->AddComponent<engine::Image>()->raycastTarget = true;
  int clicks = 0;
  probe->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  ASSERT_TRUE(Play("tap 800 2300\n")) << failure;
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRun, PressMoveAndReleaseAreSeparateSteps) {
  ASSERT_TRUE(Play(kMenuUp)) << failure;
  const engine::Rect rect = engine::RectTransform::ScreenRectOf(*Find("Canvas/Menu(Clone)/Panel/Setting"));
  const std::string on = std::to_string(rect.x + rect.width / 2) + " " + std::to_string(rect.y + rect.height / 2);
  // Released off the button: no click.
  ASSERT_TRUE(Play("press " + on + "\nexpect UIManager UIManager.currState MENU\nmove 5 5\nrelease 5 5\nwait 0.5\n"))
      << failure;
  EXPECT_EQ(Screen(), UISTATE::MENU);
  // Pressed, held for a while and released on it: the settings open.
  ASSERT_TRUE(Play("press " + on + "\nframes 10\nrelease " + on + "\nwait 0.5\n")) << failure;
  EXPECT_EQ(Screen(), UISTATE::SETTINGS);
}

TEST_F(ScriptRun, KeysAndAdAnswersReachTheGame) {
  ASSERT_TRUE(Play(std::string(kMenuUp) + "key Escape\nwait 0.2\nexpect UIManager UIManager.currState LEAVE\n"))
      << failure;
  EXPECT_EQ(Screen(), UISTATE::LEAVE);
  // Each answer holds from its line on, until the next one.
  for (const engine::AdMode mode : {engine::AdMode::None, engine::AdMode::Fail, engine::AdMode::Ready}) {
    const std::string name(engine::AdModeName(mode));
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play("ads " + name + "\nframes 2\n")) << failure;
    EXPECT_EQ(app->services().ads().mode(), mode);
  }
  // The social platform's screen: game time stands still from the line on, until it goes.
  ASSERT_TRUE(Play("social hide\n")) << failure;
  EXPECT_EQ(app->clock().timeScale(), 0.0f);
  const double hiddenAt = app->clock().time();
  ASSERT_TRUE(Play("wait 1\nsocial show\n")) << failure;
  EXPECT_EQ(app->clock().time(), hiddenAt);
  EXPECT_EQ(app->clock().timeScale(), 1.0f);
}

TEST_F(ScriptRun, WaitsAndFramesRunTheClock) {
  ASSERT_TRUE(Play("frames 30\n")) << failure;
  const std::uint64_t before = app->clock().frameCount();
  const double started = app->clock().realTime();
  ASSERT_TRUE(Play("frames 12\n")) << failure;
  EXPECT_EQ(app->clock().frameCount(), before + 12);
  ASSERT_TRUE(Play("wait 0.5\nwait 0\n")) << failure;
  EXPECT_GE(app->clock().realTime() - started, 0.5 + 12 * app->frameStep() - 1e-9);
  EXPECT_LT(app->clock().realTime() - started, 0.5 + 14 * app->frameStep());
}

TEST_F(ScriptRun, DumpWritesTheStateAtThatMoment) {
  const std::filesystem::path file = dataDir() / "dumps" / "menu.json";
  ASSERT_TRUE(Play(std::string(kMenuUp) + "dump " + file.string() + "\n")) << failure;
  std::ifstream in(file);
  ASSERT_TRUE(in);
  EXPECT_EQ(nlohmann::json::parse(in), DumpGameState(*app));

  // A dump that cannot be written fails its line and names the file.
  std::ofstream(dataDir() / "in-the-way") << "a file, not a folder";
  const std::filesystem::path blocked = dataDir() / "in-the-way" / "state.json";
  EXPECT_FALSE(Play("dump " + blocked.string() + "\n"));
  EXPECT_EQ(failure.rfind("case.script:1: ", 0), 0u) << failure;
  EXPECT_NE(failure.find(blocked.string()), std::string::npos) << failure;
}

TEST_F(ScriptRun, LinesLeftAfterTheGameQuitFail) {
  EXPECT_FALSE(Play(std::string(kMenuUp) +
                    "key Escape\n"
                    "wait-for Canvas/Leave(Clone)/Panel/Confirm\n"
                    "tap-object Canvas/Leave(Clone)/Panel/Confirm\n"
                    "wait 1\n"));
  EXPECT_EQ(failure, "case.script:5: the game quit at line 4, so this line and those after it cannot run");
  EXPECT_TRUE(app->hasQuit());
}

// The headless game draws nothing: a screenshot line says so rather than passing unseen.
TEST_F(ScriptRun, AScreenshotWhereNothingIsDrawnFailsItsLine) {
  const std::filesystem::path file = dataDir() / "menu.png";
  EXPECT_FALSE(Play(std::string(kMenuUp) + "screenshot " + file.string() + "\n"));
  EXPECT_EQ(failure.rfind("case.script:2: no drawn frame to write to " + file.string(), 0), 0u) << failure;
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A front-end may end the run before the script does (its window closed): the run fails,
// naming the line it was on.
TEST_F(ScriptRun, ARunStoppedBeforeItsLastLineFailsAtTheLineItWasOn) {
  std::string error;
  const std::optional<Script> script = ScriptParser::Parse("frames 2\nwait 5\nframes 1\n", "cut.script", &error);
  ASSERT_TRUE(script) << error;
  ScriptRunner runner(*app, *script);
  for (int frame = 0; frame < 10; ++frame) {
    ASSERT_TRUE(runner.Step());
    app->AdvanceFrame();
  }
  EXPECT_EQ(runner.Finish(), 1);
  EXPECT_EQ(runner.failure(), "cut.script:2: the run was stopped before this line was over");
  EXPECT_EQ(runner.linesRun(), 1);
  EXPECT_FALSE(runner.Step());
}

}  // namespace
