/*
 * Passes the screens' requests for sound, vibration and analytics to the classes that carry them
 * out, and skips a request whose manager, object or label is null, so callers need no checks of
 * their own.
 */
#include "game/ui/ScreenKit.h"

#include "game/effects/AudioManager.h"
#include "game/effects/Haptics.h"
#include "game/services/AdsManager.h"

void ScreenKit::PlaySFX(SFX sfx) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

void ScreenKit::Vibrate() { Haptics::Vibrate(Haptics::TAP_MS); }

void ScreenKit::Tap() {
  PlaySFX(SFX::ACCEPT);
  Vibrate();
}

void ScreenKit::SendAnalytics(std::string_view name) {
  if (AdsManager* ads = AdsManager::Instance()) ads->SendAnalytics(name);
}

void ScreenKit::SendAnalytics(std::string_view name, std::string_view id, std::string_view content) {
  if (AdsManager* ads = AdsManager::Instance()) ads->SendAnalytics(name, id, content);
}

void ScreenKit::SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void ScreenKit::SetText(engine::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// C++ division truncates toward zero, so the quotient drops by one when a remainder is left and
// the signs differ: -1 / 5 gives 0, corrected to -1, and FloorMod then gives -1 + 5 = 4. `b` must
// not be 0.
int ScreenKit::FloorDiv(int a, int b) {
  const int quotient = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? quotient - 1 : quotient;
}

int ScreenKit::FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }
