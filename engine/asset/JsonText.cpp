#include "engine/asset/JsonText.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/asset/QuickJsonReader.h"

namespace engine {
namespace {

using nlohmann::json;

// The library's own tree builder, with two changes: a document nested deeper than the bound
// stops the read, and a fault is kept with its place instead of thrown.
class BoundedBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit BoundedBuilder(json& result) : dom_(result, /*allow_exceptions=*/false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) { return dom_.number_float(value, text); }
  bool string(string_t& value) { return dom_.string(value); }
  bool binary(binary_t& value) { return dom_.binary(value); }
  bool key(string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return Enter() && dom_.start_object(size); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return Enter() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& /*token*/, const nlohmann::detail::exception& error) {
    faultAt_ = position;
    what_ = error.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t faultAt() const { return faultAt_; }
  const std::string& what() const { return what_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
  std::size_t faultAt_ = 0;
  std::string what_;
};

// The offset of the bracket that opens level kMaxJsonDepth + 1, skipping brackets in strings.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." keeps
// only what follows the place, which JsonFault gives in its own members.
std::string Reason(std::string what) {
  const std::size_t tag = what.find("] ");
  if (what.starts_with("[json.exception.") && tag != std::string::npos) what.erase(0, tag + 2);
  if (what.starts_with("parse error")) {
    const std::size_t colon = what.find(": ");
    if (colon != std::string::npos) what.erase(0, colon + 2);
  }
  return what;
}

void Place(std::string_view text, std::size_t byte, JsonFault& fault) {
  fault.byte = std::min(byte, text.size());
  fault.line = 1;
  fault.column = 1;
  for (std::size_t i = 0; i < fault.byte; ++i) {
    if (text[i] == '\n') {
      ++fault.line;
      fault.column = 1;
    } else {
      ++fault.column;
    }
  }
}

}  // namespace

std::optional<json> ReadJson(std::string_view text, JsonFault* fault) {
  json result;
  // Nearly every document is well formed: the quick reader takes those, and anything it does
  // not take is read again below, where a fault gets its place.
  if (QuickJsonReader::Read(text, result)) return result;
  result = json();
  BoundedBuilder builder(result);
  bool read = false;
  try {
    read = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& error) {
    // Only running out of memory is left to throw here; it is a fault of the read all the same.
    if (fault) {
      Place(text, 0, *fault);
      fault->what = error.what();
    }
    return std::nullopt;
  }
  if (read) return result;
  if (fault) {
    if (builder.tooDeep()) {
      Place(text, TooDeepAt(text), *fault);
      fault->what = "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } else {
      // The library counts the character it stopped at from 1.
      Place(text, builder.faultAt() > 0 ? builder.faultAt() - 1 : 0, *fault);
      fault->what = Reason(builder.what());
    }
  }
  return std::nullopt;
}

}  // namespace engine
