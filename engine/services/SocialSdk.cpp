/*
 * Holds activation and cover changes as pending state until Update, which tells activation first.
 */
#include "engine/services/SocialSdk.h"

#include "engine/base/Clock.h"

namespace engine {
namespace {
SocialSdk* mainSocial = nullptr;
}  // namespace

void SocialSdk::Initialize() {
  if (initializing_ || activated_) return;
  initializing_ = true;
  initFrame_ = Frame();
}

void SocialSdk::CoverGame(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  // Stored inverted, as listeners expect isGameShown: CoverGame(true) queues false.
  coverChanges_.push_back(!covered);
}

void SocialSdk::Update() {
  if (initializing_ && Frame() != initFrame_) {
    initializing_ = false;
    // Set before notifying, so a listener that asks isActivated() gets true, and one that calls
    // Initialize again starts nothing.
    activated_ = true;
    onActivated.Notify();
  }
  // Changes asked for by a listener wait for the next Update.
  std::vector<bool> due;
  due.swap(coverChanges_);
  for (const bool isGameShown : due) onHideGame.Notify(isGameShown);
}

std::uint64_t SocialSdk::Frame() { return Clock::Main().frameCount(); }

SocialSdk* SocialSdk::Main() { return mainSocial; }

void SocialSdk::SetMain(SocialSdk* service) { mainSocial = service; }

}  // namespace engine
