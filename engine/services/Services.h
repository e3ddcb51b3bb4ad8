#pragma once
// The app's local platform services in one place. The app owns one, which makes each service
// its Main() for the code that has none at hand, and calls Update once per frame: after the
// scene's Update and the routines, before the tweens, so a notification answers a call made
// in this frame's Update and the tweens it starts move in the same frame.
#include <filesystem>

#include "engine/services/AdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HapticsService.h"
#include "engine/services/SocialSdk.h"

namespace engine {

class Services {
 public:
  explicit Services(const std::filesystem::path& dataDir, AdMode adMode = AdMode::Ready);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  HapticsService& haptics() { return haptics_; }
  AdService& ads() { return ads_; }
  AnalyticsService& analytics() { return analytics_; }
  SocialSdk& social() { return social_; }

  // Delivers the ads' and the social SDK's pending notifications.
  void Update();

 private:
  HapticsService haptics_;
  AdService ads_;
  AnalyticsService analytics_;
  SocialSdk social_;
};

}  // namespace engine
