// The committed gallery (docs/gallery) against what this build draws: the program draws the
// whole gallery afresh, and every picture must match its committed one within the tolerance of
// ImageCompare.h, with no picture missing on either side. A mismatch leaves a difference picture
// beside the fresh one and names the command that refreshes the gallery when the change is meant.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/gallery/GalleryPicture.h"
#include "tests/look/ImageCompare.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRefresh = "./run --gallery docs/gallery";

// Bare file names, so that the sets from two folders can be compared directly. Subfolders are not
// searched, and a folder that does not exist makes the iterator throw.
std::set<std::string> Pictures(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
  }
  return names;
}

// A file that cannot be opened reads as empty text, so a README.md missing on one side still
// differs from a filled one.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Gallery, TheCommittedPicturesAreWhatTheBuildDraws) {
#ifdef SJ_LOOK_SANITIZED
  GTEST_SKIP() << "compared in the plain build: the sanitizers change no pixel and triple the time";
#endif
  // The library is opened only to learn whether it is there; the drawing happens in the child
  // process.
  if (void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL)) {
    dlclose(egl);
  } else {
    GTEST_SKIP() << "EGL is not available; install libegl1, libegl-mesa0 and libgl1-mesa-dri";
  }
  const fs::path fresh = fs::path(SJ_LOOK_WORK) / "gallery";
  // Pictures left by an earlier run would otherwise hide that one is no longer drawn.
  fs::remove_all(fresh);
  const std::string command =
      std::string(SJ_SOCKETJAM) + " --gallery " + fresh.string() + " --assets " + SJ_ASSETS + " 2>&1";
  std::string output;
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  // An int keeps EOF apart from the byte 255. Reading to the end before pclose also keeps the
  // child from stalling on a full pipe.
  for (int c = std::fgetc(run); c != EOF; c = std::fgetc(run)) output += static_cast<char>(c);
  // This is a wait status, not the exit code, hence the macros: a child killed by a signal must
  // fail too.
  const int status = pclose(run);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  const fs::path committed = SJ_GALLERY;
  const std::set<std::string> drawn = Pictures(fresh);
  const std::set<std::string> kept = Pictures(committed);
  for (const std::string& name : drawn) {
    EXPECT_TRUE(kept.count(name)) << name << " is drawn but not in docs/gallery; refresh it: " << kRefresh;
  }
  for (const std::string& name : kept) {
    if (!drawn.count(name)) {
      ADD_FAILURE() << name << " is in docs/gallery but no longer drawn; refresh it: " << kRefresh;
      // There is no fresh picture to read for this name.
      continue;
    }
    std::string error;
    const auto expected = GalleryPicture::Read(committed / name, &error);
    ASSERT_TRUE(expected) << error;
    const auto actual = GalleryPicture::Read(fresh / name, &error);
    ASSERT_TRUE(actual) << error;
    const ImageComparison comparison = CompareImages(*expected, *actual);
    if (comparison.matches) continue;
    // "menu.png" gives "menu.difference.png". The fresh folder was listed earlier, so these files
    // are not taken for drawn pictures.
    const fs::path difference = fresh / (fs::path(name).stem().string() + ".difference.png");
    if (comparison.sameSize) comparison.difference.Write(difference, &error);
    ADD_FAILURE() << name << ": " << comparison.Describe() << " from docs/gallery/" << name << "; the build's picture is "
                  << (fresh / name).string() << (comparison.sameSize ? ", the difference " + difference.string() : "")
                  << ". If the change is meant, refresh the gallery: " << kRefresh;
  }
  // The index is compared exactly, with no tolerance.
  EXPECT_EQ(ReadText(committed / "README.md"), ReadText(fresh / "README.md"))
      << "the gallery's index changed; refresh it: " << kRefresh;
}

}  // namespace
