#pragma once
// Every file the generator makes: the map and the board of levels 1..kTotalLevels, made in
// memory, written under an asset root, or checked against the ones committed there.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/levelgen/LevelDesign.h"

struct LevelFile {
  std::string path;  // relative to the asset root
  std::string text;
};

struct GeneratedLevels {
  std::vector<LevelDesign> designs;  // level 1 first
  std::vector<LevelFile> files;      // for each level: its map, then its board
};

// False, with `error` naming the level, when a level could not be designed.
bool GenerateLevels(std::uint64_t seed, GeneratedLevels& levels, std::string& error);

// Writes each file through a temporary beside it, so an interrupted run leaves the old file
// whole. False, with `error` naming the file, on the first one that cannot be written.
bool WriteLevelFiles(const std::filesystem::path& root, const std::vector<LevelFile>& files, std::string& error);

// Checks the files under `root` against a fresh generation from `seed` (reporting the first
// difference of each file that differs), then reads every committed board and solves it: it
// must keep the board's rules, start unsolved and be solvable within its limitMove. Writes one
// line per problem and a table of the levels to `report`; true when nothing is wrong.
bool VerifyLevelFiles(const std::filesystem::path& root, std::uint64_t seed, std::ostream& report);

// Where two texts first differ, as "line L, column C: expected '...', found '...'"; empty
// when they are the same.
std::string FirstDifference(const std::string& expected, const std::string& found);
