// The shipped game played by its built-in player, as a user runs it: the program itself on the
// real content, with a fresh data folder, read back through its report lines and its state dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;                     // the program's exit status
  std::vector<nlohmann::json> boards;  // one per finished board, in order
  nlohmann::json summary;
  nlohmann::json dump;                 // the state at quit
};

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(SJ_E2E_WORK) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Runs socketjam headless with `flags` on `data`; stderr (the game's log) goes to a file there.
Outcome Play(const fs::path& data, const std::string& flags) {
  const fs::path dump = data / "dump.json";
  const std::string command = std::string(SJ_SOCKETJAM) + " --headless --data-dir " + data.string() +
                              " --dump-state " + dump.string() + " " + flags + " 2>" + (data / "log.txt").string();
  Outcome run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  std::string line;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (line.empty() || line[0] != '{') {  // the frame-budget run's closing words
      line.clear();
      continue;
    }
    const nlohmann::json entry = nlohmann::json::parse(line);
    if (entry.contains("summary")) {
      run.summary = entry;
    } else {
      run.boards.push_back(entry);
    }
    line.clear();
  }
  const int status = pclose(out);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::ifstream file(dump); file) run.dump = nlohmann::json::parse(file);
  return run;
}

TEST(AutoplayRun, TheCampaignIsWonLevelByLevelAndTheNextRunGoesOnFromWhereItStopped) {
  const fs::path data = FreshFolder("campaign");
  const Outcome first = Play(data, "--autoplay 40 --mode campaign --seed 1");
  ASSERT_EQ(first.status, 0) << first.summary.dump();
  ASSERT_EQ(first.boards.size(), 40u);
  for (int level = 1; level <= 40; ++level) {
    const nlohmann::json& board = first.boards[level - 1];
    EXPECT_EQ(board["level"], level);
    EXPECT_EQ(board["map"], level);
    EXPECT_TRUE(board["won"]) << board;
    EXPECT_EQ(board["moves"], board["least"]) << board;
    // The instrument reward opens after every fifth level while instruments remain to win.
    EXPECT_EQ(board["instrument"].get<bool>(), level == 5 || level == 10 || level == 15) << board;
    if (level > 1) {
      EXPECT_GT(board["coins"].get<int>(), first.boards[level - 2]["coins"].get<int>());
    }
  }
  EXPECT_EQ(first.summary["latestLevel"], 41);
  EXPECT_EQ(first.summary["coins"], first.boards.back()["coins"]);
  const nlohmann::json& record = first.dump["store"]["record"];
  EXPECT_EQ(record["latestLevel"], 41);
  EXPECT_EQ(record["money"], first.summary["coins"]);
  EXPECT_EQ(record["unlockableInstrument"], 1 + 40 / 5) << "the fan, and one more every five levels";

  const Outcome again = Play(data, "--autoplay 1 --mode campaign --seed 2");
  ASSERT_EQ(again.status, 0) << again.summary.dump();
  ASSERT_EQ(again.boards.size(), 1u);
  EXPECT_EQ(again.boards[0]["level"], 41);
  EXPECT_GT(again.boards[0]["coins"].get<int>(), first.summary["coins"].get<int>());
  EXPECT_EQ(again.dump["store"]["record"]["latestLevel"], 42);
}

TEST(AutoplayRun, ALimitedBoardLostOnPurposePaysFiftyAndIsWonOnRetry) {
  const fs::path data = FreshFolder("limited");
  const Outcome run = Play(data, "--autoplay 1 --mode limited --blunder --seed 1");
  ASSERT_EQ(run.status, 0) << run.summary.dump();
  ASSERT_EQ(run.boards.size(), 2u);
  const nlohmann::json& lost = run.boards[0];
  const nlohmann::json& won = run.boards[1];
  EXPECT_FALSE(lost["won"]);
  EXPECT_TRUE(won["won"]);
  EXPECT_EQ(lost["level"], 1);
  EXPECT_EQ(won["level"], 1) << "the retry plays the same level";
  EXPECT_EQ(won["moves"], won["least"]);
  EXPECT_GT(lost["moves"].get<int>(), 0);
  EXPECT_EQ(run.summary["lost"], 1);
  EXPECT_EQ(run.dump["store"]["record"]["latestLevel"], 2);
  EXPECT_EQ(run.dump["store"]["record"]["money"], run.summary["coins"]);
  // The lose screen paid 50 before the retry, on top of the purse a new player starts with.
  const Outcome fresh = Play(FreshFolder("limited-fresh"), "--frames 1");
  ASSERT_EQ(fresh.status, 0);
  EXPECT_EQ(lost["coins"].get<int>(), fresh.dump["gameManager"]["properties"]["Money"].get<int>() + 50);
}

TEST(AutoplayRun, ATimeTrialPlaysBoardsUntilItsClockRunsOutAndKeepsItsBests) {
  const fs::path data = FreshFolder("timetrial");
  const Outcome run = Play(data, "--autoplay 100 --mode timetrial --seed 1");
  ASSERT_EQ(run.status, 0) << run.summary.dump();
  const int cleared = run.summary["trialBoards"];
  EXPECT_GT(cleared, 1);
  EXPECT_LT(cleared, 100) << "the clock, not the board count, ended the trial";
  EXPECT_EQ(static_cast<int>(run.boards.size()), cleared);
  EXPECT_EQ(run.summary["trialCoins"], 100 * cleared);
  const nlohmann::json& record = run.dump["store"]["record"];
  EXPECT_EQ(record["bestBoard"].get<double>(), cleared);
  EXPECT_GT(record["bestTime"].get<double>(), 60.0);
  EXPECT_EQ(record["money"], run.summary["coins"]);
  EXPECT_EQ(record["latestLevel"], 1) << "a trial does not move the campaign on";
  EXPECT_EQ(run.dump["ui"]["currState"], "MENU");
}

}  // namespace
