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

void SocialSdk::Update() {
  if (!initializing_ || Frame() == initFrame_) return;
  initializing_ = false;
  activated_ = true;
  onActivated.Notify();
}

std::uint64_t SocialSdk::Frame() { return Clock::Main().frameCount(); }

SocialSdk* SocialSdk::Main() { return mainSocial; }

void SocialSdk::SetMain(SocialSdk* service) { mainSocial = service; }

}  // namespace engine
