/*
 * Copies the three skin arrays to and from the settings store, one key per cell. Saving and
 * loading build their keys with the same helpers, so changing a helper's format orphans what
 * players have already saved. The store is passed in on each call and is not flushed here.
 */
#include "game/core/SkinArrays.h"

#include <cstddef>

#include "engine/store/SettingsStore.h"
#include "game/core/SettingsStoreExt.h"

void SkinArrays::SaveSkinBought(engine::SettingsStore& store) const {
  for (std::size_t i = 0; i < skinBought.size(); ++i) {
    for (std::size_t j = 0; j < skinBought[i].size(); ++j) {
      SettingsStoreExt::SetBool(store, SkinBoughtKey(static_cast<int>(i), static_cast<int>(j)),
                                skinBought[i][j]);
    }
  }
}

void SkinArrays::SaveSkinUsed(engine::SettingsStore& store) const {
  for (std::size_t i = 0; i < skinUsed.size(); ++i) {
    store.SetInt(SkinUsedKey(static_cast<int>(i)), skinUsed[i]);
  }
}

void SkinArrays::SaveTotalSkin(engine::SettingsStore& store) const {
  for (std::size_t i = 0; i < totalSkin.size(); ++i) {
    store.SetInt(TotalSkinKey(static_cast<int>(i)), totalSkin[i]);
  }
}

void SkinArrays::LoadSkinBought(const engine::SettingsStore& store) {
  for (std::size_t i = 0; i < skinBought.size(); ++i) {
    for (std::size_t j = 0; j < skinBought[i].size(); ++j) {
      const std::string key = SkinBoughtKey(static_cast<int>(i), static_cast<int>(j));
      // Without the key test an absent cell would read as false and take away the free skin in
      // column 0.
      if (store.HasKey(key)) skinBought[i][j] = SettingsStoreExt::GetBool(store, key);
    }
  }
}

void SkinArrays::LoadSkinUsed(const engine::SettingsStore& store) {
  for (std::size_t i = 0; i < skinUsed.size(); ++i) {
    skinUsed[i] = store.GetInt(SkinUsedKey(static_cast<int>(i)), 0);
  }
}

void SkinArrays::LoadTotalSkin(const engine::SettingsStore& store) {
  for (std::size_t i = 0; i < totalSkin.size(); ++i) {
    totalSkin[i] = store.GetInt(TotalSkinKey(static_cast<int>(i)), 0);
  }
}

std::string SkinArrays::SkinBoughtKey(int category, int skin) {
  // The indices are joined without a separator. That stays unambiguous while the category is a
  // single digit; with eleven or more, (1, 11) and (11, 1) would both end in "111".
  return "SaveSkinBought" + std::to_string(category) + std::to_string(skin);
}

std::string SkinArrays::SkinUsedKey(int category) {
  return "SaveSkinUsed" + std::to_string(category);
}

std::string SkinArrays::TotalSkinKey(int category) {
  return "SaveTotalSkin" + std::to_string(category);
}
