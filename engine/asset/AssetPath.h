#pragma once
// Path rules shared by the asset store and the app data folder. Content is addressed by paths
// relative to a root; nothing the game asks for may reach outside that root, so any ".."
// segment and any absolute path are refused outright (the game never needs either).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PathFault { None, Empty, Absolute, Parent, NulByte };

// Why a path was refused, as the end of a sentence: "it leaves the root through '..'".
const char* DescribePathFault(PathFault fault);

// The path with "/" separators and no empty or "." segments: "UI\\Menu//./Play" gives
// "UI/Menu/Play". Nothing, with the reason in `fault`, when it is empty, absolute or has a
// ".." segment.
std::optional<std::string> CleanRelativePath(std::string_view path, PathFault* fault = nullptr);

// ASCII lower case; asset names are ASCII, and a locale must not change how they match.
std::string LowerAscii(std::string_view text);

}  // namespace engine
