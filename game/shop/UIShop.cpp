/*
 * Runs the shop's buttons. Init connects them to their handlers and finds the animator that Home
 * uses to close the screen, so it has to run before any press can work. The tab handlers share one
 * path: feedback, a call to UIManager for the panels' animation, a swap of tab buttons and art,
 * and a delayed move of the chosen panel to the front. The balance label is filled only when
 * EnableUIShop is called.
 */
#include "game/shop/UIShop.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/effects/Haptics.h"
#include "game/shop/ShopSupport.h"
#include "game/ui/UIManager.h"
#include "game/util/Chronos.h"
#include "game/util/MDL.h"

namespace {

constexpr float HOME_DELAY = 0.35f;
// The pressed tab's panel comes to the front once the panels' closing animations have run.
constexpr float FRONT_DELAY = 0.4f;

constexpr int BOARD_TAB_SPRITE = 0;
constexpr int WIRE_TAB_SPRITE = 1;
constexpr int PATTERN_TAB_SPRITE = 2;

void ShowTab(const engine::Ref<engine::Button>& tab, bool shown) {
  if (engine::Button* button = tab.get()) button->gameObject().SetActive(shown);
}

void TapFeedback() {
  shop_support::Play(SFX::ACCEPT);
  Haptics::Vibrate(Haptics::TAP_MS);
}

void CloseSkinPanels() {
  if (UIManager* ui = UIManager::Instance()) ui->ShopAnimation();
}

}  // namespace

// anim is not registered, because Init looks it up on the same game object.
SJ_REGISTER_COMPONENT(UIShop, "UIShop") {
  fields.Add("backHome", &UIShop::backHome)
      .Add("money", &UIShop::money)
      .Add("pattern", &UIShop::pattern)
      .Add("wire", &UIShop::wire)
      .Add("board", &UIShop::board)
      .Add("tabImg", &UIShop::tabImg)
      .Add("tabSpr", &UIShop::tabSpr)
      .Add("tabCaptions", &UIShop::tabCaptions);
  fields.Operation("Init", &UIShop::Init)
      .Operation("EnableUIShop", &UIShop::EnableUIShop)
      .Operation("Home", &UIShop::Home)
      .Operation("Pattern", &UIShop::Pattern)
      .Operation("Wire", &UIShop::Wire)
      .Operation("Board", &UIShop::Board);
}

// Call it once: each call adds another listener, and a press would then run its handler once per
// listener.
void UIShop::Init() {
  anim = gameObject().GetComponent<engine::Animator>();
  if (engine::Button* button = backHome.get()) button->onClick.AddListener([this] { Home(); });
  if (engine::Button* button = pattern.get()) button->onClick.AddListener([this] { Pattern(); });
  if (engine::Button* button = wire.get()) button->onClick.AddListener([this] { Wire(); });
  if (engine::Button* button = board.get()) button->onClick.AddListener([this] { Board(); });
}

void UIShop::EnableUIShop() {
  if (engine::Text* label = money.get()) label->SetText(std::to_string(shop_support::Money()));
}

void UIShop::Home() {
  Haptics::Vibrate(Haptics::TAP_MS);
  shop_support::Play(SFX::ACCEPT);
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, HOME_DELAY);
  shop_support::SendClick("shop_home");
  if (engine::Animator* animator = anim.get()) animator->Play("Close");
}

// The pressed tab hides its own button and shows the other two, so it cannot be pressed again
// until another tab brings it back.
void UIShop::Pattern() {
  TapFeedback();
  shop_support::SendClick("shop_wire");
  CloseSkinPanels();
  ShowTab(pattern, false);
  ShowTab(wire, true);
  ShowTab(board, true);
  ShowTabSprite(PATTERN_TAB_SPRITE);
  BringToFrontLater(pattern);
}

void UIShop::Wire() {
  TapFeedback();
  CloseSkinPanels();
  ShowTab(wire, false);
  ShowTab(pattern, true);
  ShowTab(board, true);
  shop_support::SendClick("shop_pattern");
  ShowTabSprite(WIRE_TAB_SPRITE);
  BringToFrontLater(wire);
}

void UIShop::Board() {
  TapFeedback();
  shop_support::SendClick("shop_board");
  CloseSkinPanels();
  ShowTab(board, false);
  ShowTab(pattern, true);
  ShowTab(wire, true);
  ShowTabSprite(BOARD_TAB_SPRITE);
  BringToFrontLater(board);
}

// One index picks both the sprite and the caption. Index 1 shows caption 1 and hides 0 and 2; an
// index outside tabSpr changes neither images nor captions.
void UIShop::ShowTabSprite(int index) {
  if (index < 0 || index >= static_cast<int>(tabSpr.size())) {
    MDL::LogWarning(gameObject().name() + ": tabSpr has no element " + std::to_string(index));
    return;
  }
  for (const engine::Ref<engine::Image>& image : tabImg) {
    if (image) image->sprite = tabSpr[index];
  }
  for (std::size_t i = 0; i < tabCaptions.size(); ++i) {
    if (engine::GameObject* caption = tabCaptions[i].get()) caption->SetActive(static_cast<int>(i) == index);
  }
}

// The callback keeps its own handle to the tab and looks up the parent only when it fires, so a
// button destroyed meanwhile is skipped. With taps at 0 s and 0.2 s the moves come at 0.4 s and
// 0.6 s, leaving the later panel in front.
void UIShop::BringToFrontLater(const engine::Ref<engine::Button>& tab) {
  const engine::Ref<engine::Button> pressed = tab;
  Chronos::WaitOnRealtimeSecond(
      [pressed] {
        engine::Button* button = pressed.get();
        engine::Transform* panel = button ? button->transform().parent() : nullptr;
        if (panel) panel->SetAsLastSibling();
      },
      FRONT_DELAY);
}
