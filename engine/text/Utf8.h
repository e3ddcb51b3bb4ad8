#pragma once
// Reading UTF-8 one code point at a time, for text layout. A malformed sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, anything past U+10FFFF)
// reads as U+FFFD and moves on by one byte, so bad text shows as replacement marks instead of
// swallowing what follows.
#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `text[at]`; `at` moves past it. `at` must be < text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace engine
