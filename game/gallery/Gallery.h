#pragma once
// socketjam --gallery DIR: every screen and state of the game drawn offscreen, deterministically
// (fixed seeds, the fixed frame step of a scripted run), one PNG per shot, halved for the
// repository, plus the colour-vision simulations of a solved board and DIR/README.md listing them
// all. Pictures of an earlier gallery in DIR that the plan no longer makes are removed.
#include <optional>
#include <string>
#include <vector>

struct GalleryOptions {
  std::string folder;  // where the pictures and the index go
  std::string assets;  // the asset root; empty: the one beside the program
};

// The gallery's command line: --gallery DIR and --assets DIR, in any order. Nothing, with
// `error` naming the flag, when it is not that.
std::optional<GalleryOptions> ReadGalleryOptions(const std::vector<std::string>& args, std::string* error);

// True when the command line asks for the gallery (--gallery is among its flags).
bool IsGalleryCommand(const std::vector<std::string>& args);
// Runs it; the process exit status: 0 when every shot was saved, 1 when a run failed, 2 on a
// bad command line.
int RunGallery(const std::vector<std::string>& args);
