// The game with its store on the power-cut VFS: the same program as socketjam, whose database
// files go through CutVfs. The cut is chosen from the environment, so the command line stays
// the game's own:
//   SJ_CUT_AT=N      cut before the N-th write, truncation, sync or removal of the store's files,
//                    or when the program ends if it makes fewer (none: no cut)
//   SJ_CUT_KIND=K    crash, drop (the default) or scatter
//   SJ_CUT_SEED=S    which unsynced pieces a scatter keeps
//   SJ_CUT_TRACE=1   print every operation on stderr
// At a cut the process ends at once with status 86. A run without a cut prints how many
// operations it made ("cut-vfs: N operations") on stderr, so a driver knows where cuts can land.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/Launcher.h"
#include "game/launch/GameLaunch.h"
#include "tests/reliability/CutVfs.h"

namespace {

std::uint64_t Number(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

}  // namespace

int main(int argc, char** argv) {
  reliability::CutPlan plan;
  plan.at = Number("SJ_CUT_AT", 0);
  plan.seed = Number("SJ_CUT_SEED", 1);
  plan.trace = Number("SJ_CUT_TRACE", 0) != 0;
  const char* kind = std::getenv("SJ_CUT_KIND");
  const std::string kindName = kind != nullptr ? kind : "drop";
  if (kindName == "crash") {
    plan.kind = reliability::CutKind::Crash;
  } else if (kindName == "scatter") {
    plan.kind = reliability::CutKind::Scatter;
  } else if (kindName != "drop") {
    std::fprintf(stderr, "socketjam_cut: SJ_CUT_KIND is crash, drop or scatter, not '%s'\n", kindName.c_str());
    return 2;
  }
  if (!reliability::CutVfs::Install(plan)) {
    std::fprintf(stderr, "socketjam_cut: SQLite has no default VFS to wrap\n");
    return 2;
  }

  engine::LaunchOptions options = GameLaunchOptions();
  options.programName = "socketjam_cut";
  const int status = engine::Launch(argc, argv, options);
  reliability::CutVfs::CutIfPlanned();
  std::fprintf(stderr, "cut-vfs: %llu operations\n", static_cast<unsigned long long>(reliability::CutVfs::Operations()));
  return status;
}
