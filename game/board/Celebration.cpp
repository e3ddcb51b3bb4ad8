#include "game/board/Celebration.h"

#include <algorithm>

#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/effects/ParticleManager.h"

void Celebration::Confetti(LevelController& board) {
  ParticleManager* particles = ParticleManager::Instance();
  if (!particles) return;
  // From the middle of the plugs, just above them.
  engine::Vec3 middle{0, 0, 0};
  int seen = 0;
  for (const engine::Ref<Plug>& plug : board.plugs) {
    if (!plug) continue;
    middle += plug->transform().position();
    ++seen;
  }
  if (seen == 0) return;
  middle /= static_cast<float>(seen);
  particles->StartParticle(ParticleManager::SOLVED_EFFECT, middle + engine::Vec3(0, 0.6f, 0),
                           ParticleManager::UpwardRotation(), ParticleManager::SOLVED_EFFECT_TIME);
}

void Celebration::Play(LevelController& board) {
  if (board.Celebrated()) return;
  board.Celebrated(true);
  const int count = static_cast<int>(board.plugs.size());
  if (count == 0) return;
  Confetti(board);
  const float step = std::min(STEP, WAVE_TIME / static_cast<float>(count));
  for (int i = 0; i < count; ++i) {
    // After the seat pop of the plug that solved the board, which the wave must not cut short.
    const float delay = Plug::POP_TIME + static_cast<float>(i) * step;
    if (Plug* plug = board.plugs[static_cast<std::size_t>(i)].get()) plug->Pop(delay);
  }
}
