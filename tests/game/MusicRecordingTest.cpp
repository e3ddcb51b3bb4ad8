// A solved board is a piece of music: the shipped game plays the last campaign board (eight sets,
// eight stems) with the recording device on, and the recording is taken apart stem by stem.
// Each stem's level in a stretch of the recording is found by least squares against the stems
// themselves, lined up by where each beat's source says it is in its loop: silent while its set
// is not connected, full once it is, and the whole never clips.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavRecorderDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "game/autoplay/BoardReader.h"
#include "game/autoplay/Finger.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/solver/PuzzleSolver.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "tests/engine/TestApp.h"
#include "tests/game/GestureSupport.h"

namespace {

constexpr double kRate = 48000;
constexpr int kLevel = 40;

// The recording's left channel from `first` for `count` frames, as floats.
std::vector<double> Stretch(const engine::AudioClip& recording, std::size_t first, std::size_t count) {
  std::vector<double> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = recording.Sample(first + i, 0);
  return out;
}

// Solves A g = b for a small dense system by Gaussian elimination with partial pivoting.
std::vector<double> SolveLinear(std::vector<std::vector<double>> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (std::size_t row = col + 1; row < n; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  std::vector<double> g(n);
  for (std::size_t row = n; row-- > 0;) {
    double sum = b[row];
    for (std::size_t k = row + 1; k < n; ++k) sum -= a[row][k] * g[k];
    g[row] = sum / a[row][row];
  }
  return g;
}

class MusicRecording : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    folder_ = testing_support::FreshFolder("music-recording");
    wav_ = folder_ / "board.wav";
    engine::AppConfig config;
    config.dataDir = folder_ / "data";
    config.assetRoot = SJ_GAME_ASSETS;
    config.seeded = true;
    config.seed = 3;
    config.recordAudio = wav_;
    app = std::make_unique<engine::HeadlessApp>(config);
    std::string error;
    ASSERT_TRUE(engine::LoadSceneFile(config.assetRoot / "Scenes" / "Main.scene.json", app->scene(),
                                      app->assets().Resolver(), &error))
        << error;
    game = app->scene().FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    game->isTesting = true;  // every load builds the last campaign board
    game->levelTesting = kLevel;
  }
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  std::uint64_t Recorded() { return dynamic_cast<engine::WavRecorderDevice&>(app->audio().device()).framesWritten(); }

  bool BoardReady() {
    LevelController* board = game->GetLevelController();
    const engine::GameObject* holder = game->Environment();
    return board && !game->onLoad && game->IsGameplay() && BoardReader::Settled(*board) &&
           !(holder && engine::Tweener::Main().IsTweening(&holder->transform()));
  }

  std::filesystem::path folder_;
  std::filesystem::path wav_;
  std::unique_ptr<engine::HeadlessApp> app;
  GameManager* game = nullptr;
};

TEST_F(MusicRecording, EveryStemComesInWhenItsSetConnectsAndTheWholeNeverClips) {
  Finger finger(*app);
  ASSERT_TRUE(app->AdvanceUntil([&] { return UIManager::Instance() && UIManager::Instance()->GetUIMenu() &&
                                             UIManager::Instance()->currState == UISTATE::MENU && !game->onLoad &&
                                             game->GetLevelController(); }, 30));
  app->AdvanceSeconds(1);
  const engine::Button* play = UIManager::Instance()->GetUIMenu()->play.get();
  ASSERT_NE(play, nullptr);
  ASSERT_EQ(finger.Tap(play->gameObject()), "");
  game_test::PlayGesture(*app, finger);
  ASSERT_TRUE(app->AdvanceUntil([&] { return BoardReady(); }, 30))
      << "state " << static_cast<int>(UIManager::Instance()->currState) << " onLoad " << game->onLoad << " gameplay "
      << game->IsGameplay() << " board " << (game->GetLevelController() != nullptr);
  LevelController& board = *game->GetLevelController();
  const std::size_t sets = board.setPlugs.size();
  ASSERT_EQ(sets, 8u) << "the last board plays every stem of its song";

  // Where each stem's loop stands at a known frame of the recording.
  struct Stem {
    std::shared_ptr<engine::AudioClip> clip;
    std::uint64_t recordedAt = 0;  // a frame of the recording ...
    double clipFrame = 0;          // ... and the loop's own frame then
    std::uint64_t silentUntil = 0; // the recording frame at which the drag that connected its set began
  };
  std::vector<Stem> stems(sets);
  app->AdvanceSeconds(1);  // the beats have been playing, silently, for a while
  for (std::size_t i = 0; i < sets; ++i) {
    engine::AudioSource* beat = board.setPlugs[i]->ItemBeat();
    ASSERT_NE(beat, nullptr);
    ASSERT_TRUE(beat->isPlaying()) << "set " << i;
    stems[i].clip = beat->clip;
    stems[i].recordedAt = Recorded();
    stems[i].clipFrame = beat->time() * kRate;
  }
  const std::uint64_t beforeAnyMove = Recorded();

  // The fewest moves, each dragged by a finger; after each, note which sets came in.
  std::string why;
  const std::optional<PuzzleState> start = BoardReader::Read(board, &why);
  ASSERT_TRUE(start) << why;
  const PuzzleSolution solution = SolveLeastMoves(*start);
  ASSERT_TRUE(solution.found);
  PuzzleState now = *start;
  for (const PuzzleMove& move : solution.moves) {
    const std::uint64_t dragStart = Recorded();
    ASSERT_EQ(finger.Drag(*board.plugs[move.plug], *board.holders[move.socket]), "");
    game_test::PlayGesture(*app, finger);
    ASSERT_TRUE(app->AdvanceUntil([&] { return BoardReader::Settled(board); }, 5));
    for (std::size_t i = 0; i < sets; ++i) {
      const bool connected = board.setPlugs[i]->isConnected;
      if (connected && !stems[i].silentUntil) stems[i].silentUntil = dragStart;
      ASSERT_TRUE(connected || !stems[i].silentUntil) << "set " << i << " came apart in a fewest-moves solve";
    }
  }
  ASSERT_TRUE(board.WinChecker());
  const std::uint64_t solvedAt = Recorded();
  app->AdvanceSeconds(6);  // every fade has ended, and a loop more
  app->Quit();
  app.reset();

  std::ifstream file(wav_, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  std::string error;
  const std::shared_ptr<engine::AudioClip> recording = engine::ReadWav(bytes, "board", &error);
  ASSERT_NE(recording, nullptr) << error;

  float peak = 0;
  for (float sample : recording->samples()) peak = std::max(peak, std::fabs(sample));
  EXPECT_LT(peak, 32767.0f / 32768.0f) << "the mix reached full scale";

  // Each stem's level over [first, first + count) of the recording, all stems fitted together.
  const auto levels = [&](std::uint64_t first, std::size_t count) {
    std::vector<std::vector<double>> columns(sets, std::vector<double>(count));
    for (std::size_t s = 0; s < sets; ++s) {
      const engine::AudioClip& clip = *stems[s].clip;
      const double length = static_cast<double>(clip.frames());
      for (std::size_t k = 0; k < count; ++k) {
        double at = std::fmod(stems[s].clipFrame + static_cast<double>(first + k) - static_cast<double>(stems[s].recordedAt), length);
        if (at < 0) at += length;
        columns[s][k] = clip.Sample(static_cast<std::size_t>(at), 0);
      }
    }
    const std::vector<double> heard = Stretch(*recording, first, count);
    std::vector<std::vector<double>> normal(sets, std::vector<double>(sets, 0));
    std::vector<double> right(sets, 0);
    for (std::size_t a = 0; a < sets; ++a) {
      for (std::size_t b = 0; b < sets; ++b) {
        for (std::size_t k = 0; k < count; ++k) normal[a][b] += columns[a][k] * columns[b][k];
      }
      for (std::size_t k = 0; k < count; ++k) right[a] += columns[a][k] * heard[k];
    }
    return SolveLinear(normal, right);
  };

  // Long stretches: the stems of one song share their chords, and the fit tells them apart best
  // over most of a loop; the plugs' clicks on the way average out.
  const std::size_t window = static_cast<std::size_t>(0.5 * kRate);
  const std::size_t loop = static_cast<std::size_t>(3.4 * kRate);
  const std::vector<double> silentStart = levels(beforeAnyMove - window, window);
  const std::vector<double> allIn = levels(solvedAt + static_cast<std::uint64_t>(2 * kRate), loop);
  for (std::size_t s = 0; s < sets; ++s) {
    EXPECT_NEAR(silentStart[s], 0.0, 0.02) << "stem " << s << " before any set connected";
    EXPECT_NEAR(allIn[s], 1.0, 0.1) << "stem " << s << " once the board is solved";
    ASSERT_NE(stems[s].silentUntil, 0u) << "set " << s;
    // From the first move up to the drag that connected its set it was still silent.
    const std::uint64_t span = std::min<std::uint64_t>(stems[s].silentUntil - beforeAnyMove, loop);
    if (span >= window) {
      const std::vector<double> before = levels(stems[s].silentUntil - span, span);
      EXPECT_NEAR(before[s], 0.0, 0.1) << "stem " << s << " before its set connected";
    }
  }
}

}  // namespace
