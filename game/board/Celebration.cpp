#include "game/board/Celebration.h"

#include <algorithm>

#include "game/board/LevelController.h"
#include "game/board/Plug.h"

void Celebration::Play(LevelController& board) {
  if (board.Celebrated()) return;
  board.Celebrated(true);
  const int count = static_cast<int>(board.plugs.size());
  if (count == 0) return;
  const float step = std::min(STEP, WAVE_TIME / static_cast<float>(count));
  for (int i = 0; i < count; ++i) {
    // After the seat pop of the plug that solved the board, which the wave must not cut short.
    const float delay = Plug::POP_TIME + static_cast<float>(i) * step;
    if (Plug* plug = board.plugs[static_cast<std::size_t>(i)].get()) plug->Pop(delay);
  }
}
