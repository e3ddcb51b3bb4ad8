#pragma once
// The whole settings store as one piece of text, for a backend that keeps a single value (the
// browser's storage): JSON, every key with the kind number and value it holds, in key order:
//
//   {"socketjam-settings":1,"values":[["coins",0,250],["volume",1,1061997773],["name",2,"Ada"]]}
//
// Kinds as in SettingsValue: 0 int, 1 float (its bit pattern, so -0 and NaN come back as they
// went), 2 string. Text that is not UTF-8 is written as {"hex":"..."} so every byte survives.
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/SettingsBackend.h"

namespace engine {

class SettingsText {
 public:
  static std::string Encode(const SettingsMap& values);
  // The values, or nothing with `why` saying what is wrong and where (not JSON, another
  // layout, an entry out of range).
  static std::optional<SettingsMap> Decode(std::string_view text, std::string* why);
};

}  // namespace engine
