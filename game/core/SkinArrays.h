#pragma once
// The player's skins, kept by the game manager: which are owned, which one of each category is
// in use and how many of each were bought. Rows and indices are the categories: 0 plug pattern,
// 1 wire, 2 board. Each cell has its own store key, the prefix followed by its indices in
// decimal ("SaveSkinBought" + "12" is row 1, column 2; "SaveSkinUsed" + "2").
#include <array>
#include <string>

namespace engine {
class SettingsStore;
}

class SkinArrays {
 public:
  static constexpr int CATEGORIES = 3;
  static constexpr int SKINS = 6;

  // Column 0 of every row is the free first skin, owned from the start.
  std::array<std::array<bool, SKINS>, CATEGORIES> skinBought{{
      {true, false, false, false, false, false},
      {true, false, false, false, false, false},
      {true, false, false, false, false, false},
  }};
  std::array<int, CATEGORIES> skinUsed{};
  std::array<int, CATEGORIES> totalSkin{};

  // Each writes every cell of its array; the store reaches the disk on its next flush.
  void SaveSkinBought(engine::SettingsStore& store) const;
  void SaveSkinUsed(engine::SettingsStore& store) const;
  void SaveTotalSkin(engine::SettingsStore& store) const;

  // A skinBought cell without a key keeps its value; a stored value other than 1 reads as
  // false. skinUsed and totalSkin cells without a key read as 0.
  void LoadSkinBought(const engine::SettingsStore& store);
  void LoadSkinUsed(const engine::SettingsStore& store);
  void LoadTotalSkin(const engine::SettingsStore& store);

  static std::string SkinBoughtKey(int category, int skin);
  static std::string SkinUsedKey(int category);
  static std::string TotalSkinKey(int category);
};
