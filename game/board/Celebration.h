#pragma once
// The short celebration of a solved board: a wave of pops runs across its plugs, in board
// order, from the end of the last seat pop; all over about 1.2 s after the last seat, well
// before the result screen comes (1 s after the win, then 1.5 s), and a burst of confetti
// flies up from the board's middle for 1.5 s. It only moves the plugs' looks and shows
// particles, whose random numbers are not the game's; no rule or saved value sees it, so a run
// and its replay stay alike.
class LevelController;

class Celebration {
 public:
  // Once per board: later calls on a board that already celebrated do nothing.
  static void Play(LevelController& board);

  // The whole wave lasts at most this long, however many plugs the board holds.
  static constexpr float WAVE_TIME = 0.6f;
  // The gap between two plugs' pops on a small board.
  static constexpr float STEP = 0.07f;

 private:
  static void Confetti(LevelController& board);
};
