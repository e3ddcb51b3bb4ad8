// The life of one game: starting on the board on screen, judging it after every move, the win,
// the loss and the end of a time trial with their rewards, retrying and going home.
#include <string>
#include <vector>

#include "engine/routine/Waits.h"
#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/core/RotatorCamera.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kStartDelaySeconds = 1.0f;
constexpr float kWinDelaySeconds = 1.0f;
constexpr float kLoseDelaySeconds = 0.5f;
constexpr float kTimeOutDelaySeconds = 0.5f;
constexpr float kResultScreenDelaySeconds = 1.5f;
constexpr float kRetryDelaySeconds = 0.7f;
constexpr float kTrialSecondsPerBoard = 4.0f;
constexpr std::int32_t kLoseReward = 50;
constexpr std::int32_t kTrialRewardPerBoard = 100;
// Every fifth level won unlocks the next instrument.
constexpr std::int32_t kUnlockEvery = 5;

void AskForScreen(UISTATE state, float delay) {
  if (UIManager* ui = UIManager::Instance()) ui->UIState(state, delay);
}

}  // namespace

void GameManager::ShowTrialTimer() {
  UIManager* ui = UIManager::Instance();
  UIGameplay* panel = ui ? ui->uiGameplayTime.get() : nullptr;
  engine::Text* label = panel ? panel->timer.get() : nullptr;
  if (!label) return;
  // Truncated toward zero: 59.7 s shows as 59, -0.3 s as 0.
  label->SetText(std::to_string(static_cast<int>(timeTrialCurrTimeLimit)) + "s");
}

// ---- start ----

void GameManager::StartGame(bool timeTrial) { StartRoutine(_StartGame(timeTrial)); }

engine::StagedRoutine GameManager::_StartGame(bool timeTrial) {
  if (RotatorCamera* rig = rotatorCamera.get()) rig->PlayCamera();
  if (timeTrial) {
    engine::StagedRoutine firstBoard = TimeTrialLoadStage();
    co_await firstBoard;
    co_return;
  }
  co_await engine::WaitForSeconds{kStartDelaySeconds};
  isGameplay = true;
}

// ---- judging a move ----

void GameManager::FinishGame() {
  // Only a live board is judged. A plug still gliding when the trial clock ran out lands
  // after the end: judging it then would end the trial twice or start another board behind
  // the result screen.
  if (!isGameplay) {
    SoundCheck();
    return;
  }
  LevelController* board = levelController.get();
  if (board && board->WinChecker()) {
    isGameplay = false;
    if (level % kUnlockEvery == 0) UnlockableInstrument(UnlockableInstrument() + 1);
    StartRoutine(Wait(
        [this] {
          if (isTimeTrial) {
            ++totalStageTimeTrial;
            timeTrialCurrTimeLimit += kTrialSecondsPerBoard;
            StartRoutine(TimeTrialLoadStage());
            return;
          }
          AddLatestLevel();
          if (AdsManager* ads = AdsManager::Instance()) {
            ads->SendAnalytics("level_end", "level", std::to_string(LatestLevel()));
          }
          if (LevelController* won = levelController.get()) tempMoney = won->MoneyCounter();
          AskForScreen(UISTATE::RESULT, kResultScreenDelaySeconds);
        },
        kWinDelaySeconds));
  } else if (board && board->LoseChecker()) {
    isGameplay = false;
    tempMoney = kLoseReward;
    StartRoutine(Wait([] { AskForScreen(UISTATE::LOSE, 0); }, kLoseDelaySeconds));
  } else if (isTimeTrial && timeTrialCurrTimeLimit < 0) {
    isGameplay = false;
    CheckBestTimeTrial(totalTimePlayTimeTrial, static_cast<float>(totalStageTimeTrial));
    if (AdsManager* ads = AdsManager::Instance()) {
      ads->SendAnalytics("tt_end", std::vector<AnalyticsParameter>{
                                       {"time", std::to_string(static_cast<int>(totalTimePlayTimeTrial))},
                                       {"board_cleared", std::to_string(totalStageTimeTrial)},
                                   });
    }
    tempMoney = totalStageTimeTrial * kTrialRewardPerBoard;
    StartRoutine(Wait([] { AskForScreen(UISTATE::RESULT_TIME, 0); }, kTimeOutDelaySeconds));
  }
  SoundCheck();
}

// ---- retry and home ----

void GameManager::RetryLevel() {
  isGameplay = false;
  tempMoney = 0;
  totalMoves = 0;
  totalTimePlay = 0;
  if (LevelController* board = levelController.get()) board->ResetAll();
  SoundCheck();
  StartRoutine(Wait([this] { isGameplay = true; }, kRetryDelaySeconds));
}

void GameManager::Home() { StartRoutine(_Home()); }

engine::StagedRoutine GameManager::_Home() {
  isGameplay = false;
  tempMoney = 0;
  totalMoves = 0;
  totalTimePlay = 0;
  if (RotatorCamera* rig = rotatorCamera.get()) rig->MainMenuCamera();
  if (isTimeTrial) {
    // The campaign's board comes back behind the menu.
    engine::StagedRoutine campaignBoard = LoadLevel(true, false, false, 0);
    co_await campaignBoard;
    isTimeTrial = false;
  } else if (LevelController* board = levelController.get()) {
    board->ResetAll();
  }
  SoundCheck();
}

// ---- progress and bests ----

void GameManager::AddLatestLevel() {
  // The last level there is stays the latest: a win there replays it rather than overflow.
  if (level >= UserData::MAX_LEVEL) return;
  if (level == LatestLevel()) LatestLevel(level + 1);
  ++level;
}

void GameManager::CheckBestTimeTrial(float currBestTime, float currBestBoard) {
  if (currBestTime > BestTime()) BestTime(currBestTime);
  if (currBestBoard > BestBoard()) BestBoard(currBestBoard);
}

engine::StagedRoutine GameManager::Wait(std::function<void()> action, float time) {
  co_await engine::WaitForSeconds{time};
  if (action) action();
}
