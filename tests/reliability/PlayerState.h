#pragma once
// The player as the game saves them: the record under "_data" and the three skin arrays, read
// from the store's rows the way the game reads them back, or taken from the "store" part of a
// state dump. Whatever the game could not read back is listed in `problems`.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/StoreFile.h"

namespace reliability {

inline constexpr int kSkinKinds = 3;  // 0 plug patterns, 1 wires, 2 boards
inline constexpr int kSkinColumns = 6;

struct PlayerRecord {
  bool sound = true;
  bool vibrate = true;
  bool BGM = true;
  bool tutorial = true;
  std::int64_t money = 100;
  std::int64_t latestLevel = 1;
  std::int64_t unlockableInstrument = 1;
  double bestTime = 0;
  double bestBoard = 0;
};

struct PlayerState {
  bool stored = false;  // a record is stored (a fresh player has none)
  PlayerRecord record;
  std::array<std::array<bool, kSkinColumns>, kSkinKinds> skinBought{};
  std::array<std::int64_t, kSkinKinds> skinUsed{};
  std::array<std::int64_t, kSkinKinds> totalSkin{};
  std::vector<std::string> problems;

  PlayerState();  // a fresh player: nothing stored, the first skin of each kind owned

  static PlayerState FromStore(const StoreFile& store);
  // `store` is the dump's "store" object.
  static PlayerState FromDump(const nlohmann::json& store);

  // The shape of a state dump's "store" part, so a store read here and a dump compare as JSON.
  nlohmann::json ToDumpJson() const;
  // One line for messages: level, coins, skins.
  std::string Summary() const;
};

}  // namespace reliability
