#pragma once
// What the gallery shows: runs of the game, each from a fresh data folder with a fixed seed in
// an offscreen window of a given size, played by an input script whose `shot NAME caption`
// lines save the frame at that moment as NAME.png.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GallerySession {
  std::string name;                 // the run's own data folder
  int width = 540;
  int height = 960;
  std::uint64_t seed = 7;
  std::optional<long> level;        // every board load uses this map (--level)
  std::string record;               // the player record's JSON ("_data"), empty for a new player
  std::vector<std::string> script;  // script lines; `shot NAME caption` saves a picture
};

// Every session, in the order the index lists their pictures.
const std::vector<GallerySession>& GalleryPlan();
