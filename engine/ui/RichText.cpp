/*
 * Splits marked-up text into text and sprite runs, each carrying the colour and boldness in force
 * at that point. ParseRichText finds the tags and hands each to a RunBuilder, which keeps the open
 * colours on a stack and the open bold tags as a count. A tag the builder refuses is added as
 * plain text, so malformed markup stays visible. Tags left open simply last to the end.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Only text is folded to lower case, so lowerName must already be lower case.
bool SameName(std::string_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative char values, which non-ASCII bytes
    // can give.
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerName[i]) return false;
  }
  return true;
}

std::string_view Unquoted(std::string_view value) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

int TagHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// Takes # and six or eight hex digits; with six, the alpha stays enclosingAlpha. For example
// #FF8000 gives 255/255, 128/255 and 0/255.
std::optional<Color> ReadTagHexColor(std::string_view value, float enclosingAlpha) {
  if (value.empty() || value.front() != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  float channels[4] = {0, 0, 0, enclosingAlpha};
  for (std::size_t i = 0; i < value.size(); i += 2) {
    const int high = TagHexDigit(value[i]);
    const int low = TagHexDigit(value[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Up to nine digits, so the index always fits an int.
std::optional<int> ReadIndex(std::string_view value) {
  if (value.empty() || value.size() > 9) return std::nullopt;
  int index = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// colors_ starts with the base colour and Apply never pops that last entry, so color() can rely on
// back(). Colour and bold are tracked apart, so their tags may overlap without nesting properly.
class RunBuilder {
 public:
  explicit RunBuilder(Color base) : colors_{base} {}

  void AddText(std::string_view text) {
    if (text.empty()) return;
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      // Text in an unchanged style joins the previous run, so "a<b></b>c" gives a single run "ac".
      // A sprite in between starts a new run.
      if (last.kind == TextRunKind::Text && last.color == color() && last.bold == bold()) {
        last.text += text;
        return;
      }
    }
    runs_.push_back({TextRunKind::Text, std::string(text), -1, color(), bold()});
  }
  void AddSprite(int index) { runs_.push_back({TextRunKind::Sprite, {}, index, color(), bold()}); }

  // Each returns false when the tag does not apply, so the caller shows it as text.
  bool Apply(std::string_view tag) {
    const std::size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : Unquoted(tag.substr(equals + 1));
    const bool hasValue = equals != std::string_view::npos;

    if (!hasValue && SameName(name, "b")) {
      ++boldDepth_;
      return true;
    }
    if (!hasValue && SameName(name, "/b")) {
      // A closing tag with nothing open is refused and so appears as text; the count can't go
      // negative.
      if (boldDepth_ == 0) return false;
      --boldDepth_;
      return true;
    }
    if (!hasValue && SameName(name, "/color")) {
      if (colors_.size() == 1) return false;
      colors_.pop_back();
      return true;
    }
    if (hasValue && SameName(name, "color")) {
      // The alpha is read before the push, so a six-digit colour inside a half-transparent one
      // stays half transparent.
      const std::optional<Color> parsed = ReadTagHexColor(value, color().a);
      if (!parsed) return false;
      colors_.push_back(*parsed);
      return true;
    }
    if (hasValue && SameName(name, "sprite")) {
      const std::optional<int> index = ReadIndex(value);
      if (!index) return false;
      AddSprite(*index);
      return true;
    }
    // Unknown names end here, as do known ones in the wrong form, such as "b=1" or a bare "color".
    return false;
  }

  // Moves the runs out, so call it once, after the last text is added.
  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  Color color() const { return colors_.back(); }
  bool bold() const { return boldDepth_ > 0; }

  std::vector<TextRun> runs_;
  std::vector<Color> colors_;
  int boldDepth_ = 0;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view source, Color baseColor) {
  RunBuilder builder(baseColor);
  std::size_t at = 0;
  while (at < source.size()) {
    const std::size_t open = source.find('<', at);
    if (open == std::string_view::npos) {
      builder.AddText(source.substr(at));
      break;
    }
    builder.AddText(source.substr(at, open - at));
    // The tag ends at the first '>'; another '<' before it means this one never closed.
    const std::size_t close = source.find_first_of("<>", open + 1);
    // In "1 < 2 <b>x", the text "< 2 " is kept literally and scanning resumes at the second '<',
    // which may open a real tag. literalEnd lies past open, so the loop advances each time.
    if (close == std::string_view::npos || source[close] == '<') {
      const std::size_t literalEnd = close == std::string_view::npos ? source.size() : close;
      builder.AddText(source.substr(open, literalEnd - open));
      at = literalEnd;
      continue;
    }
    const std::string_view tag = source.substr(open + 1, close - open - 1);
    if (!builder.Apply(tag)) builder.AddText(source.substr(open, close - open + 1));
    at = close + 1;
  }
  return builder.Take();
}

}  // namespace engine
