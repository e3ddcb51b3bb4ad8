#pragma once
// The keys the game reacts to. Escape doubles as the phone's back key.
#include "engine/scene/EnumNames.h"

namespace engine {

enum class Key {
  Unknown, Escape, Enter, Space, Backspace,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count  // not a key: the size of per-key tables
};
SJ_ENUM_NAMES(Key, Unknown, Escape, Enter, Space, Backspace, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q,
              R, S, T, U, V, W, X, Y, Z)

// The letter key for 'a'..'z' or 'A'..'Z'; Unknown for anything else.
constexpr Key KeyForLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
  if (letter >= 'A' && letter <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'A'));
  return Key::Unknown;
}

}  // namespace engine
