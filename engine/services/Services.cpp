#include "engine/services/Services.h"

namespace engine {

Services::Services(const std::filesystem::path& dataDir, AdMode adMode) : ads_(adMode), analytics_(dataDir) {
  HapticsService::SetMain(&haptics_);
  AdService::SetMain(&ads_);
  AnalyticsService::SetMain(&analytics_);
  SocialSdk::SetMain(&social_);
}

Services::~Services() {
  // Only our own: a newer set may have taken over meanwhile (tests make several).
  if (HapticsService::Main() == &haptics_) HapticsService::SetMain(nullptr);
  if (AdService::Main() == &ads_) AdService::SetMain(nullptr);
  if (AnalyticsService::Main() == &analytics_) AnalyticsService::SetMain(nullptr);
  if (SocialSdk::Main() == &social_) SocialSdk::SetMain(nullptr);
}

void Services::Update() {
  ads_.Update();
  social_.Update();
}

}  // namespace engine
