// Writes a data folder's settings store from a JSON object, so a script can start from a
// player who is further on: e2e_seed_store DATA_DIR STORE.json. Each member is one key: a
// whole number is stored as an int, another number as a float, text as text, and an object or
// array as its JSON text (the player record under "_data" is one). Exit 0 when every key is
// on disk; 2, naming the file and the reason, otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsStore.h"

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "e2e_seed_store: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Refuse("usage: e2e_seed_store DATA_DIR STORE.json");
  const std::filesystem::path dataDir = argv[1];
  const std::string source = argv[2];
  std::ifstream in(source);
  if (!in) return Refuse(source + ": cannot be read");
  nlohmann::json values;
  try {
    values = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    return Refuse(source + ": " + error.what());
  }
  if (!values.is_object()) return Refuse(source + ": not a JSON object of keys");

  engine::SettingsStore store(dataDir / "settings.db");
  for (const auto& [key, value] : values.items()) {
    if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
        value.get<long long>() <= std::numeric_limits<int>::max()) {
      store.SetInt(key, value.get<int>());
    } else if (value.is_number()) {
      store.SetFloat(key, value.get<float>());
    } else if (value.is_string()) {
      store.SetString(key, value.get<std::string>());
    } else if (value.is_object() || value.is_array()) {
      store.SetString(key, value.dump());
    } else {
      return Refuse(source + ": " + key + ": a key holds a number, a text, an object or an array");
    }
  }
  if (!store.Flush()) return Refuse((dataDir / "settings.db").string() + ": the keys could not be written");
  return 0;
}
