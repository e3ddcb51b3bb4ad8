#pragma once
// The built-in player. Each frame it looks at the screen the UI manager shows and decides one
// thing: tap the next button, drag the next plug, or wait. It starts a game from the menu's
// button for its mode, solves each board in the fewest moves (planned once per board and after
// a retry, planned again when a plug settles somewhere unexpected), collects every payout and
// instrument reward, and writes one report line per finished board.
//
//   campaign   Play, then board after board through the result screen's Next.
//   limited    Limited Move; with `blunder` the first board is lost on purpose, its lose
//              screen pays out, Retry brings it back and it is solved.
//   timetrial  Time Trials; boards until the clock runs out (at most `boards`: after that many
//              it waits for the clock), then it collects the trial's payout and goes home.
//
// A run that makes no progress for `stuckSeconds` fails, naming the screen and what it waited for.
//
// The player is a frame driver (engine/app/FrameDriver.h): the front-end gives it each gap
// between frames. A decision that starts a gesture plays the gesture's frames before the next
// decision; a decision to wait lets one frame run.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/FrameDriver.h"
#include "engine/scene/Object.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/autoplay/Finger.h"
#include "game/autoplay/MovePlan.h"
#include "game/core/Enums.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class GameManager;
class LevelController;
class UIManager;

enum class AutoplayMode { CAMPAIGN, LIMITED, TIMETRIAL };

struct AutoplayOptions {
  long boards = 1;                          // boards to win (the time trial: at most)
  AutoplayMode mode = AutoplayMode::CAMPAIGN;
  bool blunder = false;                     // limited only: lose the first board on purpose first
  double stuckSeconds = 120;                // unscaled seconds without progress that fail the run
};

class AutoPlayer final : public engine::FrameDriver {
 public:
  AutoPlayer(engine::Application& app, AutoplayOptions options, AutoplayReport& report);

  // Plays one gap between frames; false once every planned board is finished or the run failed.
  bool Step() override;
  // Writes the summary line; 0 when every board went as planned, else 1. A run cut short
  // before it was over fails.
  int Finish() override;
  const std::string& failure() const { return failure_; }

  // "campaign", "limited", "timetrial" and back.
  static std::string_view ModeName(AutoplayMode mode);
  static std::optional<AutoplayMode> ModeFromName(std::string_view name);

 private:
  // One decision. A gesture it starts plays its frames before the next decision; otherwise one
  // frame runs.
  void Act();
  // After the last decision's frames: fails a run that made no progress for too long.
  void CheckStuck();
  void OnMenu(UIManager& ui, GameManager& game);
  void OnBoard(GameManager& game);
  void OnResult(UIManager& ui, GameManager& game);
  void OnLose(UIManager& ui, GameManager& game);
  void OnTrialResult(UIManager& ui, GameManager& game);

  // A new board, or the same one after a retry: read it and plan its moves.
  bool BeginBoard(LevelController& board, GameManager& game);
  // The last drop ended the board: won, or lost when its moves ran out.
  void FinishBoard(bool won, GameManager& game);
  // Taps `object` when a tap would reach it; otherwise waits, saying for what and why not.
  bool TapWhenReady(const engine::GameObject* object, const std::string& what);
  // After a collect: waits for the coins to arrive, then writes the board's line.
  void CheckPayout(GameManager& game);
  bool WonEnough() const { return wins_ >= options_.boards; }

  void Wait(std::string what) { waitingFor_ = std::move(what); }
  void Progress();
  void Fail(std::string why);
  static std::string ScreenName();  // "screen RESULT", the UI manager's current state
  std::string BoardName() const;    // "level 3 (map 3)"

  engine::Application& app_;
  AutoplayOptions options_;
  AutoplayReport& report_;
  Finger finger_;
  MovePlan plan_;

  bool begun_ = false;       // the first step has run
  bool over_ = false;        // Step returned false
  bool reported_ = false;    // the summary is written
  std::chrono::steady_clock::time_point wallStart_;
  bool acted_ = false;       // this decision started a gesture
  bool done_ = false;
  std::string failure_;
  std::string waitingFor_ = "the game to start";
  double lastProgress_ = 0;  // unscaled time of the last step forward
  std::optional<UISTATE> lastScreen_;

  bool started_ = false;     // the mode's button on the menu was tapped
  int wins_ = 0;

  // The board being played.
  engine::Ref<LevelController> board_;
  int boardLevel_ = 0;
  int boardMap_ = 0;
  bool needPlan_ = true;     // plan before the next move (new board, or after a retry)
  bool blundering_ = false;  // running this attempt out of moves on purpose
  bool blunderDone_ = false;
  bool dropPending_ = false; // a plug was released; waiting for it to settle
  int movesBeforeDrop_ = 0;

  // A finished board waiting for its payout, and the collect under way.
  std::optional<BoardRecord> finished_;
  bool collectTapped_ = false;
  int payoutTarget_ = 0;

  // The time trial's end.
  float lastTrialClock_ = 0;
  bool trialCollectTapped_ = false;
  bool trialPaid_ = false;
  int trialCoins_ = 0;
};
