// The shop's skins on a hard board, drawn: every pattern, wire and board skin gives the board
// a look of its own, apart from every other skin of its kind. Set SJ_CLOSEUPS to a folder to keep
// the pictures (skin-KIND-N.png) for looking at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/LevelController.h"
#include "game/board/Pad.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameManager.h"
#include "tests/look/LookGame.h"

namespace {

constexpr const char* kOntoTheBoard =
    "wait-for Canvas/Menu(Clone)/Panel/Play\n"
    "tap-object Canvas/Menu(Clone)/Panel/Play\n"
    "wait-for Canvas/Gameplay(Clone)/Panel/Retry\n"
    "wait 2\n";

// Pixels that differ clearly (by more than `tolerance` in some channel) between two frames.
long Differing(const GalleryPicture& a, const GalleryPicture& b, int tolerance) {
  long count = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > tolerance) {
        ++count;
        break;
      }
    }
  }
  return count;
}

TEST(SkinLook, EverySkinOfAKindLooksApartFromTheOthersOnTheBoard) {
  std::string why;
  std::unique_ptr<LookGame> game = LookGame::Start("skin-looks", &why, 30);  // a hard board: long ropes, many plugs
  if (!game) GTEST_SKIP() << "no offscreen game here: " << why;
  ASSERT_EQ(game->Play(kOntoTheBoard), "");
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  LevelController* board = manager->GetLevelController();
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(board->plugs.empty());
  ASSERT_NE(board->pad, nullptr);

  struct Kind {
    const char* name;
    int skins;
    // Pixels in which two skins must differ at least: the wire is a thin tube, the pad a slab.
    long apart;
    std::function<void(int)> apply;
  };
  const std::vector<Kind> kinds = {
      {"pattern", static_cast<int>(board->plugs[0]->plug.size()), 1500, [&](int s) { board->ChangeSkinPlug(s); }},
      {"wire", 3, 400, [&](int s) { board->ChangeSkinRope(s); }},
      {"board", static_cast<int>(board->pad->pads.size()), 20000, [&](int s) { board->ChangePad(s); }},
  };
  const char* folder = std::getenv("SJ_CLOSEUPS");
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const Kind& kind = kinds[k];
    SCOPED_TRACE(kind.name);
    ASSERT_GE(kind.skins, 2);
    std::vector<GalleryPicture> looks;
    for (int s = 0; s < kind.skins; ++s) {
      manager->skinUsed[k] = s;  // as the shop stores it before it applies a skin
      kind.apply(s);
      game->Still();
      looks.push_back(game->Frame());
      if (folder && *folder) {
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(looks.back().Write(std::filesystem::path(folder) /
                                           ("skin-" + std::string(kind.name) + "-" + std::to_string(s) + ".png"),
                                       &error))
            << error;
      }
    }
    for (int a = 0; a < kind.skins; ++a) {
      for (int b = a + 1; b < kind.skins; ++b) {
        const long apart = Differing(looks[static_cast<std::size_t>(a)], looks[static_cast<std::size_t>(b)], 30);
        EXPECT_GT(apart, kind.apart) << kind.name << " skins " << a << " and " << b << " look alike (" << apart
                                     << " pixels apart)";
      }
    }
    manager->skinUsed[k] = 0;
    kind.apply(0);
  }
}

}  // namespace
