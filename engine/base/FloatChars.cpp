/*
 * Converts floating-point values to and from text, either through the standard library or through
 * the C library. A preprocessor test decides which of the two ToChars and FromChars forward to. On
 * the C library side, Write spells out the sign and the special values itself, leaves other
 * numbers to Shortest and copies the result out with Put, while Read checks the start of the text
 * before strtof or strtod sees it. Small overloads selected by a value's type let the same
 * templates serve float and double.
 */
#include "engine/base/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {


namespace {

// The unnamed parameter only picks the overload. Reading back in the value's own type matters:
// "1e-01" equals 0.1f through strtof, but through strtod it would differ from 0.1f widened to
// double, and more digits would be printed than needed.
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  // Checked before copying, so a range that is too small is left unwritten. On success the
  // returned pointer is just past the last character, and no terminating null is added.
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

// The shortest digits that read back as `value` (positive, finite, not zero), and the power of
// ten of the first one; then whichever of the fixed and the scientific form is shorter, the
// fixed one on a tie, as std::to_chars chooses.
template <typename T>
std::string Shortest(T value, int mostDigits) {
  char text[64];
  int digits = 1;
  // Tries one digit, then two, and so on, until the text reads back as the same value. The last
  // count is not tested, because mostDigits digits are enough for any value of the type.
  for (; digits < mostDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadBack(text, value) == value) break;
  }
  // Needed when the loop runs out: `text` then still holds the attempt with one digit fewer than
  // `digits`.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
  std::string mantissa;
  const char* at = text;
  // Gathers the digits without the point: "1.25e+02" leaves mantissa "125", and atoi then reads
  // the signed exponent 2 after the 'e'.
  for (; *at != 'e'; ++at) {
    if (*at != '.') mantissa += *at;
  }
  const int exponent = std::atoi(at + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string scientific = mantissa.substr(0, 1);
  if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
  char power[16];
  // The exponent carries a sign and at least two digits, as in "1e+05" or "1e-07"; larger ones
  // take three, as in "1e+100".
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += power;

  std::string fixed;
  // With mantissa "125", exponent 2 gives whole 3 and "125", exponent 0 gives whole 1 and "1.25",
  // and exponent -3 gives whole -2 and "0.00125". Exponent 4 gives whole 5, padded to "12500".
  const int whole = exponent + 1;  // digits before the point
  if (whole <= 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-whole), '0') + mantissa;
  } else if (static_cast<std::size_t>(whole) >= mantissa.size()) {
    fixed = mantissa + std::string(static_cast<std::size_t>(whole) - mantissa.size(), '0');
  } else {
    fixed = mantissa.substr(0, static_cast<std::size_t>(whole)) + "." + mantissa.substr(static_cast<std::size_t>(whole));
  }
  // 10000 takes five characters either way and stays fixed; 100000 takes six against the five of
  // "1e+05" and turns scientific.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value, int mostDigits) {
  // signbit also sees the sign of -0, which a comparison with 0 would miss. Shortest is then given
  // the absolute value.
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0) {
    text += "0";
  } else {
    text += Shortest(std::fabs(value), mostDigits);
  }
  return Put(first, last, text);
}

float Parse(const char* text, char** end, float) { return std::strtof(text, end); }
double Parse(const char* text, char** end, double) { return std::strtod(text, end); }

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const std::size_t length = static_cast<std::size_t>(last - first);
  // strtof and strtod need a terminating null, which the caller's range need not have; the copy
  // also keeps them from reading past `last`.
  std::string text(first, length);
  // std::from_chars reads no blanks or '+' first, and no hexadecimal form ("0x1p3" is 0).
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  // Letters are let through for "inf" and "nan". Blanks and '+' are stopped here because strtof
  // and strtod would accept them, and so is a second sign after the '-'.
  if (text.size() <= sign || !(std::isdigit(static_cast<unsigned char>(text[sign])) || text[sign] == '.' ||
                               std::isalpha(static_cast<unsigned char>(text[sign])))) {
    return {first, std::errc::invalid_argument};
  }
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
    // "0x1p3" is cut to "0", so zero is read and the returned pointer stops at the 'x'.
    text.resize(sign + 1);
  }
  char* end = nullptr;
  // The C library sets errno on a range error but does not clear it on success, so an old ERANGE
  // would otherwise be taken for this call's.
  errno = 0;
  const T parsed = Parse(text.c_str(), &end, T{});
  // Catches what passed the first check but is no number, such as "abc" or a lone point.
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // `end` points into the copy, so its offset is carried over to the caller's range. `value` is
  // assigned only after the last check and keeps its old content on failure.
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

}  // namespace

// 9 significant digits tell any two floats apart, and 17 any two doubles, so these limits
// guarantee a text that reads back exactly.
std::to_chars_result ToCharsByCLibrary(char* first, char* last, float value) { return Write(first, last, value, 9); }
std::to_chars_result ToCharsByCLibrary(char* first, char* last, double value) { return Write(first, last, value, 17); }
std::from_chars_result FromCharsByCLibrary(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}
std::from_chars_result FromCharsByCLibrary(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}


#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) { return ToCharsByCLibrary(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return ToCharsByCLibrary(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return FromCharsByCLibrary(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return FromCharsByCLibrary(first, last, value);
}

#endif

}  // namespace engine
