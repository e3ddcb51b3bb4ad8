/*
 * Checks the growing-in of an object each time it is shown, by reading its scale after set numbers
 * of frames. The scale goes from zero past the target and back to it, in two stages that each last
 * `duration`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameComponents.h"
#include "game/ui/PopIn.h"
#include "tests/engine/TestApp.h"

namespace {

using engine::Vec3;

void ExpectScale(const engine::Transform& t, Vec3 expected, const char* when) {
  const Vec3 s = t.localScale();
  EXPECT_NEAR(s.x, expected.x, 1e-5f) << when;
  EXPECT_NEAR(s.y, expected.y, 1e-5f) << when;
  EXPECT_NEAR(s.z, expected.z, 1e-5f) << when;
}

// The headless app runs at 60 frames per second: 0.25 s is 15 frames.
TEST(PopIn, GrowsInEveryTimeItsObjectIsShown) {
  engine::Log::SetEcho(false);
  RegisterGameComponents();
  auto app = testing_support::MakeApp("pop-in");
  engine::GameObject* star = app->scene().CreateObject("Star");
  // Hidden before the component is added, so the first showing is the one the loop starts.
  star->SetActive(false);
  auto* pop = star->AddComponent<PopIn>();
  pop->duration = 0.25f;
  pop->targetSize = Vec3(2);
  for (const char* showing : {"first showing", "second showing"}) {
    star->SetActive(true);
    // No frame has run yet: the zero scale must be set as part of SetActive, or the star would
    // flash at full size.
    ExpectScale(star->transform(), Vec3(0), showing);
    app->AdvanceFrames(15);
    ExpectScale(star->transform(), Vec3(2.15f), showing);
    app->AdvanceFrames(15);
    ExpectScale(star->transform(), Vec3(2), showing);
    app->AdvanceFrames(5);
    ExpectScale(star->transform(), Vec3(2), showing);
    star->SetActive(false);
  }
  // Hidden half way, it starts over from nothing when shown again.
  star->SetActive(true);
  // Ten of the fifteen growing frames, so the scale is partway when the star is hidden.
  app->AdvanceFrames(10);
  star->SetActive(false);
  star->SetActive(true);
  ExpectScale(star->transform(), Vec3(0), "shown again mid-way");
  app->AdvanceFrames(30);
  ExpectScale(star->transform(), Vec3(2), "shown again mid-way");
  app->Quit();
  engine::Log::SetEcho(true);
}

}  // namespace
