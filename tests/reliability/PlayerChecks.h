#pragma once
// What must hold of the saved player whatever happened to the game: on one saved state, and
// between a state and a later one. A purchase takes coins and gives a skin in one save, so the
// coins plus what the bought skins cost ("wealth") never drops, and the skins the store says
// are bought always agree with its counts.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/reliability/PlayerState.h"

namespace reliability {

// Problems with one saved state: what could not be read, values out of range, bought skins that
// disagree with the counts, a skin in use that is not owned.
std::vector<std::string> CheckSaved(const PlayerState& state);

// Problems between an earlier state and a later one: progress, bests, instruments, skins and
// wealth never go back.
std::vector<std::string> CheckProgress(const PlayerState& before, const PlayerState& after);

// Coins plus the prices paid for the skins bought.
std::int64_t Wealth(const PlayerState& state);

// The shop's price of the next skin of `kind` when `bought` are bought already.
std::int64_t SkinPrice(int kind, std::int64_t bought);
// Skins of `kind` that can be bought (the first one is free).
int SkinsForSale(int kind);

}  // namespace reliability
