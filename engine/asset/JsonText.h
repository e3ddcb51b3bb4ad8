#pragma once
// Reading JSON text from outside the program (maps, templates, scenes, the saved player record,
// input recordings and scripts): never throws, and refuses arrays and objects nested deeper
// than kMaxJsonDepth. The bound keeps everything that walks a document afterwards (readers,
// copies, the state dump's writer) far from the end of the stack, whatever the file holds;
// the deepest authored file nests about twenty levels.
//
//   JsonFault fault;
//   std::optional<nlohmann::json> document = ReadJson(text, &fault);
//   if (!document) Log::Error(name + ": line " + std::to_string(fault.line) + ": " + fault.what);
//
// Numbers too large for a double ("1e999") are a fault like a syntax error, at their place.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonFault {
  std::size_t line = 1;    // where reading stopped, counted from 1
  std::size_t column = 1;  // in bytes from the line's start, counted from 1
  std::size_t byte = 0;    // the same as an offset into the text, counted from 0
  std::string what;        // "syntax error while parsing value - unexpected end of input; ..."
};

// The document in `text`; nullopt with `fault` (if given) filled when it is not one JSON value
// with nothing but blanks after it.
std::optional<nlohmann::json> ReadJson(std::string_view text, JsonFault* fault = nullptr);

}  // namespace engine
