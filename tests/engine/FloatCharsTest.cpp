// The C library's float text conversions (what the web build's standard library lacks) give
// exactly what std::to_chars and std::from_chars give, so a saved number or a state dump reads
// the same from the page as from the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/FloatChars.h"

namespace {

template <typename T>
std::string Standard(T value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <typename T>
std::string ByCLibrary(T value) {
  char text[64];
  const auto written = engine::ToCharsByCLibrary(text, text + sizeof text, value);
  EXPECT_EQ(written.ec, std::errc{});
  return std::string(text, written.ptr);
}

TEST(FloatChars, ShortestTextIsTheStandardOne) {
  // Both forms' edges: where fixed and scientific tie (1200000, fixed wins), where scientific
  // is shorter (1e+20, 1e-05), the longest shortest forms, signs, zero, denormals, extremes.
  const double doubles[] = {0.0, -0.0, 1, -1, 0.1, 0.3, 1.5, 100, 123456, 1200000, 12000000, 1e20, 1e21, 1e-5, 1.5e-5,
                            0.0001, 0.001234, 2.2250738585072014e-308, 5e-324, 1.7976931348623157e308,
                            0.1 + 0.2, 1.0 / 3.0, 435.25, -84.125, 9007199254740993.0, 123456789012345680.0};
  for (const double value : doubles) EXPECT_EQ(ByCLibrary(value), Standard(value)) << value;
  const float floats[] = {0.0f, -0.0f, 0.1f, 0.8f, 1.0f / 3.0f, 16777216.0f, 3.4028235e38f, 1.4e-45f, 1e-10f,
                          7.5f, 864.0f, 0.02f, -2.5e-7f, 1e7f, 1.2e7f, 123456.79f};
  for (const float value : floats) EXPECT_EQ(ByCLibrary(value), Standard(value)) << value;
  EXPECT_EQ(ByCLibrary(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(ByCLibrary(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(ByCLibrary(std::nan("")), Standard(std::nan("")));
}

TEST(FloatChars, ATooSmallBufferIsRefused) {
  char text[4];
  const auto written = engine::ToCharsByCLibrary(text, text + sizeof text, 0.123456);
  EXPECT_EQ(written.ec, std::errc::value_too_large);
  EXPECT_EQ(written.ptr, text + sizeof text);
}

TEST(FloatChars, ReadingStopsWhereTheStandardStops) {
  struct Case {
    const char* text;
    bool ok;
    std::size_t used;  // characters read
  };
  const Case cases[] = {{"0.5", true, 3},   {"-12.25e1x", true, 8}, {"1e", true, 1},     {"  1", false, 0},
                        {"+1", false, 0},   {"0x1p3", true, 1},     {"-0x10", true, 2},  {"inf", true, 3},
                        {"-nan", true, 4},  {"", false, 0},         {".5", true, 2},     {"abc", false, 0},
                        {"1e999", false, 5}};
  for (const Case& c : cases) {
    const std::string text = c.text;
    double ours = 42;
    const auto read = engine::FromCharsByCLibrary(text.data(), text.data() + text.size(), ours);
    double standard = 42;
    const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(read.ec == std::errc{}, c.ok) << text;
    EXPECT_EQ(read.ec, expected.ec) << text;
    if (read.ec != std::errc::invalid_argument) {
      EXPECT_EQ(static_cast<std::size_t>(read.ptr - text.data()), c.used) << text;
    }
    if (c.ok && !std::isnan(standard)) {
      EXPECT_EQ(ours, standard) << text;
    }
  }
  // A float reads as the nearest float, not as a double cut down.
  const std::string text = "0.1";
  float value = 0;
  const auto read = engine::FromCharsByCLibrary(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(read.ec, std::errc{});
  EXPECT_EQ(value, 0.1f);
}

}  // namespace
