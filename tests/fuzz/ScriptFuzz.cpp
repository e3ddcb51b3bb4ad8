// The input-script reader on any text: a script reads whole or is refused at its first bad
// line with "FILE:LINE: reason"; the values its expectations compare against are read the way
// the runner reads them. Nothing throws or crashes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/script/ScriptParser.h"
#include "game/script/ValueMatch.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  std::string error;
  const std::optional<Script> script = ScriptParser::Parse(fuzz::Text(data, size), "fuzz.script", &error);
  if (!script) {
    fuzz::Require(error.rfind("fuzz.script:", 0) == 0, "a refused script names the file and line");
    return 0;
  }
  // What a game value would be compared with: a number, a text, a list.
  static const nlohmann::json samples[] = {150, "MENU", nlohmann::json::array({1, 0, 0}), 0.1f};
  for (const ScriptCommand& command : script->commands) {
    fuzz::Require(command.line >= 1, "every command knows its line");
    if (command.op != ScriptOp::Expect && command.op != ScriptOp::ExpectState) continue;
    for (const nlohmann::json& sample : samples) {
      ValueMatches(sample, command.value);
      fuzz::Require(!ShowValue(sample).empty(), "a value can be shown");
    }
  }
  return 0;
}
