/*
 * Turns declared flags and an argument list into a map of texts, and the same declarations into
 * the help. Declare and Section fill two lists side by side: one to look flags up in, one for the
 * order of the help. Parse checks the arguments against the declared flags and stores each
 * accepted text under its flag's name, so flags have to be declared before it runs. The getters
 * read that map, and number() converts the stored text anew on each call.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace engine {
namespace {

bool ParseNumber(const std::string& text, std::uint64_t* out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so the stop has to be the end of
  // the text: "12x" fails although 12 was read. An empty text, a leading sign and a number beyond
  // 64 bits fail as well.
  auto [stop, status] = std::from_chars(text.data(), end, *out);
  return status == std::errc() && stop == end;
}

// "a, b or c" for what a choice flag needs; "a, b, c" for what it is not.
std::string ListOf(const std::vector<std::string>& choices, const char* last) {
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Only the gap before the last choice gets `last`: a, b, c and d with " or " become "a, b, c
    // or d".
    if (i > 0) list += i + 1 == choices.size() ? last : ", ";
    list += choices[i];
  }
  return list;
}

std::string Usage(const Flag& flag) { return flag.valueName.empty() ? flag.name : flag.name + " " + flag.valueName; }

}  // namespace

Flag Flag::Switch(std::string name, std::string help) {
  Flag flag;
  flag.name = std::move(name);
  flag.help = std::move(help);
  return flag;
}

Flag Flag::Text(std::string name, std::string valueName, std::string help, std::string needs) {
  Flag flag = Switch(std::move(name), std::move(help));
  flag.kind = FlagKind::Text;
  flag.valueName = std::move(valueName);
  flag.needs = std::move(needs);
  return flag;
}

Flag Flag::Number(std::string name, std::string valueName, std::string help, std::string needs, std::string is,
                  std::uint64_t least) {
  Flag flag = Text(std::move(name), std::move(valueName), std::move(help), std::move(needs));
  flag.kind = FlagKind::Number;
  flag.is = std::move(is);
  flag.least = least;
  return flag;
}

Flag Flag::Choice(std::string name, std::string valueName, std::string help, std::string needs,
                  std::vector<std::string> choices) {
  Flag flag = Text(std::move(name), std::move(valueName), std::move(help), std::move(needs));
  flag.kind = FlagKind::Choice;
  flag.choices = std::move(choices);
  return flag;
}

void CommandLine::Declare(Flag flag) {
  const auto same = [&flag](const Flag& other) { return other.name == flag.name; };
  if (auto known = std::find_if(flags_.begin(), flags_.end(), same); known != flags_.end()) {
    *known = std::move(flag);
    return;
  }
  // The name is copied here, before `flag` is moved from. A replaced flag returned above, so it
  // keeps its first place in the help and gets no second line.
  help_.push_back({{}, flag.name});
  flags_.push_back(std::move(flag));
}

void CommandLine::Section(std::string title) { help_.push_back({std::move(title), {}}); }

const Flag* CommandLine::Find(std::string_view name) const {
  for (const Flag& flag : flags_) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  values_.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& given = args[i];
    // "-h" is stored under "--help" too, so has("--help") answers for both spellings.
    const Flag* flag = Find(given == "-h" ? "--help" : given);
    if (!flag) return fail("unknown flag '" + given + "' (see --help)");
    if (flag->kind == FlagKind::Switch) {
      values_[flag->name] = "";
      continue;
    }
    // A flag's value never starts with "--": "--seed --headless" is a missing seed.
    const bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0 && !args[i + 1].empty();
    if (!hasValue) {
      std::string needs = flag->name + " needs " + flag->needs;
      if (flag->kind == FlagKind::Choice) needs += ": " + ListOf(flag->choices, " or ");
      return fail(needs);
    }
    // Steps past the value, which the next turn of the loop would otherwise look up as a flag.
    const std::string& value = args[++i];
    if (flag->kind == FlagKind::Number) {
      std::uint64_t number = 0;
      // "--frames -5" gets as far as this: a single dash still counts as a value, and the unsigned
      // parse then refuses the sign.
      if (!ParseNumber(value, &number) || number < flag->least) {
        return fail(flag->name + ": '" + value + "' is not " + flag->is + " (" + std::to_string(flag->least) +
                    " or more)");
      }
    } else if (flag->kind == FlagKind::Choice &&
               std::find(flag->choices.begin(), flag->choices.end(), value) == flag->choices.end()) {
      return fail(flag->name + ": '" + value + "' is not one of " + ListOf(flag->choices, ", "));
    }
    values_[flag->name] = value;
  }
  return true;
}

std::string CommandLine::HelpText(std::string_view usage) const {
  std::size_t column = 0;
  // Among the engine's own flags the widest is "--window-size WxH" with 17 characters, which puts
  // the help texts after 21.
  for (const Flag& flag : flags_) column = std::max(column, Usage(flag).size());
  column += 4;  // two blanks before the flag, at least two after it
  std::string text = "usage: " + std::string(usage) + "\n";
  for (const HelpEntry& entry : help_) {
    if (!entry.section.empty()) {
      text += entry.section + "\n";
      continue;
    }
    const Flag& flag = *Find(entry.flag);
    std::string line = "  " + Usage(flag);
    line.resize(column, ' ');
    std::size_t start = 0;
    while (true) {
      // Each turn prints the help up to the next newline; the first follows the flag, later ones
      // follow blanks of the same width.
      const std::size_t end = flag.help.find('\n', start);
      text += line + flag.help.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
      if (end == std::string::npos) break;
      start = end + 1;
      line.assign(column, ' ');
    }
  }
  return text;
}

bool CommandLine::has(std::string_view name) const { return values_.find(name) != values_.end(); }

// A given switch is stored with an empty text, so only has() tells it from an absent one.
std::string CommandLine::text(std::string_view name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

std::optional<std::uint64_t> CommandLine::number(std::string_view name) const {
  auto found = values_.find(name);
  std::uint64_t value = 0;
  // `least` needs no second check, as Parse stores no Number below it.
  if (found == values_.end() || !ParseNumber(found->second, &value)) return std::nullopt;
  return value;
}

}  // namespace engine
