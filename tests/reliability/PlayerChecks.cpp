/*
 * Judges a player's saved data in two ways: CheckSaved looks at one state by itself, and
 * CheckProgress compares an earlier state with a later one. Both return their findings as text,
 * and an empty list means nothing was found. They share the table of skin counts and prices, which
 * must agree with what the game charges, or sound purchases would be reported.
 */
#include "tests/reliability/PlayerChecks.h"

#include <array>

namespace reliability {
namespace {

struct ShopKind {
  int tiles;      // skins of the kind, the free one included
  int priceStep;  // the price of the next skin: step * bought + base
  int priceBase;
};
// Pattern, wire and board skins, as the shop sells them.
constexpr std::array<ShopKind, kSkinKinds> kShop = {{{6, 800, 3000}, {3, 1200, 5000}, {6, 1000, 4000}}};

// In the same order as kShop; both are indexed by kind.
const char* kKindNames[kSkinKinds] = {"pattern", "wire", "board"};

}  // namespace

// `bought` leaves out the free skin: the first pattern skin costs 800 * 0 + 3000 = 3000, the
// second 3800. The kind is not range-checked.
std::int64_t SkinPrice(int kind, std::int64_t bought) {
  return kShop[kind].priceStep * bought + kShop[kind].priceBase;
}

int SkinsForSale(int kind) { return kShop[kind].tiles - 1; }

// Coins plus what the bought skins cost, so a purchase leaves the sum unchanged: 5000 coins and no
// skins make 5000, and after the first pattern skin 2000 + 3000 make 5000 again.
std::int64_t Wealth(const PlayerState& state) {
  std::int64_t wealth = state.record.money;
  for (int kind = 0; kind < kSkinKinds; ++kind) {
    // The second bound keeps a damaged, huge count from running the loop on; a negative count adds
    // nothing.
    for (std::int64_t n = 0; n < state.totalSkin[kind] && n < SkinsForSale(kind); ++n) wealth += SkinPrice(kind, n);
  }
  return wealth;
}

std::vector<std::string> CheckSaved(const PlayerState& state) {
  // Starts from the problems the state already carries, so they are not lost.
  std::vector<std::string> problems = state.problems;
  const PlayerRecord& record = state.record;
  if (record.money < 0) problems.push_back("the coins are " + std::to_string(record.money));
  if (record.latestLevel < 1) problems.push_back("the level reached is " + std::to_string(record.latestLevel));
  if (record.unlockableInstrument < 1) {
    problems.push_back("the instruments unlocked are " + std::to_string(record.unlockableInstrument));
  }
  if (record.bestTime < 0 || record.bestBoard < 0) problems.push_back("a time-trial best is below 0");
  for (int kind = 0; kind < kSkinKinds; ++kind) {
    const std::string name = kKindNames[kind];
    const auto& bought = state.skinBought[kind];
    if (!bought[0]) problems.push_back("the free " + name + " skin is not owned");
    int owned = 0;
    // Column 0 is the free skin, which the saved count leaves out.
    for (int column = 1; column < kSkinColumns; ++column) {
      if (!bought[column]) continue;
      if (column >= kShop[kind].tiles) {
        problems.push_back(name + " skin " + std::to_string(column) + " is bought but the shop has no such skin");
      }
      // A skin the shop does not have is still counted, so it can show up in the comparison below
      // as well.
      ++owned;
    }
    // A purchase that saved its skin without its count (or the other way round) shows here.
    if (owned != state.totalSkin[kind]) {
      problems.push_back(std::to_string(owned) + " " + name + " skins are bought but the count says " +
                         std::to_string(state.totalSkin[kind]));
    }
    if (state.totalSkin[kind] < 0 || state.totalSkin[kind] > SkinsForSale(kind)) {
      problems.push_back("the " + name + " count is " + std::to_string(state.totalSkin[kind]));
    }
    const std::int64_t used = state.skinUsed[kind];
    // The range is tested first, so a negative or too large number never gets to index `bought`.
    if (used < 0 || used >= kShop[kind].tiles || !bought[static_cast<std::size_t>(used)]) {
      problems.push_back("the " + name + " skin in use, " + std::to_string(used) + ", is not owned");
    }
  }
  return problems;
}

// `before` must be the older state. Equal values pass; only a drop is a problem.
std::vector<std::string> CheckProgress(const PlayerState& before, const PlayerState& after) {
  std::vector<std::string> problems;
  auto never_less = [&](const char* what, auto was, auto is) {
    if (is < was) {
      problems.push_back(std::string(what) + " went back from " + std::to_string(was) + " to " + std::to_string(is));
    }
  };
  never_less("the level reached", before.record.latestLevel, after.record.latestLevel);
  never_less("the instruments unlocked", before.record.unlockableInstrument, after.record.unlockableInstrument);
  // A best time counts as better when it is higher, so it must not fall.
  never_less("the best time", before.record.bestTime, after.record.bestTime);
  never_less("the best board count", before.record.bestBoard, after.record.bestBoard);
  // Coins only leave for a skin, in the same save that records the skin.
  never_less("the coins plus the skins' prices", Wealth(before), Wealth(after));
  for (int kind = 0; kind < kSkinKinds; ++kind) {
    never_less((std::string(kKindNames[kind]) + " skins bought").c_str(), before.totalSkin[kind], after.totalSkin[kind]);
    // Checked skin by skin, because losing one and gaining another would leave the count the same.
    for (int column = 0; column < kSkinColumns; ++column) {
      if (before.skinBought[kind][column] && !after.skinBought[kind][column]) {
        problems.push_back(std::string(kKindNames[kind]) + " skin " + std::to_string(column) + " was owned and is not");
      }
    }
  }
  return problems;
}

}  // namespace reliability
