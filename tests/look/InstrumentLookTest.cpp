// Each instrument drawn close up, alone, first idle and then playing: the idle one is grey all
// over, the playing one shows colour over most of its body and moves. Set SJ_CLOSEUPS to a
// folder to keep the pictures (NAME-normal.png, NAME-play.png) for looking at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/core/GameManager.h"
#include "tests/look/LookGame.h"

namespace {

constexpr const char* kToTheBoard =
    "wait-for Canvas/Menu(Clone)/Panel/Play\n"
    "tap-object Canvas/Menu(Clone)/Panel/Play\n"
    "wait-for Canvas/Gameplay(Clone)/Panel/Retry\n"
    "wait 1\n";

int Chroma(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

// Where `shown` differs from `empty` (the same view without the instrument): the instrument.
std::vector<bool> Footprint(const GalleryPicture& empty, const GalleryPicture& shown) {
  std::vector<bool> mask(static_cast<std::size_t>(shown.width) * shown.height, false);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(empty.rgba[i * 4 + c] - shown.rgba[i * 4 + c]);
    mask[i] = d > 24;
  }
  return mask;
}

long Count(const std::vector<bool>& mask) { return static_cast<long>(std::count(mask.begin(), mask.end(), true)); }

// The share of the footprint's pixels whose colour is strong (not a grey).
double ColouredShare(const GalleryPicture& frame, const std::vector<bool>& mask) {
  long coloured = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] && Chroma(&frame.rgba[i * 4]) > 60) ++coloured;
  }
  const long all = Count(mask);
  return all ? static_cast<double>(coloured) / static_cast<double>(all) : 0;
}

// The share of the footprint (of either frame) that changed between the two frames.
double MovedShare(const GalleryPicture& a, const GalleryPicture& b, const std::vector<bool>& maskA,
                  const std::vector<bool>& maskB) {
  long moved = 0, all = 0;
  for (std::size_t i = 0; i < maskA.size(); ++i) {
    if (!maskA[i] && !maskB[i]) continue;
    ++all;
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
    if (d > 24) ++moved;
  }
  return all ? static_cast<double>(moved) / static_cast<double>(all) : 0;
}

void Keep(const GalleryPicture& picture, const std::string& name) {
  const char* folder = std::getenv("SJ_CLOSEUPS");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_TRUE(picture.Write(std::filesystem::path(folder) / (name + ".png"), &error)) << error;
}

// The instrument's lights and smoke off, so that only its own motion changes the picture.
void Quieten(LightBulb& bulb) {
  for (const engine::Ref<engine::ParticleSystem>& effect : bulb.lightEffect) {
    if (effect) {
      effect->Stop();
      effect->Clear();
    }
  }
  if (bulb.particleSmoke) bulb.particleSmoke->SetActive(false);
}

TEST(InstrumentLook, EachInstrumentIsGreyWhenIdleAndColourfulAndMovingWhenItPlays) {
  std::string why;
  std::unique_ptr<LookGame> game = LookGame::Start("instrument-closeups", &why);
  if (!game) GTEST_SKIP() << "no offscreen game here: " << why;
  ASSERT_EQ(game->Play(kToTheBoard), "");
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GetLevelController(), nullptr);
  manager->GetLevelController()->gameObject().SetActive(false);  // the instrument alone on the backdrop
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 eye = camera->transform().position();
  const engine::Vec3 ahead = camera->transform().rotation() * engine::Vec3{0, 0, 1};

  struct Case {
    const char* name;
    COLOR colour;
  };
  const std::vector<Case> cases = {{"Fan", COLOR::BLUE},      {"Lamp", COLOR::ORANGE},    {"Washing", COLOR::GREEN},
                                   {"Toaster", COLOR::PINK},  {"Blender", COLOR::PURPLE}, {"Maracas", COLOR::RED},
                                   {"Tambourine", COLOR::YELLOW}, {"Trangle", COLOR::DARKBLUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = game->app().assets().Load<engine::Template>(std::string("Prefabs/Instruments/") + c.name);
    ASSERT_NE(made, nullptr);
    engine::GameObject* object = engine::Instantiate(*made);
    ASSERT_NE(object, nullptr);
    // Two units in front of the camera, its middle on the line of sight.
    object->transform().SetPosition(eye + ahead * 2.0f - engine::Vec3{0, 0.45f, 0});
    LightBulb* bulb = object->GetComponent<LightBulb>();
    ASSERT_NE(bulb, nullptr);
    bulb->Init(c.colour);
    bulb->FollowBeat(game->app().clock().realTime(), 0.5);  // 120 beats a minute, from now
    bulb->SetAnim(false);

    object->SetActive(false);
    game->Still();
    const GalleryPicture empty = game->Frame();
    object->SetActive(true);
    game->Still();
    const GalleryPicture normal = game->Frame();
    const std::vector<bool> idle = Footprint(empty, normal);
    ASSERT_GT(Count(idle), 4000) << "the instrument is hardly on screen";
    EXPECT_LT(ColouredShare(normal, idle), 0.03) << "an idle instrument shows colour";
    Keep(normal, std::string(c.name) + "-normal");

    bulb->ChangeMaterial(true);
    bulb->SetAnim(true);
    ASSERT_EQ(game->Play("wait 0.6\n"), "");
    const GalleryPicture play = game->Frame();
    Keep(play, std::string(c.name) + "-play");
    const std::vector<bool> playing = Footprint(empty, play);
    EXPECT_GT(ColouredShare(play, playing), 0.2) << "a playing instrument shows its set's colour on too little of it";

    Quieten(*bulb);
    ASSERT_EQ(game->Play("frames 1\n"), "");
    const GalleryPicture first = game->Frame();
    const std::vector<bool> firstFootprint = Footprint(empty, first);
    // Over one whole pass of the longest "Play" (four beats), some moment differs from the first.
    double moved = 0;
    for (int step = 0; step < 8 && moved <= 0.04; ++step) {
      ASSERT_EQ(game->Play("wait 0.25\n"), "");
      const GalleryPicture later = game->Frame();
      moved = std::max(moved, MovedShare(first, later, firstFootprint, Footprint(empty, later)));
    }
    EXPECT_GT(moved, 0.04) << "a playing instrument stands still";
    engine::Destroy(object);
    game->Still();
  }
}

}  // namespace
