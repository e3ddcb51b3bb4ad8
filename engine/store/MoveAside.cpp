#include "engine/store/MoveAside.h"

#include <array>
#include <system_error>

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Plenty for a player's lifetime of broken files; the bound only stops an endless loop when
// the folder cannot be listed at all.
constexpr int kMaxAsideNumber = 100000;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// True when the name is taken, and also when it cannot be checked: a name we are unsure of is
// never used, since that could overwrite something.
bool Taken(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return true;
  return std::filesystem::exists(status);
}

bool NameFree(const std::filesystem::path& candidate) {
  if (Taken(candidate)) return false;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (Taken(WithSuffix(candidate, suffix))) return false;
  }
  return true;
}

std::string QuotedFile(const std::filesystem::path& path) {
  std::string text = "\"";
  text += path.string();
  text += '"';
  return text;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view tag, std::string& error) {
  std::filesystem::path target;
  for (int n = 1; n <= kMaxAsideNumber && target.empty(); ++n) {
    std::string suffix = ".";
    suffix += tag;
    suffix += '-';
    suffix += std::to_string(n);
    const auto candidate = WithSuffix(file, suffix);
    if (NameFree(candidate)) target = candidate;
  }
  if (target.empty()) {
    error = "no free name to move " + QuotedFile(file) + " to";
    return std::nullopt;
  }

  // The check above and the rename below are two steps; that is enough here because only this
  // game writes into its settings folder.
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "cannot rename " + QuotedFile(file) + " to " + QuotedFile(target) + ": " + ec.message();
    return std::nullopt;
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const auto companion = WithSuffix(file, suffix);
    if (!Taken(companion)) continue;
    std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      error = "moved " + QuotedFile(file) + " to " + QuotedFile(target) + " but not its companion " +
              QuotedFile(companion) + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace engine
