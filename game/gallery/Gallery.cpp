/*
 * Draws the gallery by running the game in-process once for each session of GalleryPlan.
 * RunGallery checks the command line, prepares the output and work folders and calls MakeShots,
 * which turns a session into a script, plays it, then halves the raw screenshots into the output
 * folder and adds the colour-vision variants. The first failure text stops everything. Only after
 * all sessions succeed are stale pictures removed and the index rewritten, so a failed run leaves
 * the old index in place.
 */
#include "game/gallery/Gallery.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/Launcher.h"
#include "engine/store/SettingsStore.h"
#include "game/gallery/GalleryPicture.h"
#include "game/gallery/GalleryPlan.h"
#include "game/launch/GameLaunch.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  std::string name;
  std::string caption;
};

struct Made {
  std::vector<Shot> shots;  // in the order the index lists them
  std::string failure;      // empty when every run went through
};

// Status 2 covers a bad command line and also an output folder that can't be made.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "socketjam --gallery: %s\n", why.c_str());
  return 2;
}

// A shot's name becomes a file name: letters, digits and '-' only.
bool GoodName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Capitals are refused as well: "level-3" passes, "Level_3" does not. With no dots or slashes
    // allowed, a name can't lead out of its folder.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// ScriptFor takes the listed names from this table and MakeShots the file names, so the index and
// the pictures agree.
const struct {
  ColourVision vision;
  const char* suffix;
  const char* caption;
} kVisions[] = {{ColourVision::PROTANOPIA, "protanopia", "as seen with protanopia (no red cones)"},
                {ColourVision::DEUTERANOPIA, "deuteranopia", "as seen with deuteranopia (no green cones)"},
                {ColourVision::TRITANOPIA, "tritanopia", "as seen with tritanopia (no blue cones)"}};

// The session's script with its shot lines turned into screenshots into `raw`.
std::string ScriptFor(const GallerySession& session, const fs::path& raw, std::vector<Shot>* shots,
                      std::vector<std::string>* visionShots, std::string* error) {
  std::ostringstream script;
  for (const std::string& line : session.script) {
    // The space at the end of the prefix matters, as it keeps longer words that merely start the
    // same from matching. Other lines go to the game's script unchanged.
    const bool vision = line.rfind("shot-cvd ", 0) == 0;
    if (!vision && line.rfind("shot ", 0) != 0) {
      script << line << '\n';
      continue;
    }
    std::istringstream words(line.substr(line.find(' ') + 1));
    Shot shot;
    words >> shot.name;
    // The caption is the rest of the line after the name, without the blanks between them.
    std::getline(words >> std::ws, shot.caption);
    if (!GoodName(shot.name)) {
      *error = session.name + ": '" + shot.name + "' is not a shot name (a-z, 0-9 and '-')";
      return {};
    }
    script << "screenshot " << (raw / (shot.name + ".png")).string() << '\n';
    shots->push_back(shot);
    if (vision) {
      visionShots->push_back(shot.name);
      // One screenshot yields four entries here: "shot-cvd solved A board" lists solved,
      // solved-protanopia, solved-deuteranopia and solved-tritanopia, but only solved.png is taken
      // by the game.
      for (const auto& v : kVisions) shots->push_back({shot.name + "-" + v.suffix, shot.caption + ", " + v.caption});
    }
  }
  return script.str();
}

// The player's record written into a fresh data folder, as a player further on would have it.
bool SeedRecord(const fs::path& dataDir, const std::string& record, std::string* error) {
  // An empty record leaves the folder without a settings file, so the session begins as a new
  // player.
  if (record.empty()) return true;
  engine::SettingsStore store(dataDir / "settings.db");
  store.SetString("_data", record);
  if (!store.Flush()) {
    *error = (dataDir / "settings.db").string() + ": the player record could not be written";
    return false;
  }
  return true;
}

// One run of the game in-process, as its own command line would start it.
int Play(const std::vector<std::string>& args) {
  std::vector<std::string> line = {"socketjam"};
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in `line`, which must not grow or change from here until
  // Launch returns.
  for (std::string& arg : line) argv.push_back(arg.data());
  // By C convention argv ends with a null pointer that argc does not count, hence line.size()
  // below.
  argv.push_back(nullptr);
  return engine::Launch(static_cast<int>(line.size()), argv.data(), GameLaunchOptions());
}

Made MakeShots(const fs::path& out, const fs::path& work, const std::string& assets) {
  Made made;
  for (const GallerySession& session : GalleryPlan()) {
    const fs::path raw = work / "raw";
    // Each session has its own data folder, so nothing saved by one run carries over into the
    // next.
    const fs::path data = work / session.name;
    fs::create_directories(raw);
    fs::create_directories(data);
    std::vector<Shot> shots;
    std::vector<std::string> visionShots;
    const std::string script = ScriptFor(session, raw, &shots, &visionShots, &made.failure);
    // The failure text and not the script tells whether ScriptFor worked, since a valid script may
    // be empty.
    if (!made.failure.empty()) return made;
    if (!SeedRecord(data, session.record, &made.failure)) return made;
    const fs::path scriptFile = work / (session.name + ".script");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // Play starts the game.
    std::ofstream(scriptFile) << script;

    std::vector<std::string> args = {"--seed", std::to_string(session.seed), "--data-dir", data.string(),
                                     "--script", scriptFile.string(), "--window-size",
                                     std::to_string(session.width) + "x" + std::to_string(session.height),
                                     "--ads", "ready", "--draw-on-demand"};
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    if (session.level) args.insert(args.end(), {"--level", std::to_string(*session.level)});
    if (const int status = Play(args); status != 0) {
      made.failure = session.name + ": the run ended with status " + std::to_string(status) +
                     " (its script is kept in " + scriptFile.string() + ")";
      // Pictures of the sessions before this one are already in the output folder and stay there.
      return made;
    }
    for (const Shot& shot : shots) {
      const fs::path source = raw / (shot.name + ".png");
      if (!fs::exists(source)) continue;  // a colour-vision picture, made below
      std::optional<GalleryPicture> picture = GalleryPicture::Read(source, &made.failure);
      if (!picture) return made;
      // The colour-vision variants are computed from this halved picture, so a 540 x 960 frame
      // gives four files of 270 x 480.
      const GalleryPicture half = picture->Halved();
      if (!half.Write(out / (shot.name + ".png"), &made.failure)) return made;
      for (const std::string& name : visionShots) {
        // An ordinary shot matches no name here and gets no variants.
        if (name != shot.name) continue;
        for (const auto& v : kVisions) {
          if (!half.SeenWith(v.vision).Write(out / (shot.name + "-" + v.suffix + ".png"), &made.failure)) return made;
        }
      }
    }
    made.shots.insert(made.shots.end(), shots.begin(), shots.end());
    // The raw pictures stay until RunGallery removes the whole work folder.
    fs::remove_all(data);
    fs::remove(scriptFile);
  }
  return made;
}

std::string IndexText(const std::vector<Shot>& shots) {
  std::ostringstream index;
  index << "# The gallery\n\n"
        << "Every screen and state of the game as the build draws it offscreen (Mesa's llvmpipe), from fixed\n"
        << "seeds: each picture is a 540 x 960 frame (or the size its name says) halved. The look tests\n"
        << "compare every picture here with what the build draws. To redraw them all after a change to the\n"
        << "look, run `./run --gallery docs/gallery` and commit what changed.\n\n"
        << "| picture | shows |\n|---|---|\n";
  // The shots are walked twice, first for the table of links and then for the pictures themselves.
  for (const Shot& shot : shots) index << "| [" << shot.name << "](" << shot.name << ".png) | " << shot.caption << " |\n";
  index << "\n";
  for (const Shot& shot : shots) index << "### " << shot.name << "\n\n![" << shot.caption << "](" << shot.name << ".png)\n\n";
  return index.str();
}

}  // namespace

bool IsGalleryCommand(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--gallery") != args.end();
}

std::optional<GalleryOptions> ReadGalleryOptions(const std::vector<std::string>& args, std::string* error) {
  GalleryOptions options;
  // Flags and their folders, two words at a time.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    // A word starting with "--" is not taken as a folder, so "--gallery --assets x" reports that
    // --gallery needs one.
    const bool valued = i + 1 < args.size() && !args[i + 1].empty() && args[i + 1].rfind("--", 0) != 0;
    if (args[i] != "--gallery" && args[i] != "--assets") {
      *error = "'" + args[i] + "': the gallery takes --gallery DIR and --assets DIR only";
      return std::nullopt;
    }
    if (!valued) {
      *error = args[i] + " needs a folder";
      return std::nullopt;
    }
    std::string& value = args[i] == "--gallery" ? options.folder : options.assets;
    // When a flag is repeated, the last folder wins.
    value = args[i + 1];
  }
  // Reached when only --assets was given, or no words at all.
  if (options.folder.empty()) {
    *error = "--gallery needs a folder";
    return std::nullopt;
  }
  return options;
}

int RunGallery(const std::vector<std::string>& args) {
  std::string problem;
  const std::optional<GalleryOptions> options = ReadGalleryOptions(args, &problem);
  if (!options) return Refuse(problem);
  const std::string& assets = options->assets;
  const fs::path out = options->folder;
  std::error_code error;
  // The error_code form reports a failure through `error` instead of throwing, so it can be turned
  // into a message and a status.
  fs::create_directories(out, error);
  if (error || !fs::is_directory(out)) return Refuse(out.string() + ": not a folder that can be made");
  // Drawn offscreen, heard by nobody, whatever the machine has.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);

  // The process id keeps two galleries running at once apart; the removal below clears leftovers
  // of an earlier process that had the same id.
  const fs::path work = fs::temp_directory_path() / ("sj-gallery-" + std::to_string(::getpid()));
  fs::remove_all(work, error);
  const Made made = MakeShots(out, work, assets);
  if (!made.failure.empty()) {
    // The work folder stays for a look at the failed run's script and pictures.
    std::fprintf(stderr, "socketjam --gallery: %s\n", made.failure.c_str());
    return 1;
  }
  fs::remove_all(work, error);
  // A picture the plan no longer makes would go stale unseen.
  std::vector<std::string> names;
  // The names include the colour-vision variants, because ScriptFor listed them as shots too;
  // otherwise the loop below would delete them.
  for (const Shot& shot : made.shots) names.push_back(shot.name + ".png");
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    const std::string file = entry.path().filename().string();
    // Only .png files directly in the folder are candidates; other files and the contents of
    // subfolders are left alone.
    if (entry.path().extension() == ".png" && std::find(names.begin(), names.end(), file) == names.end()) {
      fs::remove(entry.path(), error);
    }
  }
  std::ofstream(out / "README.md") << IndexText(made.shots);
  std::printf("socketjam --gallery: %zu pictures in %s\n", made.shots.size(), out.c_str());
  return 0;
}
