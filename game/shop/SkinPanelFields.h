/*
 * Lists the fields and operations a skin panel exposes by name, so those names are written once
 * for the shared part of every kind. The template is declared in SkinPanel.h but defined here,
 * because a kind's registration instantiates it with its own FieldList and needs the body in view.
 * WireSkin's registration, for one, consists of this single call.
 */
#pragma once
// The field registration the three skin panels share; included by their .cpp files only.
#include <type_traits>

#include "game/shop/SkinButton.h"
#include "game/shop/SkinPanel.h"

// A declaration is enough here: std::is_same_v compares the types without needing BoardSkin to be
// complete.
class BoardSkin;

template <class T>
void SkinPanel::DescribeCommonFields(engine::FieldList<T>& fields) {
  // The board panel declares its video button after the badge.
  constexpr bool videoAfterBadge = std::is_same_v<T, BoardSkin>;
  fields.Add("skinTotal", &SkinPanel::skinTotal)
      .Add("anim", &SkinPanel::anim)
      .Add("skinType", &SkinPanel::skinType)
      .Add("buySkin", &SkinPanel::buySkin);
  // Exactly one of the two watchAds lines takes effect for a given T, so the field is registered
  // once: right after buySkin, or after notif when T is BoardSkin.
  if (!videoAfterBadge) fields.Add("watchAds", &SkinPanel::watchAds);
  fields.Add("soldOut", &SkinPanel::soldOut)
      .Add("purchasing", &SkinPanel::purchasing)
      .Add("disable", &SkinPanel::disable)
      .Add("notif", &SkinPanel::notif);
  if (videoAfterBadge) fields.Add("watchAds", &SkinPanel::watchAds);
  fields.Add("toggleGroup", &SkinPanel::toggleGroup)
      .Add("money", &SkinPanel::money)
      .Add("price", &SkinPanel::price)
      .Add("selectedLockedSkin", &SkinPanel::selectedLockedSkin)
      .Add("lockedSkin", &SkinPanel::lockedSkin)
      .Add("lockedSkinButton", &SkinPanel::lockedSkinButton)
      .Add("skin", &SkinPanel::skin)
      .Add("skinButton", &SkinPanel::skinButton)
      .Add("skinBtn", &SkinPanel::skinBtn)
      .Add("skinImg", &SkinPanel::skinImg)
      .Add("changeSkin", &SkinPanel::changeSkin)
      .Add("ads", &SkinPanel::ads)
      .Add("skinSpr", &SkinPanel::skinSpr)
      .Add("skinAnim", &SkinPanel::skinAnim)
      .Add("tempID", &SkinPanel::tempID)
      .Add("temp", &SkinPanel::temp)
      .Add("tempTotalCoin", &SkinPanel::tempTotalCoin)
      .Add("getCoin", &SkinPanel::getCoin)
      .Add("coinObj", &SkinPanel::coinObj)
      .Add("tempRnd", &SkinPanel::tempRnd);
  // Button handlers and the refreshes a designer may bind.
  fields.Operation("BuySkin", &SkinPanel::BuySkin)
      .Operation("WatchAds", &SkinPanel::WatchAds)
      .Operation("UpdatePrice", &SkinPanel::UpdatePrice)
      .Operation("SetActiveParticle", &SkinPanel::SetActiveParticle)
      .Operation("GetMoneyAnimation", &SkinPanel::GetMoneyAnimation);
}
