// synth as a program: its command line, a second run byte for byte, and a write that fails
// without spoiling what was there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/synth/WavTestFile.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means the command did not exit normally, for example because a signal ended it.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = synth_test::ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

class SynthProgram : public ::testing::Test {
 protected:
  // The process id and the test name keep test programs running side by side out of each other's
  // folders, and clearing the folder first removes what an interrupted run with the same id left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("synth-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The arguments go to the shell as they are, so callers must quote paths themselves. Both
  // streams are sent to files in dir_, which has to exist before the call, and are read back once
  // the program has ended.
  ProgramRun Synth(const std::string& args) const {
    const std::string command = std::string("'") + SJ_SYNTH_PROGRAM + "' " + args + " >'" + (dir_ / "out.txt").string() +
                                "' 2>'" + (dir_ / "err.txt").string() + "'";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked before
    // it can be compared with 0, 1 or 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(dir_ / "out.txt");
    run.err = ReadText(dir_ / "err.txt");
    return run;
  }

  fs::path dir_;
};

TEST_F(SynthProgram, BadArgumentsExitWithTwoAndSayWhat) {
  const std::string a = "'" + (dir_ / "a").string() + "'";
  const std::string b = "'" + (dir_ / "b").string() + "'";
  const struct {
    std::string args, says;
  } cases[] = {
      {"", "--out DIR is required"},
      {"--out", "--out needs a folder"},
      {"--out=", "not an empty name"},
      {"--bogus " + a, "unknown argument '--bogus'"},
      {"--out " + a + " --out " + b, "--out given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun run = Synth(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: synth --out DIR"), std::string::npos);
    // Arguments are rejected before anything is written: in the last case the first --out is
    // valid, yet its folder must not appear either.
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    EXPECT_FALSE(fs::exists(dir_ / "b"));
  }
}

TEST_F(SynthProgram, HelpPrintsUsageAndWritesNothing) {
  const ProgramRun run = Synth("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("usage: synth --out DIR"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "Audio"));
}

TEST_F(SynthProgram, ASecondRunWritesTheSameBytesAsTheBuild) {
  const ProgramRun run = Synth("--out '" + (dir_ / "set").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with start position 0 can match at the very beginning alone, so this checks how the line
  // starts and leaves the rest of it free.
  EXPECT_EQ(run.out.rfind("synth: 63 files in ", 0), 0u) << run.out;

  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "set")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), dir_ / "set");
    SCOPED_TRACE(relative.string());
    EXPECT_EQ(relative.extension(), ".wav");
    // The path below the output folder is looked up in the build's set, so a file in the wrong
    // subfolder fails as well as one with different bytes.
    const fs::path built = fs::path(SJ_SYNTH_ASSETS) / relative;
    ASSERT_TRUE(fs::exists(built));
    // Comparing inside EXPECT_TRUE keeps a failure down to the file name instead of printing both
    // byte arrays.
    EXPECT_TRUE(synth_test::ReadBytes(entry.path()) == synth_test::ReadBytes(built)) << "differs from " << built;
  }
  // The loop visits files that were written, so one that is missing would go unnoticed without
  // this count. 63 is fifteen effects plus six songs of eight stems.
  EXPECT_EQ(files, 63u);
}

TEST_F(SynthProgram, AFileThatCannotBeWrittenFailsWithOneAndKeepsTheOldOne) {
  const fs::path sfx = dir_ / "set/Audio/SFX";
  fs::create_directories(sfx / "Accept.wav.part");  // the temporary file's place is taken
  // The stream is a temporary that closes at the end of the statement, so the old content is on
  // disk before the program starts.
  std::ofstream(sfx / "Accept.wav") << "the old clip";

  const ProgramRun run = Synth("--out '" + (dir_ / "set").string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Accept.wav"), std::string::npos) << run.err;
  // The failed write must leave the earlier clip whole, neither truncated nor removed.
  EXPECT_EQ(ReadText(sfx / "Accept.wav"), "the old clip");
}

}  // namespace
