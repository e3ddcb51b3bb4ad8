#include "engine/asset/QuickJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "engine/asset/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// What RFC 8259 and the library call blanks.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Document(json& out) {
    // A byte-order mark is skipped, as the library skips it; only at the very start.
    if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF && static_cast<unsigned char>(at_[1]) == 0xBB &&
        static_cast<unsigned char>(at_[2]) == 0xBF) {
      at_ += 3;
    }
    SkipBlanks();
    if (!Value(out, 0)) return false;
    SkipBlanks();
    return at_ == end_;
  }

 private:
  void SkipBlanks() {
    while (at_ != end_ && IsBlank(*at_)) ++at_;
  }

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // `depth`: the arrays and objects this value sits in.
  bool Value(json& out, std::size_t depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        out = true;
        return Word("true");
      case 'f':
        out = false;
        return Word("false");
      case 'n':
        out = nullptr;
        return Word("null");
      default: return Number(out);
    }
  }

  bool Object(json& out, std::size_t depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // {
    out = json::object();
    json::object_t& members = out.get_ref<json::object_t&>();
    SkipBlanks();
    if (Take('}')) return true;
    for (;;) {
      std::string key;
      if (at_ == end_ || *at_ != '"' || !String(key)) return false;
      SkipBlanks();
      if (!Take(':')) return false;
      SkipBlanks();
      // A key given twice keeps its last value, as the library's tree builder does.
      json& value = members[std::move(key)];
      value = json();
      if (!Value(value, depth)) return false;
      SkipBlanks();
      if (Take('}')) return true;
      if (!Take(',')) return false;
      SkipBlanks();
    }
  }

  bool Array(json& out, std::size_t depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // [
    out = json::array();
    json::array_t& items = out.get_ref<json::array_t&>();
    SkipBlanks();
    if (Take(']')) return true;
    for (;;) {
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      SkipBlanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
      SkipBlanks();
    }
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, typed as the library types it: a whole
  // number as unsigned when it has no sign, as signed when it has one, and as a double when it
  // has a fraction or an exponent or does not fit; a double beyond range is a fault.
  bool Number(json& out) {
    const char* start = at_;
    const bool negative = Take('-');
    if (at_ == end_) return false;
    if (*at_ == '0') {
      ++at_;
    } else if (*at_ >= '1' && *at_ <= '9') {
      while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    } else {
      return false;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      whole = false;
      ++at_;
      if (!Digits()) return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!Digits()) return false;
    }
    if (whole) {
      if (negative) {
        std::int64_t value = 0;
        const auto read = std::from_chars(start, at_, value);
        if (read.ec == std::errc() && read.ptr == at_) {
          out = value;
          return true;
        }
      } else {
        std::uint64_t value = 0;
        const auto read = std::from_chars(start, at_, value);
        if (read.ec == std::errc() && read.ptr == at_) {
          out = value;
          return true;
        }
      }
    }
    return Double(start, out);
  }

  bool Digits() {
    const char* first = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != first;
  }

  bool Double(const char* start, json& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double value = 0;
    const auto read = std::from_chars(start, at_, value);
    // Out of range either way (too large, a fault; too small, what the library rounds to) is
    // the full reader's to judge.
    if (read.ec != std::errc() || read.ptr != at_ || !std::isfinite(value)) return false;
    out = value;
    return true;
#else
    // Without a locale-free exact reader for doubles they are the full reader's.
    (void)start;
    (void)out;
    return false;
#endif
  }

  // A string after its opening quote... is read from the quote itself.
  bool String(std::string& text) {
    ++at_;  // "
    for (;;) {
      // The plain run up to the next quote, escape, control byte or non-ASCII byte.
      const char* run = at_;
      while (at_ != end_) {
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++at_;
      }
      text.append(run, at_);
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (c == '\\') {
        if (!Escape(text)) return false;
      } else if (!Utf8(text)) {
        return false;
      }
    }
  }

  bool Escape(std::string& text) {
    ++at_;  // backslash
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
      case '"': text += '"'; return true;
      case '\\': text += '\\'; return true;
      case '/': text += '/'; return true;
      case 'b': text += '\b'; return true;
      case 'f': text += '\f'; return true;
      case 'n': text += '\n'; return true;
      case 'r': text += '\r'; return true;
      case 't': text += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate on its own
    if (code >= 0xD800 && code <= 0xDBFF) {
      // A high surrogate takes the low one that must follow.
      std::uint32_t low = 0;
      if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(text, code);
    return true;
  }

  bool Hex4(std::uint32_t& code) {
    if (end_ - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      code = code * 16 + digit;
    }
    return true;
  }

  static void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // One UTF-8 sequence, well formed as RFC 3629 has it (no overlong forms, no surrogates,
  // nothing beyond U+10FFFF), copied as it is.
  bool Utf8(std::string& text) {
    const auto lead = static_cast<unsigned char>(*at_);
    int follow = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end_ - at_ <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      const auto c = static_cast<unsigned char>(at_[i]);
      const unsigned char min = i == 1 ? low : 0x80;
      const unsigned char max = i == 1 ? high : 0xBF;
      if (c < min || c > max) return false;
    }
    text.append(at_, at_ + follow + 1);
    at_ += follow + 1;
    return true;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

bool QuickJsonReader::Read(std::string_view text, nlohmann::json& out) { return Reader(text).Document(out); }

}  // namespace engine
