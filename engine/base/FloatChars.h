#pragma once
// Floating-point numbers to and from text, locale-free, as std::to_chars and std::from_chars
// do: the shortest text that reads back as the same value ("0.1", "1e+20", "-0", "inf"), and a
// strict reader (no leading blanks or '+', the end of what it read in `ptr`). libc++ 13, the
// web build's standard library, has them for integers only; there the same results come from
// the C library (the browser's locale is always "C").
#include <charconv>

namespace engine {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The C library's way to the same results, which the four above take where the standard
// library has no float forms; built everywhere so it is checked against the standard's.
std::to_chars_result ToCharsByCLibrary(char* first, char* last, float value);
std::to_chars_result ToCharsByCLibrary(char* first, char* last, double value);
std::from_chars_result FromCharsByCLibrary(const char* first, const char* last, float& value);
std::from_chars_result FromCharsByCLibrary(const char* first, const char* last, double& value);

}  // namespace engine
