#pragma once
// The result, lose and reward screens copied from their templates under a canvas, beside a
// game manager, an ads gateway and a UI manager that is not started (so it loads nothing) but
// holds the input blocker, the curtain and the reward pop-up. Coins on offer come the way the
// game sets them: a time trial that ran out (100 per board) or a limited-move board lost (50).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UILose.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "tests/engine/TestApp.h"

namespace result_test {

inline std::filesystem::path PlayRoot() { return std::filesystem::path(SJ_TEST_FIXTURES) / "game" / "play"; }

// One analytics event: its name and its [key, value] pairs.
struct Event {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
  friend bool operator==(const Event&, const Event&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Event& event) {
  out << event.name;
  for (const auto& [key, value] : event.params) out << " " << key << "=" << value;
  return out;
}

inline Event Click(std::string button) { return {"button_click", {{"button_name", std::move(button)}}}; }
inline Event Video(std::string name) { return {std::move(name), {{"rv_place", "multiply"}}}; }

inline engine::Vec2 CentreOf(const engine::Rect& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

class ResultFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    app = testing_support::MakeApp("result-" + test, PlayRoot());
    engine::Scene& scene = app->scene();

    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    ads = scene.CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->androidKey = "test-app-key";
    // Not started: its start-up would load every screen of the game.
    ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->SetEnabled(false);
    ui->canvas = &canvas->transform();

    result = Copy<UIResult>("Result");
    resultTime = Copy<UIResultTime>("ResultTime");
    lose = Copy<UILose>("Lose");
    popUp = Copy<UIGetInstrument>("GetInstrument");
    ASSERT_TRUE(result && resultTime && lose && popUp);

    // Last under the canvas, so it lies over every screen.
    blocker = scene.CreateObject("Raycast", &canvas->transform());
    auto* cover = blocker->AddComponent<engine::RectTransform>();
    cover->anchorMin = {0, 0};
    cover->anchorMax = {1, 1};
    cover->sizeDelta = {0, 0};
    blocker->AddComponent<engine::Image>()->color = engine::Color::Clear();
    blocker->SetActive(false);
    curtain = scene.CreateObject("Transition", &canvas->transform());
    curtain->SetActive(false);

    ui->raycast = blocker;
    ui->transition = curtain;
    ui->getInstrument = &popUp->gameObject();
    app->AdvanceFrame();
  }

  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  template <class T>
  T* Copy(const std::string& name) {
    auto original = app->assets().Load<engine::Template>("Prefabs/UI/" + name);
    if (!original) {
      std::string why;
      for (const engine::LogMessage& message : engine::Log::History()) why += "\n  " + message.text;
      ADD_FAILURE() << name << " did not load:" << why;
    }
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original, &canvas->transform(), &app->scene());
    if (!copy) return nullptr;
    // Screens wait hidden until a switch shows them.
    copy->SetActive(false);
    return copy->GetComponent<T>();
  }

  // What the UI manager's switch does: fill, then show.
  template <class T>
  void Open(T* screen) {
    screen->EnableUIResult();
    screen->gameObject().SetActive(true);
  }

  // The coins a time trial of `boards` boards leaves on offer (100 each), with its switch over.
  void OfferTrialCoins(int boards) {
    game->isTimeTrial = true;
    game->timeTrialCurrTimeLimit = -1;
    game->totalStageTimeTrial = boards;
    game->IsGameplay(true);
    game->FinishGame();
    app->AdvanceSeconds(0.7);
    game->isTimeTrial = false;
    ASSERT_EQ(game->TempMoney(), 100 * boards);
    ASSERT_FALSE(ui->RaycastShown());
  }

  // The consolation coins of a limited-move board that ran out of moves, with its switch over.
  void OfferLossCoins() {
    engine::GameObject* board = app->scene().CreateObject("Board");
    auto* controller = board->AddComponent<LevelController>();
    controller->plugs = {app->scene().CreateObject("Plug", &board->transform())->AddComponent<Plug>()};
    controller->limitMove = 0;
    game->isLimitMove = true;
    game->SetLevelController(controller);
    game->IsGameplay(true);
    game->FinishGame();
    app->AdvanceSeconds(0.7);
    ASSERT_EQ(game->TempMoney(), 50);
    ASSERT_FALSE(ui->RaycastShown());
  }

  // A finger press and release on the centre of `object`, through the input system.
  void Tap(const engine::GameObject& object) {
    const engine::Vec2 centre = CentreOf(engine::RectTransform::ScreenRectOf(object));
    app->input().PointerDown(centre);
    app->AdvanceFrame();
    app->input().PointerUp(centre);
    app->AdvanceFrame();
  }

  std::vector<Event> Events() const {
    std::vector<Event> events;
    std::ifstream file(app->services().analytics().file());
    for (std::string line; std::getline(file, line);) {
      const nlohmann::json entry = nlohmann::json::parse(line);
      Event event{entry.at("name").get<std::string>(), {}};
      for (const auto& pair : entry.at("params")) event.params.emplace_back(pair.at(0), pair.at(1));
      events.push_back(std::move(event));
    }
    return events;
  }
  // The events written since `mark` events were on file.
  std::vector<Event> EventsSince(std::size_t mark) const {
    std::vector<Event> all = Events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }

  engine::HapticsService& haptics() { return app->services().haptics(); }

  static int HiddenIcons(const std::vector<engine::Ref<engine::RectTransform>>& icons) {
    int hidden = 0;
    for (const auto& icon : icons) hidden += icon && !icon->gameObject().activeSelf() ? 1 : 0;
    return hidden;
  }

  std::unique_ptr<engine::HeadlessApp> app;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* blocker = nullptr;
  engine::GameObject* curtain = nullptr;
  GameManager* game = nullptr;
  AdsManager* ads = nullptr;
  UIManager* ui = nullptr;
  UIResult* result = nullptr;
  UIResultTime* resultTime = nullptr;
  UILose* lose = nullptr;
  UIGetInstrument* popUp = nullptr;
};

}  // namespace result_test
