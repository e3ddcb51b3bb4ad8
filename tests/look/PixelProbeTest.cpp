// Pixel probes on the shipped game drawn offscreen: each looks where the game puts something and
// checks the drawn pixels say what the game means. Colours come from the material files, so a
// palette change moves the expectations with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EnumNames.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/look/LookGame.h"

namespace {

bool SamePixel(const GalleryPicture& a, const GalleryPicture& b, int x, int y, int tolerance);

using Rgb = std::array<float, 3>;

constexpr const char* kToBoard =
    "wait-for Canvas/Menu(Clone)/Panel/Play\n"
    "tap-object Canvas/Menu(Clone)/Panel/Play\n"
    "wait-for Canvas/Gameplay(Clone)/Panel/Retry\n"
    "wait 1\n";

// The median of each channel over the 5 x 5 pixels round a point: one stray edge or
// highlight pixel does not decide.
Rgb PatchAt(const GalleryPicture& frame, int cx, int cy) {
  std::array<std::vector<float>, 3> channels;
  for (int y = cy - 2; y <= cy + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
      for (int c = 0; c < 3; ++c) channels[c].push_back(p[c]);
    }
  }
  Rgb median{};
  for (int c = 0; c < 3; ++c) {
    std::vector<float>& values = channels[c];
    if (values.empty()) return {-1, -1, -1};
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    median[c] = values[values.size() / 2];
  }
  return median;
}

// How far apart two colours are in shade-free terms: their chromaticities (each channel's share
// of the sum), so a lit face and a shaded one of one material read alike.
float ChromaDistance(const Rgb& a, const Rgb& b) {
  const float sa = a[0] + a[1] + a[2] + 1e-3f;
  const float sb = b[0] + b[1] + b[2] + 1e-3f;
  float d = 0;
  for (int c = 0; c < 3; ++c) d += std::abs(a[c] / sa - b[c] / sb);
  return d;
}

float Saturation(const std::uint8_t* p) {
  return static_cast<float>(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
}

// Pixels in the square round a screen point whose colour is strong (not a grey).
double StrongShare(const GalleryPicture& frame, engine::Vec3 at, int half) {
  long strong = 0, all = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      ++all;
      if (Saturation(&frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4]) > 60) ++strong;
    }
  }
  return all ? static_cast<double>(strong) / static_cast<double>(all) : 0;
}

// From a plug body's centre a little way down its side that faces the camera, in world units (a
// body is about half a unit across): its top carries the colour's emblem.
engine::Vec3 TowardCamera(engine::Vec3 body) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {};
  engine::Vec3 flat = camera->transform().position() - body;
  flat.y = 0;
  const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
  if (length <= 0) return {};
  return engine::Vec3{flat.x / length * 0.27f, -0.1f, flat.z / length * 0.27f};
}

class PixelProbe : public testing::Test {
 protected:
  void Start(long level = 0) {
    std::string why;
    game = LookGame::Start(testing::UnitTest::GetInstance()->current_test_info()->name(), &why, level);
    if (!game) GTEST_SKIP() << "no offscreen game here: " << why;
  }
  static LevelController* board() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetLevelController() : nullptr;
  }
  std::unique_ptr<LookGame> game;
};

// Every plug on a hard board shows, where the camera puts its body, the colour its material
// file gives its colour, and not any other plug colour.
TEST_F(PixelProbe, EachPlugShowsItsMaterialsColourWhereTheCameraProjectsIt) {
  Start(30);
  if (!game) return;
  ASSERT_EQ(game->Play(kToBoard), "");
  auto table = game->app().assets().Load<engine::MaterialTable>("Materials/Plug");
  ASSERT_NE(table, nullptr);
  std::vector<std::pair<std::string, Rgb>> palette;
  for (const engine::Material& material : table->materials()) {
    if (material.name == "PlugNone") continue;
    // The shaders take a material's colour as written in the file, without conversion.
    palette.push_back({material.name, {255 * material.color.r, 255 * material.color.g, 255 * material.color.b}});
  }
  ASSERT_NE(board(), nullptr);
  const GalleryPicture frame = game->Frame();
  int probed = 0;
  std::vector<std::string> colours;
  for (const engine::Ref<SetPlug>& set : board()->setPlugs) {
    for (const engine::Ref<Plug>& plug : set->plugs) {
      std::string name(engine::EnumName(plug->color));
      std::transform(name.begin() + 1, name.end(), name.begin() + 1, [](char c) { return static_cast<char>(std::tolower(c)); });
      name = "Plug" + name;
      const engine::MeshRenderer* body = nullptr;
      for (const engine::Ref<engine::MeshRenderer>& variant : plug->plug) {
        if (variant && variant->gameObject().activeInHierarchy()) body = variant.get();
      }
      ASSERT_NE(body, nullptr) << plug->gameObject().path() << " shows no body";
      const engine::Vec3 centre = body->transform().position();
      const engine::Vec3 at = game->OnScreen(centre + TowardCamera(centre));
      const Rgb seen = PatchAt(frame, static_cast<int>(at.x), static_cast<int>(at.y));
      const auto nearest = std::min_element(palette.begin(), palette.end(), [&](const auto& a, const auto& b) {
        return ChromaDistance(a.second, seen) < ChromaDistance(b.second, seen);
      });
      EXPECT_EQ(nearest->first, name) << plug->gameObject().path() << " at (" << at.x << ", " << at.y << ") shows "
                                      << seen[0] << " " << seen[1] << " " << seen[2];
      ++probed;
      if (std::find(colours.begin(), colours.end(), name) == colours.end()) colours.push_back(name);
    }
  }
  EXPECT_GE(colours.size(), 6u) << "the hard board shows most of the plug colours";
  EXPECT_GT(probed, 0);
}

// On the first board, an instrument is grey until its set connects and lit, in colour, after:
// first neither, then the blue set's, then both.
TEST_F(PixelProbe, AConnectedInstrumentLooksLitAndAnUnconnectedOneGrey) {
  Start();
  if (!game) return;
  ASSERT_EQ(game->Play(kToBoard), "");
  ASSERT_NE(board(), nullptr);
  ASSERT_EQ(board()->setPlugs.size(), 2u);
  const auto instrumentAt = [this](std::size_t set) {
    const LightBulb* bulb = board()->setPlugs[set]->GetLightBulb();
    const engine::MeshRenderer* body = bulb ? bulb->skinnedMeshRenderer.get() : nullptr;
    return body ? game->OnScreen(body->transform().position()) : engine::Vec3{-1, -1, -1};
  };
  const auto expectLooks = [&](const char* when) {
    const GalleryPicture frame = game->Frame();
    for (std::size_t set = 0; set < 2; ++set) {
      const bool connected = board()->setPlugs[set]->isConnected;
      const double strong = StrongShare(frame, instrumentAt(set), 28);
      if (connected) {
        EXPECT_GT(strong, 0.04) << when << ": set " << set << " is connected but its instrument looks grey";
      } else {
        EXPECT_LT(strong, 0.01) << when << ": set " << set << " is not connected but its instrument shows colour";
      }
    }
  };
  expectLooks("at the start");
  ASSERT_EQ(game->Play("drag-plug 4 socket 1\nwait 1\ndrag-plug 1 socket 3\nwait 1\n"), "");
  ASSERT_NE(board()->setPlugs[0]->isConnected, board()->setPlugs[1]->isConnected) << "one set connected";
  expectLooks("one set connected");
  ASSERT_EQ(game->Play("drag-plug 4 socket 4\nwait 0.6\n"), "");
  expectLooks("both connected");
}

// Once a set connects, its instrument's lights and smoke show on the board: taking them away
// changes a fair patch of the picture round and above the instrument.
TEST_F(PixelProbe, AConnectedInstrumentsLightsAndSmokeShowOnTheBoard) {
  Start();
  if (!game) return;
  ASSERT_EQ(game->Play(std::string(kToBoard) + "drag-plug 4 socket 1\nwait 1\ndrag-plug 1 socket 3\nwait 1.5\n"), "");
  ASSERT_NE(board(), nullptr);
  LightBulb* bulb = nullptr;
  for (const engine::Ref<SetPlug>& set : board()->setPlugs) {
    if (set->isConnected) bulb = set->GetLightBulb();
  }
  ASSERT_NE(bulb, nullptr) << "a set is connected";
  ASSERT_NE(bulb->skinnedMeshRenderer, nullptr);
  const GalleryPicture lit = game->Frame();
  for (const engine::Ref<engine::ParticleSystem>& effect : bulb->lightEffect) {
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isEmitting());
    effect->Stop();
    effect->Clear();
  }
  ASSERT_NE(bulb->particleSmoke, nullptr);
  EXPECT_TRUE(bulb->particleSmoke->activeSelf());
  bulb->particleSmoke->SetActive(false);
  game->Still();
  const GalleryPicture plain = game->Frame();
  // The square round the instrument's body and as much again above it.
  const engine::Vec3 at = game->OnScreen(bulb->skinnedMeshRenderer->transform().position());
  long changed = 0, all = 0;
  for (int y = static_cast<int>(at.y) - 110; y <= static_cast<int>(at.y) + 50; ++y) {
    for (int x = static_cast<int>(at.x) - 70; x <= static_cast<int>(at.x) + 70; ++x) {
      if (x < 0 || y < 0 || x >= lit.width || y >= lit.height) continue;
      ++all;
      if (!SamePixel(lit, plain, x, y, 12)) ++changed;
    }
  }
  ASSERT_GT(all, 0);
  EXPECT_GT(static_cast<double>(changed) / static_cast<double>(all), 0.04)
      << changed << " of " << all << " pixels show the lights and the smoke";
}

// The shadow switch (the E key) takes the plugs' shadows off the board and puts them back.
TEST_F(PixelProbe, TheShadowSwitchChangesTheBoardsShadowPixels) {
  Start();
  if (!game) return;
  ASSERT_EQ(game->Play(std::string(kToBoard) + "wait 2\n"), "");
  ASSERT_NE(board(), nullptr);
  // The board's part of the screen: round every plug.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (const engine::Ref<SetPlug>& set : board()->setPlugs) {
    for (const engine::Ref<Plug>& plug : set->plugs) {
      const engine::Vec3 at = game->OnScreen(plug->transform().position());
      left = std::min(left, static_cast<int>(at.x) - 60);
      right = std::max(right, static_cast<int>(at.x) + 60);
      top = std::min(top, static_cast<int>(at.y) - 60);
      bottom = std::max(bottom, static_cast<int>(at.y) + 60);
    }
  }
  const auto darker = [&](const GalleryPicture& a, const GalleryPicture& b) {
    long count = 0, all = 0;
    for (int y = std::max(0, top); y < std::min(a.height, bottom); ++y) {
      for (int x = std::max(0, left); x < std::min(a.width, right); ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
        const int la = a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2];
        const int lb = b.rgba[i] + b.rgba[i + 1] + b.rgba[i + 2];
        ++all;
        if (la + 60 < lb) ++count;
      }
    }
    return all ? static_cast<double>(count) / static_cast<double>(all) : 0;
  };
  ASSERT_TRUE(GameManager::Instance()->isShadow);
  const GalleryPicture shadowed = game->Frame();
  ASSERT_EQ(game->Play("key E\nframes 2\n"), "");
  ASSERT_FALSE(GameManager::Instance()->isShadow);
  const GalleryPicture plain = game->Frame();
  EXPECT_GT(darker(shadowed, plain), 0.02) << "the shadows did not darken the board";
  EXPECT_LT(darker(plain, shadowed), 0.002) << "turning shadows off darkened the board";
  ASSERT_EQ(game->Play("key E\nframes 2\n"), "");
  const GalleryPicture again = game->Frame();
  EXPECT_LT(darker(plain, again), 0.002);
  EXPECT_GT(darker(again, plain), 0.02) << "the shadows did not come back";
}

const engine::UiElement* ElementOf(const engine::RenderFrame& frame, const engine::GameObject* object) {
  for (const engine::UiElement& element : frame.ui.elements) {
    if (element.object == object) return &element;
  }
  return nullptr;
}

const std::uint8_t* PixelOf(const GalleryPicture& frame, int x, int y) {
  return &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
}

bool SamePixel(const GalleryPicture& a, const GalleryPicture& b, int x, int y, int tolerance) {
  const std::uint8_t* p = PixelOf(a, x, y);
  const std::uint8_t* q = PixelOf(b, x, y);
  for (int c = 0; c < 3; ++c) {
    if (std::abs(p[c] - q[c]) > tolerance) return false;
  }
  return true;
}

// The leave question's panel hides what is under it: with the menu and the board behind it
// taken away, the panel's pixels stay as they were, while the dimmed rest of the screen changes.
TEST_F(PixelProbe, APopUpCoversThePanelUnderIt) {
  Start();
  if (!game) return;
  ASSERT_EQ(game->Play("wait-for Canvas/Menu(Clone)/Panel/Play\nkey Escape\n"
                       "wait-for Canvas/Leave(Clone)/Panel/Cancel\nwait 0.6\n"),
            "");
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  engine::Transform* panelTransform = ui->leaveConfirm->transform().Find("Panel");
  ASSERT_NE(panelTransform, nullptr);
  const GalleryPicture over = game->Frame();
  const engine::UiElement* panel = ElementOf(game->app().lastFrame(), &panelTransform->gameObject());
  ASSERT_NE(panel, nullptr) << "the leave panel is not drawn";
  const engine::Rect rect = panel->rect;

  engine::Transform* menuPanel = ui->mainMenu->transform().Find("Panel");
  ASSERT_NE(menuPanel, nullptr);
  menuPanel->gameObject().SetActive(false);
  ASSERT_NE(board(), nullptr);
  board()->gameObject().SetActive(false);
  game->Still();
  const GalleryPicture alone = game->Frame();

  // Inside the panel (clear of its rounded corners) nothing changed; round it, something did.
  long inside = 0, changedInside = 0, outside = 0, changedOutside = 0;
  const float inset = 0.12f * std::min(rect.width, rect.height);
  for (int y = 0; y < over.height; ++y) {
    for (int x = 0; x < over.width; ++x) {
      const engine::Vec2 point{static_cast<float>(x), static_cast<float>(y)};
      const engine::Rect inner{rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
      const bool same = SamePixel(over, alone, x, y, 2);
      if (inner.Contains(point)) {
        ++inside;
        changedInside += same ? 0 : 1;
      } else if (!rect.Contains(point)) {
        ++outside;
        changedOutside += same ? 0 : 1;
      }
    }
  }
  ASSERT_GT(inside, 1000) << "the panel is too small to probe";
  EXPECT_EQ(changedInside, 0) << "what is under the leave panel shows through it";
  EXPECT_GT(static_cast<double>(changedOutside) / static_cast<double>(outside), 0.1)
      << "taking the menu away changed nothing round the panel: the probe shows nothing";
}

// The menu's letters: drawn with and without its labels' colour, the frames differ only inside
// the rects of the labels shown, and inside each of them. The board behind the menu, whose
// instruments and ropes move from frame to frame, is taken away first, and the frame without
// letters is drawn at the same moment.
TEST_F(PixelProbe, TextPixelsFallInsideTheirLabelsRects) {
  Start();
  if (!game) return;
  ASSERT_EQ(game->Play("wait-for Canvas/Menu(Clone)/Panel/Play\nwait 0.6\n"), "");
  ASSERT_NE(board(), nullptr);
  board()->gameObject().SetActive(false);
  game->Still();
  const GalleryPicture lettered = game->Frame();
  struct Label {
    std::string path;
    engine::Rect rect;
  };
  std::vector<Label> labels;
  std::vector<engine::Text*> texts;
  for (const engine::UiElement& element : game->app().lastFrame().ui.elements) {
    if (!element.isText || element.quadCount == 0) continue;
    labels.push_back({element.object->path(), element.rect});
    auto* text = const_cast<engine::GameObject*>(element.object)->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    texts.push_back(text);
  }
  ASSERT_FALSE(labels.empty());
  for (engine::Text* text : texts) text->color.a = 0;
  game->Still();
  const GalleryPicture blank = game->Frame();

  constexpr float kSlack = 2;  // the letters' anti-aliased edge
  std::vector<long> inkOf(labels.size(), 0);
  long stray = 0;
  std::string firstStray;
  for (int y = 0; y < lettered.height; ++y) {
    for (int x = 0; x < lettered.width; ++x) {
      if (SamePixel(lettered, blank, x, y, 8)) continue;
      bool inside = false;
      for (std::size_t l = 0; l < labels.size(); ++l) {
        const engine::Rect& r = labels[l].rect;
        const engine::Rect grown{r.x - kSlack, r.y - kSlack, r.width + 2 * kSlack, r.height + 2 * kSlack};
        if (grown.Contains({static_cast<float>(x), static_cast<float>(y)})) {
          inside = true;
          ++inkOf[l];
        }
      }
      if (!inside && stray++ == 0) firstStray = std::to_string(x) + ", " + std::to_string(y);
    }
  }
  EXPECT_EQ(stray, 0) << "letter pixels outside every label's rect, the first at " << firstStray;
  for (std::size_t l = 0; l < labels.size(); ++l) {
    EXPECT_GT(inkOf[l], 0) << labels[l].path << " is shown but no letter of it is drawn";
  }
}

}  // namespace
