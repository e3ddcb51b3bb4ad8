/*
 * Turns script text into a list of checked commands, or into one error naming the place. Load
 * reads the file and hands its text to Parse, which cuts it into lines and gives each one that
 * holds a command to ReadCommand. That takes the line apart with Words and fills in the members
 * its command uses. Syntax and ranges are settled here, before anything runs; whether an object,
 * component type or plug exists is left to the runner.
 */
#include "game/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/FloatChars.h"
#include "engine/scene/EnumNames.h"

namespace {

// The carriage return counts as a blank so that lines ending in CR LF read like those ending in LF
// alone. The newline is absent because Parse has already cut the text there.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // A line of nothing but blanks becomes an empty view, which Parse then skips.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The words of a line, left to right; a word in double quotes may hold blanks. `rest` hands
// out what follows the words taken so far, as written, for commands whose last argument is
// free text.
class Words {
 public:
  // Keeps a view, not a copy, so the text of the line must outlive this object.
  explicit Words(std::string_view line) : line_(line) {}

  // The next word; false at the end of the line or, with `why` set, at an unclosed quote.
  bool Next(std::string* word, std::string* why) {
    SkipBlanks();
    if (at_ >= line_.size()) return false;
    // A quote has meaning at the start of a word only; a"b is taken as it stands. There is no
    // escape, so a quoted word cannot contain a quote.
    if (line_[at_] == '"') {
      const std::size_t close = line_.find('"', at_ + 1);
      if (close == std::string_view::npos) {
        *why = "a quote opened at column " + std::to_string(at_ + 1) + " is never closed";
        return false;
      }
      *word = std::string(line_.substr(at_ + 1, close - at_ - 1));
      // Moves past the closing quote, then insists on a blank or the end of the line, so "a b"c is
      // an error and not two words.
      at_ = close + 1;
      if (at_ < line_.size() && kBlanks.find(line_[at_]) == std::string_view::npos) {
        *why = "a quoted word must be followed by a blank";
        return false;
      }
      return true;
    }
    const std::size_t end = line_.find_first_of(kBlanks, at_);
    *word = std::string(line_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_));
    at_ = end == std::string_view::npos ? line_.size() : end;
    return true;
  }
  // Quotes are kept here, unlike in Next: after the path is taken from P "a b", this gives "a b"
  // with its quotes, and the caller decides whether to strip them.
  std::string_view Rest() {
    SkipBlanks();
    return line_.substr(at_);
  }

 private:
  void SkipBlanks() {
    while (at_ < line_.size() && kBlanks.find(line_[at_]) != std::string_view::npos) ++at_;
  }
  std::string_view line_;
  std::size_t at_ = 0;
};

// The whole word must be used up, so "1.5s" fails although it starts with a number. Infinities and
// NaN are refused too, which lets the range checks further down rely on plain comparisons.
bool ReadNumber(const std::string& text, double* out) {
  const char* end = text.data() + text.size();
  const auto [stop, status] = engine::FromChars(text.data(), end, *out);
  return status == std::errc() && stop == end && std::isfinite(*out);
}

// Decimal digits with an optional minus sign: "10.5" stops at the dot and fails, and a value too
// large for a long fails through the status.
bool ReadWhole(const std::string& text, long* out) {
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *out);
  return status == std::errc() && stop == end;
}

// Text in double quotes loses them, so leading and trailing blanks can be expected.
std::string Unquoted(std::string_view text) {
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  // Quotes further inside stay in the text.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// The commands that put the pointer at a canvas point.
std::optional<ScriptOp> PointerOp(std::string_view name) {
  if (name == "tap") return ScriptOp::Tap;
  if (name == "press") return ScriptOp::Press;
  if (name == "move") return ScriptOp::Move;
  if (name == "release") return ScriptOp::Release;
  return std::nullopt;
}

// Reads one non-blank, non-comment line into `command`; empty, or the reason it is bad.
std::string ReadCommand(std::string_view line, ScriptCommand& command) {
  Words words(line);
  std::string name;
  std::string why;
  words.Next(&name, &why);
  std::vector<std::string> args;
  // Takes every remaining word before counting, so the message can give the real number: "wait 1
  // 2" yields "wait takes 1 argument (wait SECONDS), got 2". The reason is tested first because
  // Next also returns false for a bad quote, which would otherwise show up as a wrong count.
  auto take = [&](std::size_t count, const char* usage) -> std::string {
    args.clear();
    std::string word;
    while (words.Next(&word, &why)) args.push_back(word);
    if (!why.empty()) return why;
    if (args.size() != count) {
      return name + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments") + " (" + usage +
             "), got " + std::to_string(args.size());
    }
    return {};
  };
  auto number = [&](const std::string& text, const char* what, double* out) -> std::string {
    if (!ReadNumber(text, out)) return name + ": " + what + " '" + text + "' is not a number";
    return {};
  };
  // Both coordinates are read as doubles and narrowed to float once they are known to be numbers.
  // No check is made here that the point lies on the canvas.
  auto point = [&](const char* usage) -> std::string {
    if (std::string bad = take(2, usage); !bad.empty()) return bad;
    double x = 0, y = 0;
    if (std::string bad = number(args[0], "X", &x); !bad.empty()) return bad;
    if (std::string bad = number(args[1], "Y", &y); !bad.empty()) return bad;
    command.point = {static_cast<float>(x), static_cast<float>(y)};
    return {};
  };
  // A path, then free text up to the end of the line, which must not be empty.
  auto pathAndText = [&](const char* usage, const char* what) -> std::string {
    // False with no reason set means that the line ended before a path; with a reason it was a bad
    // quote, and that message is passed on.
    if (!words.Next(&command.path, &why)) {
      return why.empty() ? name + " needs " + usage : why;
    }
    command.value = std::string(words.Rest());
    if (command.value.empty()) return name + " needs " + what + " after the path (" + usage + ")";
    return {};
  };

  if (name == "wait") {
    command.op = ScriptOp::Wait;
    if (std::string bad = take(1, "wait SECONDS"); !bad.empty()) return bad;
    if (std::string bad = number(args[0], "seconds", &command.seconds); !bad.empty()) return bad;
    // Both ends are allowed. "wait 0" is valid and lets the runner go on without a frame.
    if (command.seconds < 0 || command.seconds > ScriptParser::kMaxWaitSeconds) {
      return "wait: " + args[0] + " s is not between 0 and 3600 seconds";
    }
  } else if (name == "frames") {
    command.op = ScriptOp::Frames;
    if (std::string bad = take(1, "frames N"); !bad.empty()) return bad;
    if (!ReadWhole(args[0], &command.frames) || command.frames < 0 || command.frames > ScriptParser::kMaxFrames) {
      return "frames: '" + args[0] + "' is not a whole number of frames from 0 to 216000";
    }
  } else if (const std::optional<ScriptOp> pointer = PointerOp(name)) {
    command.op = *pointer;
    // The temporary string lives until the end of this full expression, so the pointer passed to
    // the lambda stays valid throughout the call.
    return point((name + " X Y").c_str());
  } else if (name == "tap-object") {
    command.op = ScriptOp::TapObject;
    if (std::string bad = take(1, "tap-object PATH"); !bad.empty()) return bad;
    command.path = args[0];
  } else if (name == "wait-for") {
    command.op = ScriptOp::WaitFor;
    // The words are gathered here and not with take, which accepts one exact count, while the
    // limit in seconds is optional.
    args.clear();
    std::string word;
    while (words.Next(&word, &why)) args.push_back(word);
    if (!why.empty()) return why;
    if (args.empty() || args.size() > 2) {
      return "wait-for takes a path and at most a number of seconds (wait-for PATH [SECONDS]), got " +
             std::to_string(args.size()) + " arguments";
    }
    command.path = args[0];
    // The default is set first and overwritten only when a second argument is given.
    command.seconds = ScriptParser::kDefaultWaitForSeconds;
    if (args.size() == 2) {
      if (std::string bad = number(args[1], "seconds", &command.seconds); !bad.empty()) return bad;
      if (command.seconds < 0 || command.seconds > ScriptParser::kMaxWaitSeconds) {
        return "wait-for: " + args[1] + " s is not between 0 and 3600 seconds";
      }
    }
  } else if (name == "drag-plug") {
    command.op = ScriptOp::DragPlug;
    args.clear();
    std::string word;
    while (words.Next(&word, &why)) args.push_back(word);
    if (!why.empty()) return why;
    // "drag-plug 2 socket 5" reads as well as "drag-plug 2 5".
    if (args.size() == 3 && (args[1] == "socket" || args[1] == "SOCKET")) args.erase(args.begin() + 1);
    if (args.size() != 2) {
      return "drag-plug takes a plug and a socket number (drag-plug PLUG [socket] SOCKET), got " +
             std::to_string(args.size()) + " arguments";
    }
    // Read as long and held to 1..1000 before the casts to int, so nothing is lost in them. The
    // size of the actual board is not known yet; the runner compares against it.
    long plug = 0, socket = 0;
    if (!ReadWhole(args[0], &plug) || plug < 1 || plug > 1000) {
      return "drag-plug: plug '" + args[0] + "' is not a plug number (1 or more)";
    }
    if (!ReadWhole(args[1], &socket) || socket < 1 || socket > 1000) {
      return "drag-plug: socket '" + args[1] + "' is not a socket number (1 or more)";
    }
    command.plug = static_cast<int>(plug);
    command.socket = static_cast<int>(socket);
  } else if (name == "key") {
    command.op = ScriptOp::Key;
    if (std::string bad = take(1, "key NAME"); !bad.empty()) return bad;
    const std::optional<engine::Key> key = engine::EnumFromName<engine::Key>(args[0]);
    // Unknown is refused even when the lookup returns it, because in a ScriptCommand it stands for
    // no key having been given.
    if (!key || *key == engine::Key::Unknown) {
      return "key: '" + args[0] + "' is not a key (Escape, Enter, Space, Backspace or a letter A..Z)";
    }
    command.key = *key;
  } else if (name == "ads") {
    command.op = ScriptOp::Ads;
    if (std::string bad = take(1, "ads ready|ready-close-first|none|fail"); !bad.empty()) return bad;
    const std::optional<engine::AdMode> mode = engine::AdModeFromName(args[0]);
    if (!mode) return "ads: '" + args[0] + "' is not one of ready, ready-close-first, none, fail";
    command.ads = *mode;
  } else if (name == "social") {
    command.op = ScriptOp::Social;
    if (std::string bad = take(1, "social hide|show"); !bad.empty()) return bad;
    if (args[0] != "hide" && args[0] != "show") return "social: '" + args[0] + "' is not hide or show";
    command.gameShown = args[0] == "show";
  } else if (name == "expect") {
    command.op = ScriptOp::Expect;
    // The property is read only if the path was, so a reason left in `why` belongs to the first
    // word that failed.
    if (!words.Next(&command.path, &why) || !words.Next(&command.property, &why)) {
      return why.empty() ? "expect takes a path, a property and a value (expect PATH PROPERTY VALUE)" : why;
    }
    const std::string_view rest = words.Rest();
    if (rest.empty()) return "expect needs a value after the property (expect PATH PROPERTY VALUE)";
    const std::string& property = command.property;
    // Checked now so that a misspelt "ture" stops the script before it starts and does not turn
    // into a failed expectation halfway through.
    if (property == "active" || property == "interactable") {
      if (rest != "true" && rest != "false") return "expect: " + property + " is true or false, not '" + std::string(rest) + "'";
    } else if (property != "text") {
      // Exactly one dot with something on each side: "Image.color" passes, while ".color",
      // "Image." and "Image.color.r" do not. Whether the type and the field exist is found out
      // when the line runs.
      const std::size_t dot = property.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == property.size() ||
          property.find('.', dot + 1) != std::string::npos) {
        return "expect: '" + property + "' is not a property (active, interactable, text or Component.field)";
      }
    }
    // Quotes are stripped for text alone; for a component field the value is passed on as written.
    command.value = property == "text" ? Unquoted(rest) : std::string(rest);
  } else if (name == "expect-text") {
    command.op = ScriptOp::ExpectText;
    if (std::string bad = pathAndText("expect-text PATH TEXT", "the text"); !bad.empty()) return bad;
    // With the property filled in, the line has the same form as "expect PATH text ...", so the
    // runner plays both through one method.
    command.property = "text";
    command.value = Unquoted(command.value);
  } else if (name == "expect-state") {
    command.op = ScriptOp::ExpectState;
    if (std::string bad = pathAndText("expect-state POINTER VALUE", "a value"); !bad.empty()) return bad;
    // The empty pointer, which in JSON Pointer means the whole document, is refused here along
    // with those lacking the leading slash.
    if (command.path.empty() || command.path.front() != '/') {
      return "expect-state: '" + command.path + "' is not a JSON pointer into the state dump (it starts with '/')";
    }
    // Built just to test its syntax: the constructor throws on a bad escape such as "/a~2". The
    // result is dropped, and the runner builds the pointer again from the path.
    try {
      (void)nlohmann::json::json_pointer(command.path);
    } catch (const nlohmann::json::exception&) {
      return "expect-state: '" + command.path + "' is not a JSON pointer ('~' must be followed by 0 or 1)";
    }
  } else if (name == "dump") {
    command.op = ScriptOp::Dump;
    if (std::string bad = take(1, "dump FILE"); !bad.empty()) return bad;
    // A pair of quotes with nothing between them counts as one argument, so take accepts it and
    // the empty name has to be caught here.
    if (args[0].empty()) return "dump needs a file name";
    command.file = args[0];
  } else if (name == "screenshot") {
    command.op = ScriptOp::Screenshot;
    if (std::string bad = take(1, "screenshot FILE"); !bad.empty()) return bad;
    if (args[0].empty()) return "screenshot needs a file name";
    command.file = args[0];
  } else {
    return "unknown command '" + name +
           "' (wait, frames, tap, press, move, release, tap-object, wait-for, drag-plug, key, ads, social, expect, "
           "expect-text, expect-state, dump, screenshot)";
  }
  return {};
}

}  // namespace

std::optional<Script> ScriptParser::Parse(std::string_view text, const std::string& source, std::string* error) {
  Script script;
  script.source = source;
  int number = 0;
  std::size_t start = 0;
  // The test is <= so that a last line without a newline is read as well. For "a\nb" the lines
  // start at 0 and 2, then start becomes 4, past the size of 3, and the loop ends. Empty text
  // gives one blank line, hence a script with no commands.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Counted before blank and comment lines are skipped, so the numbers in messages match the
    // lines of the file.
    ++number;
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // A '#' starts a comment only as the first character of the trimmed line; after a command it
    // is read as part of the arguments.
    if (line.empty() || line.front() == '#') continue;
    ScriptCommand command;
    command.line = number;
    command.text = std::string(line);
    if (const std::string why = ReadCommand(line, command); !why.empty()) {
      if (error) *error = source + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

std::optional<Script> ScriptParser::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  // On some platforms a directory can be opened as a stream and fails only when read, so it is
  // ruled out explicitly.
  if (!in || std::filesystem::is_directory(file)) {
    if (error) *error = file.string() + ": cannot read the script";
    return std::nullopt;
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit on `text`, not on `in`, so such a file still parses,
  // as a script without commands.
  text << in.rdbuf();
  if (in.bad()) {
    if (error) *error = file.string() + ": cannot read the script";
    return std::nullopt;
  }
  return Parse(text.str(), file.string(), error);
}
