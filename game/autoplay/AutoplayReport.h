#pragma once
// What the built-in player prints: one JSON line per finished board, then one summary line.
// Lines are flushed as they are written, so a run that dies keeps the boards it finished.
//
//   {"board":1,"mode":"campaign","level":1,"map":1,"moves":3,"least":3,"won":true,
//    "coins":1234,"time":12.5,"instrument":false}
//   {"summary":true,"ok":true,"boards":1,"won":1,"lost":0,"coins":1234,"latestLevel":2,
//    "realSeconds":0.8,"gameSeconds":21.3}
#include <iosfwd>
#include <string>
#include <vector>

// One finished board: won, or lost (the limited-move mode ran out of moves).
struct BoardRecord {
  int board = 0;          // 1-based, in the order the boards finished
  std::string mode;       // campaign, limited or timetrial
  int level = 0;          // the level number the board was played as
  int map = 0;            // the map it was built from
  int moves = 0;          // moves made on it
  int least = 0;          // the fewest moves that solve it from its start
  bool won = false;
  int coins = 0;          // the player's coins once the board's payout is in
  double time = 0;        // seconds of play on it (game time)
  bool instrument = false;  // an instrument reward was claimed after it
};

struct SummaryRecord {
  bool ok = false;            // every board went as planned
  std::string error;          // why not, when not
  int coins = 0;
  int latestLevel = 0;
  double realSeconds = 0;     // wall-clock seconds the run took
  double gameSeconds = 0;     // game seconds it played
  // Time trial only: boards cleared and seconds played in the trial, its payout.
  bool timeTrial = false;
  int trialBoards = 0;
  double trialSeconds = 0;
  int trialCoins = 0;
};

class AutoplayReport {
 public:
  explicit AutoplayReport(std::ostream& out) : out_(out) {}

  void Board(const BoardRecord& record);
  // Counts the boards written so far into the summary line.
  void Summary(const SummaryRecord& record);

  const std::vector<BoardRecord>& boards() const { return boards_; }
  int won() const;
  int lost() const;

 private:
  std::ostream& out_;
  std::vector<BoardRecord> boards_;
};
