/*
 * Lets shop code ask about money and ownership, play sounds and send analytics without checking
 * the singletons itself. When one is missing, queries answer 0 or false and the actions do
 * nothing.
 */
#include "game/shop/ShopSupport.h"

#include "game/core/GameManager.h"
#include "game/core/SkinArrays.h"
#include "game/effects/AudioManager.h"
#include "game/services/AdsManager.h"

namespace shop_support {

int Money() {
  const GameManager* game = GameManager::Instance();
  return game ? game->Money() : 0;
}

bool Owned(int row, int skin) {
  const GameManager* game = GameManager::Instance();
  // Panels pass tile positions as skin numbers, and a tile list can be longer than SKINS.
  if (!game || row < 0 || row >= SkinArrays::CATEGORIES || skin < 0 || skin >= SkinArrays::SKINS) return false;
  return game->skinBought[row][skin];
}

void Play(SFX sfx) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

void SendClick(std::string_view name) { Send("button_click", "button_name", name); }

void Send(std::string_view event, std::string_view id, std::string_view content) {
  if (AdsManager* ads = AdsManager::Instance()) ads->SendAnalytics(event, id, content);
}

}  // namespace shop_support
