/*
 * Plays the game through its own screens, one decision per step. Step first lets the finger play
 * out the gesture under way, then Act picks the handler for the current screen, which ends in a
 * tap, a drag, a Wait, a Fail or the end of the run. Outside the time trial, a finished board
 * travels as finished_: FinishBoard fills it, OnResult or OnLose taps the button that collects,
 * and CheckPayout reports it and clears it. Progress restarts the stuck timer, and a recorded
 * failure ends the run in Step.
 */
#include "game/autoplay/AutoPlayer.h"

#include <chrono>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/scene/EnumNames.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "game/autoplay/BoardReader.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UILose.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"

namespace {

// Passes a null button on as a null object, so that TapWhenReady can fail with the button's name
// instead of a null being dereferenced here.
const engine::GameObject* ObjectOf(const engine::Button* button) { return button ? &button->gameObject() : nullptr; }

// The result screen after level n - 1 opens the instrument reward when that level completes
// one of the first instruments' groups of five (levels 5, 10 and 15).
bool InstrumentRewardAfter(int completedLevel) {
  // Level 10 passes with 10 / 5 = 2. Level 20 is also a multiple of five, but 20 / 5 = 4 is past
  // the third group. The first test keeps out 0, which the remainder alone would accept.
  return completedLevel >= 5 && completedLevel % 5 == 0 && completedLevel / 5 <= 3;
}

}  // namespace

// The options are copied, while the application and the report are held by reference and must
// outlive the player.
AutoPlayer::AutoPlayer(engine::Application& app, AutoplayOptions options, AutoplayReport& report)
    : app_(app), options_(options), report_(report), finger_(app) {}

std::string_view AutoPlayer::ModeName(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::LIMITED:
      return "limited";
    case AutoplayMode::TIMETRIAL:
      return "timetrial";
    default:
      return "campaign";
  }
}

// Compares against ModeName, so the spellings live in one place. The match is exact and
// case-sensitive, and an unknown name gives nullopt rather than a default mode.
std::optional<AutoplayMode> AutoPlayer::ModeFromName(std::string_view name) {
  for (AutoplayMode mode : {AutoplayMode::CAMPAIGN, AutoplayMode::LIMITED, AutoplayMode::TIMETRIAL}) {
    if (ModeName(mode) == name) return mode;
  }
  return std::nullopt;
}

bool AutoPlayer::Step() {
  if (over_) return false;
  if (!begun_) {
    begun_ = true;
    wallStart_ = std::chrono::steady_clock::now();
    lastProgress_ = app_.clock().realTime();
    // Checked on the first step, before anything is tapped. The failure test further down ends the
    // run within this same call.
    if (options_.blunder && options_.mode != AutoplayMode::LIMITED) {
      Fail("a deliberate loss needs the limited-move mode");
    }
  } else {
    // The last decision's frames have run: its gesture's, or the one frame of waiting.
    if (finger_.Continue()) return true;
    // A gesture is a step forward once its last frame has run.
    if (acted_) Progress();
    CheckStuck();
  }
  // Tested before hasQuit, so a game that quits once the run is done does not turn a success into
  // a failure.
  if (done_ || !failure_.empty()) {
    over_ = true;
    return false;
  }
  if (app_.hasQuit()) {
    Fail("the game quit before the run was over");
    over_ = true;
    return false;
  }
  // Cleared before each decision, so the next step credits progress only for a gesture that this
  // decision started.
  acted_ = false;
  Act();
  if (done_ || !failure_.empty()) {
    over_ = true;
    return false;
  }
  return true;
}

void AutoPlayer::CheckStuck() {
  // Measured on the unscaled clock. With the default of 120, a gap of exactly 120 seconds still
  // passes and anything longer fails. waitingFor_ holds the text of the latest Wait, which is what
  // the message names.
  if (!failure_.empty() || app_.clock().realTime() - lastProgress_ <= options_.stuckSeconds) return;
  Fail("stuck on " + ScreenName() + (boardLevel_ > 0 ? " (" + BoardName() + ")" : std::string()) + " for " +
       std::to_string(static_cast<int>(options_.stuckSeconds)) + " s, waiting for " + waitingFor_);
}

int AutoPlayer::Finish() {
  // A second call writes no second summary and only gives the same status again.
  if (reported_) return failure_.empty() ? 0 : 1;
  reported_ = true;
  // Must come before the summary is filled, since ok and error are read from failure_. An earlier
  // failure keeps its own text, because Fail stores only the first.
  if (!over_) Fail("the run was stopped before it was over, waiting for " + waitingFor_);
  SummaryRecord summary;
  summary.ok = failure_.empty();
  summary.error = failure_;
  if (GameManager* game = GameManager::Instance()) {
    summary.coins = game->Money();
    summary.latestLevel = game->LatestLevel();
    if (options_.mode == AutoplayMode::TIMETRIAL) {
      summary.timeTrial = true;
      summary.trialBoards = game->totalStageTimeTrial;
      summary.trialSeconds = game->totalTimePlayTimeTrial;
      summary.trialCoins = trialCoins_;
    }
  }
  const auto wallEnd = std::chrono::steady_clock::now();
  // wallStart_ is set by the first step, so a run that never began reports 0 instead of a span
  // from an unset start.
  summary.realSeconds = begun_ ? std::chrono::duration<double>(wallEnd - wallStart_).count() : 0;
  summary.gameSeconds = app_.clock().time();
  report_.Summary(summary);
  return summary.ok ? 0 : 1;
}

void AutoPlayer::Act() {
  UIManager* ui = UIManager::Instance();
  GameManager* game = GameManager::Instance();
  if (!ui || !game) return Wait("the UI and game managers");
  if (!ui->FirstSwitchDone()) return Wait("the start-up loading to show the menu");
  // lastScreen_ starts empty and so differs from any state: the first screen seen counts as
  // progress, as does each later change.
  if (lastScreen_ != ui->currState) {
    lastScreen_ = ui->currState;
    Progress();
  }
  // Coins fly on across the next screen switch; the board's line waits for the last of them.
  if (finished_ && collectTapped_) return CheckPayout(*game);

  switch (ui->currState) {
    case UISTATE::MENU:
      return OnMenu(*ui, *game);
    case UISTATE::INGAME:
    case UISTATE::INGAME_TIME:
      return OnBoard(*game);
    case UISTATE::RESULT:
      return OnResult(*ui, *game);
    case UISTATE::LOSE:
      return OnLose(*ui, *game);
    case UISTATE::RESULT_TIME:
      return OnTrialResult(*ui, *game);
    default:
      return Wait("a screen the player plays (it never opens this one)");
  }
}

void AutoPlayer::OnMenu(UIManager& ui, GameManager& game) {
  if (trialPaid_) {
    // Home brings the campaign's board back behind the menu, then leaves the trial.
    if (game.isTimeTrial || game.onLoad) return Wait("the campaign's board to come back behind the menu");
    done_ = true;
    return;
  }
  // The menu can stay up for some frames after the tap. Without this the player would tap the
  // button again.
  if (started_) return Wait("the game to leave the menu");
  if (game.onLoad) return Wait("the board behind the menu to load");
  UIMenu* menu = ui.GetUIMenu();
  if (!menu) return Fail("the menu screen is missing");
  const engine::Button* button = nullptr;
  std::string what;
  switch (options_.mode) {
    case AutoplayMode::LIMITED:
      button = menu->limitedMove.get();
      what = "the menu's Limited Move button";
      break;
    case AutoplayMode::TIMETRIAL:
      button = menu->timeTrial.get();
      what = "the menu's Time Trials button";
      break;
    default:
      button = menu->play.get();
      what = "the menu's Play button";
  }
  if (!button) return Fail(what + " is missing from the menu");
  // Set only when the tap really started. Otherwise the next decision looks the button up and
  // tries again.
  if (TapWhenReady(ObjectOf(button), what)) started_ = true;
}

void AutoPlayer::OnBoard(GameManager& game) {
  LevelController* board = game.GetLevelController();
  // A released plug is judged before anything else: it must settle, have counted as a move and sit
  // on its socket. Only then is the board's end looked at. If the board is still in play, the code
  // runs on and picks the next move in this same decision.
  if (dropPending_) {
    if (!board || board != board_.get()) return Fail("the board went away while a plug was on its way");
    if (!BoardReader::Settled(*board)) return Wait("the dropped plug to settle in its socket");
    dropPending_ = false;
    Progress();
    if (game.TotalMoves() == movesBeforeDrop_) return Fail(BoardName() + ": a drag was not counted as a move");
    if (const std::string off = BoardReader::PlugOffItsSocket(*board); !off.empty()) return Fail(BoardName() + ": " + off);
    // The drop took the game out of play, so the board is over, and WinChecker tells a win from a
    // loss.
    if (!game.IsGameplay()) return FinishBoard(board->WinChecker(), game);
  }
  if (finished_) return Wait("the screen that pays for the finished board");
  if (!board || game.onLoad || !game.IsGameplay()) return Wait("the board to go live");
  // A new board is live while it still slides into place: the sockets move under the finger,
  // and a drop aimed at one may land nearer another. A careful player waits.
  if (const engine::GameObject* holder = game.Environment(); holder && engine::Tweener::Main().IsTweening(&holder->transform())) {
    return Wait("the board to finish sliding in");
  }
  if (!BoardReader::Settled(*board)) return Wait("the plugs to come to rest");
  // Planning happens for a board not seen before or after a loss set needPlan_. On false,
  // BeginBoard has already recorded the failure.
  if ((board != board_.get() || needPlan_) && !BeginBoard(*board, game)) return;

  // A falling trial clock counts as progress, so this long wait does not trip the stuck check. A
  // clock that stands still does.
  if (WonEnough()) {
    // Only the time trial gets here: its clock ends the run, and it runs down while we wait.
    if (game.timeTrialCurrTimeLimit < lastTrialClock_) Progress();
    lastTrialClock_ = game.timeTrialCurrTimeLimit;
    return Wait("the trial clock to run out");
  }

  std::string why;
  // The plugs are read afresh for each move, so the plan is asked about the board as it is, not as
  // the last move should have left it.
  const std::optional<PuzzleState> now = BoardReader::Read(*board, &why);
  if (!now) return Fail(why);
  std::optional<PuzzleMove> move;
  if (blundering_) {
    move = MovePlan::Blunder(*now);
  } else {
    move = plan_.Next(*now, &why);
    if (!move) return Fail(BoardName() + ": " + why);
  }
  Plug* plug = board->plugs[move->plug].get();
  // The plan counts sockets from 0 and the board's Socket from 1, so planned socket 0 is
  // Socket(1). The plug index is used unchanged.
  Holder* socket = board->Socket(move->socket + 1);
  if (!plug || !socket) return Fail(BoardName() + ": the planned plug or socket is missing");
  // Taken before the drag starts, because OnBoard later compares it with the new count to see that
  // the drop was a move.
  const int before = game.TotalMoves();
  why = finger_.Drag(*plug, *socket);
  // An unreachable plug is no failure: no drop is marked pending, and the next decision reads the
  // board and chooses again.
  if (!why.empty()) return Wait("a plug the finger can reach: " + why);
  acted_ = true;
  dropPending_ = true;
  movesBeforeDrop_ = before;
  Progress();
}

bool AutoPlayer::BeginBoard(LevelController& board, GameManager& game) {
  if (&board != board_.get()) {
    board_ = &board;
    boardLevel_ = game.Level();
    boardMap_ = game.MapOnScreen();
    blundering_ = options_.blunder && !blunderDone_;
  } else {
    blundering_ = false;  // a retried board is played to win
  }
  needPlan_ = false;
  std::string why;
  const std::optional<PuzzleState> start = BoardReader::Read(board, &why);
  if (!start) {
    Fail(why);
    return false;
  }
  if (!plan_.Start(*start, &why)) {
    Fail(BoardName() + ": " + why);
    return false;
  }
  // A plan of 5 moves passes a limit of 5, and one of 6 fails at once rather than after a lost
  // board. The deliberate loss skips the test, but its retry comes through here again and is
  // checked.
  if (game.isLimitMove && !blundering_ && plan_.least() > board.limitMove) {
    Fail(BoardName() + " needs " + std::to_string(plan_.least()) + " moves but allows only " +
         std::to_string(board.limitMove));
    return false;
  }
  Progress();
  return true;
}

void AutoPlayer::FinishBoard(bool won, GameManager& game) {
  if (!won && options_.mode == AutoplayMode::TIMETRIAL) {
    // The clock ran out during this board: that is how a trial ends, not a lost board.
    Progress();
    return;
  }
  if (won && blundering_) return Fail(BoardName() + ": a move meant to waste a turn solved the board");
  // Past this point a loss can only be the deliberate one, which is why the branch below marks the
  // blunder as done.
  if (!won && !blundering_) {
    return Fail(BoardName() + " was lost after " + std::to_string(game.TotalMoves()) + " moves; the plan needed " +
                std::to_string(plan_.least()));
  }
  BoardRecord record;
  record.mode = std::string(ModeName(options_.mode));
  record.level = boardLevel_;
  record.map = boardMap_;
  record.moves = game.TotalMoves();
  record.least = plan_.least();
  record.won = won;
  record.time = game.TotalTimePlay();
  if (won) {
    ++wins_;
  } else {
    blunderDone_ = true;
    needPlan_ = true;  // the retry puts every plug back where the board began
  }
  Progress();
  if (options_.mode == AutoplayMode::TIMETRIAL) {
    // Trial boards pay nothing one by one; the trial's result screen pays for them all.
    record.board = static_cast<int>(report_.boards().size()) + 1;
    record.coins = game.Money();
    report_.Board(record);
    lastTrialClock_ = game.timeTrialCurrTimeLimit;
    return;
  }
  // The board number and the coins are still unset here. CheckPayout fills them in once the payout
  // has arrived.
  finished_ = record;
}

void AutoPlayer::OnResult(UIManager& ui, GameManager& game) {
  // CheckPayout has already cleared the record, so this screen is paid for and only has to go
  // away.
  if (!finished_) return Wait("the next board after the result screen");
  if (!finished_->won) return Fail("the result screen opened for a board that was lost");
  UIGetInstrument* reward = ui.GetUIGetInstrument();
  const engine::GameObject* popUp = ui.getInstrument.get();
  if (popUp && popUp->activeInHierarchy()) {
    // The Collect tap has been made but the pop-up is still closing, so it must not be tapped
    // again.
    if (finished_->instrument) return Wait("the instrument reward pop-up to close");
    if (!reward) return Fail("the instrument reward pop-up has no screen component");
    if (TapWhenReady(ObjectOf(reward->collect.get()), "the instrument reward's Collect button")) {
      finished_->instrument = true;
    }
    return;
  }
  // The level just completed is one before the level the game has moved on to.
  const int completed = game.Level() - 1;
  // The pop-up may not be open yet. Tapping Next now would move on without the reward, so the
  // player holds back until it has been claimed.
  if (InstrumentRewardAfter(completed) && !finished_->instrument) {
    return Wait("the instrument reward pop-up after level " + std::to_string(completed));
  }
  UIResult* result = ui.GetUIResult();
  if (!result) return Fail("the result screen is missing");
  // Worked out before the tap's frames run and the coins start to move: 200 coins with 50 pending
  // gives a target of 250. It is refreshed on each decision until the tap starts.
  payoutTarget_ = game.Money() + game.TempMoney();
  if (TapWhenReady(ObjectOf(result->nextStage.get()), "the result screen's Next button")) collectTapped_ = true;
}

void AutoPlayer::OnLose(UIManager& ui, GameManager& game) {
  if (!finished_) return Wait("the retry to bring the board back");
  if (finished_->won) return Fail("the lose screen opened for a board that was won");
  UILose* lose = ui.GetUILose();
  if (!lose) return Fail("the lose screen is missing");
  payoutTarget_ = game.Money() + game.TempMoney();
  if (TapWhenReady(ObjectOf(lose->retry.get()), "the lose screen's Retry button")) collectTapped_ = true;
}

void AutoPlayer::CheckPayout(GameManager& game) {
  // Waiting here is not progress, so coins that never reach the exact target end in the stuck
  // failure.
  if (game.Money() != payoutTarget_) {
    return Wait("the coins to reach " + std::to_string(payoutTarget_) + " (now " + std::to_string(game.Money()) + ")");
  }
  finished_->board = static_cast<int>(report_.boards().size()) + 1;
  finished_->coins = game.Money();
  report_.Board(*finished_);
  // Copied out because the reset on the next line destroys the record.
  const bool won = finished_->won;
  finished_.reset();
  collectTapped_ = false;
  Progress();
  if (won && WonEnough()) done_ = true;
}

void AutoPlayer::OnTrialResult(UIManager& ui, GameManager& game) {
  if (trialPaid_) return Wait("the way home to the menu");
  // Goes through three stages over several decisions: tap Next, wait for the coins, then mark the
  // trial as paid. OnMenu ends the run once the game is home again.
  if (trialCollectTapped_) {
    if (game.Money() != payoutTarget_) {
      return Wait("the trial's coins to reach " + std::to_string(payoutTarget_) + " (now " +
                  std::to_string(game.Money()) + ")");
    }
    trialPaid_ = true;
    Progress();
    return;
  }
  UIResultTime* result = ui.GetUIResultTime();
  if (!result) return Fail("the time-trial result screen is missing");
  // Kept in a member because the summary reports the payout after the pending coins have been paid
  // in.
  trialCoins_ = game.TempMoney();
  payoutTarget_ = game.Money() + trialCoins_;
  if (TapWhenReady(ObjectOf(result->nextStage.get()), "the time-trial result's Next button")) {
    trialCollectTapped_ = true;
  }
}

// A missing object fails the run, while one the finger cannot reach yet only waits. True means the
// tap has started, so callers set their "tapped" flags on that alone.
bool AutoPlayer::TapWhenReady(const engine::GameObject* object, const std::string& what) {
  if (!object) {
    Fail(what + " is missing");
    return false;
  }
  const std::string why = finger_.Tap(*object);
  if (!why.empty()) {
    Wait(what + " (" + why + ")");
    return false;
  }
  acted_ = true;
  Progress();
  return true;
}

void AutoPlayer::Progress() { lastProgress_ = app_.clock().realTime(); }

void AutoPlayer::Fail(std::string why) {
  // Keeps the first reason, since later failures may only follow from it.
  if (failure_.empty()) failure_ = std::move(why);
}

std::string AutoPlayer::ScreenName() {
  const UIManager* ui = UIManager::Instance();
  if (!ui || !ui->FirstSwitchDone()) return "the start-up loading";
  return "screen " + std::string(engine::EnumName(ui->currState));
}

std::string AutoPlayer::BoardName() const {
  return "level " + std::to_string(boardLevel_) + " (map " + std::to_string(boardMap_) + ")";
}
