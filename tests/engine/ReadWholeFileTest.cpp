// Files come into memory whole and byte for byte, whatever their size or contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/asset/ReadWholeFile.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

struct FileCase {
  const char* name;
  std::size_t size;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const FileCase& file, std::ostream* out) { *out << file.name; }

class ReadWholeFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadWholeFileTest, EveryByteArrivesInOrder) {
  const std::filesystem::path folder = testing_support::FreshFolder("read-whole-file");
  const std::filesystem::path file = folder / "bytes.bin";
  std::string written(GetParam().size, '\0');
  // Multiplying by 131 alone would repeat every 256 bytes. Adding i / 251 shifts the pattern, so
  // byte 0 is 0 but byte 256 is 1, and a lost or swapped block shows.
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the file is read back.
  std::ofstream(file, std::ios::binary).write(written.data(), static_cast<std::streamsize>(written.size()));

  // Old contents must be replaced, not added to, even when the file is empty.
  std::string read = "left over from before";
  ASSERT_EQ(ReadWholeFile(file, read), FileRead::Ok);
  EXPECT_EQ(read.size(), written.size());
  // Compared as a bool so that a failure does not print megabytes of bytes.
  EXPECT_TRUE(read == written);
  // The same into a buffer that is not cleared first.
  FileBytes bytes;
  ASSERT_EQ(ReadWholeFile(file, bytes), FileRead::Ok);
  EXPECT_EQ(bytes.bytes().size(), written.size());
  EXPECT_TRUE(bytes.text() == written);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadWholeFileTest,
                         ::testing::Values(FileCase{"Empty", 0}, FileCase{"OneByte", 1}, FileCase{"Small", 4095},
                                           FileCase{"Large", 3 * 1024 * 1024 + 17}),
                         [](const ::testing::TestParamInfo<FileCase>& each) { return std::string(each.param.name); });

TEST(ReadWholeFile, MissingFilesAndFoldersAreNamedAsSuch) {
  const std::filesystem::path folder = testing_support::FreshFolder("read-whole-file-faults");
  std::string read;
  EXPECT_EQ(ReadWholeFile(folder / "nothing.txt", read), FileRead::NotFound);
  // FreshFolder has made this folder, so the path exists and the answer must differ from NotFound.
  EXPECT_EQ(ReadWholeFile(folder, read), FileRead::IsFolder);
  FileBytes bytes;
  EXPECT_EQ(ReadWholeFile(folder / "nothing.txt", bytes), FileRead::NotFound);
  EXPECT_EQ(ReadWholeFile(folder, bytes), FileRead::IsFolder);
  std::filesystem::remove_all(folder);
}

}  // namespace
