/*
 * Loads assets of each kind from real folders and checks what the store finds, caches, refuses and
 * logs. Small helpers build WAV, PNG and JSON files byte by byte, so a test can make one field
 * wrong and leave the rest right. The fixture writes them under a root of its own, and a store
 * made on first use reads them back by path without extension. Synchronous loads answer at once,
 * while requests wait for CompletePending. Failures come back as null, so the reason is looked for
 * in the log history, which tests clear before a check that must not see older messages.
 */
#include "engine/asset/AssetStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/ReadWholeFile.h"
#include "engine/asset/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/base/Log.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/TestApp.h"

// PNG fixtures are made by the tests themselves; the writer stays private to this file.
#include "engine/base/ThirdPartyWarningsOff.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fails the build, not a test, if AssetRequest stops being something a routine can wait for.
static_assert(Pollable<AssetRequest>, "routines must be able to co_await a load");

// ---- making files ---------------------------------------------------------------------------

void WriteFile(const fs::path& file, std::string_view bytes) {
  // Replaces any file already there, which the cache tests use to spoil or repair an asset between
  // loads. Writing by length lets the bytes hold zeros.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so callers that depend on its content
// must check the size.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first, as RIFF stores its numbers: 16384 is 0x4000 and becomes 00 40.
std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
// The low half goes first, so the four bytes run from least to most significant.
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// A RIFF chunk; `claimed` overrides the size written in its header (to make it lie).
std::string Chunk(std::string_view tag, std::string_view body,
                  std::optional<std::uint32_t> claimed = std::nullopt) {
  // The size in the header leaves out the padding byte. "INFOabc" is written as size 7, then 7
  // bytes and one zero: 16 bytes with the 8-byte header.
  std::string chunk(tag);
  chunk += Le32(claimed.value_or(static_cast<std::uint32_t>(body.size())));
  chunk += body;
  if (body.size() % 2 == 1) chunk += '\0';
  return chunk;
}

std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  // One frame is a sample for each channel, so stereo at 16 bits gives 2 * 2 = 4 bytes, and at
  // 44100 frames a second 176400 bytes a second. The body is 16 bytes long.
  const auto align = static_cast<std::uint16_t>(channels * (bits / 8));
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// WAVE_FORMAT_EXTENSIBLE around a plain tag (the GUID's first two bytes carry it).
std::string FmtExtensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits) {
  // The 16 plain bytes are followed by a count of the 22 that come after it: 2 for the bits, 4 for
  // the channels and 16 for the identifier. That makes 40 in all, the least the reader accepts for
  // this form.
  std::string body = Fmt(0xFFFE, channels, rate, bits);
  body += Le16(22) + Le16(bits) + Le32(channels == 2 ? 3 : 4);
  // The length 14 is given because the literal holds zero bytes, and without it the string would
  // end at the first.
  body +=
      Le16(subTag) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return body;
}

// The RIFF size counts the "WAVE" tag and the chunks but not the 8 bytes before them, hence 4 plus
// the chunk bytes.
std::string Riff(std::string_view chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" +
         std::string(chunks);
}

// The cast to unsigned keeps the bit pattern of negative samples: -16384 becomes 0xC000, written
// as 00 C0.
std::string Pcm16(const std::vector<std::int16_t>& values) {
  std::string out;
  for (std::int16_t v : values) out += Le16(static_cast<std::uint16_t>(v));
  return out;
}
// Keeps the low three bytes of each value, lowest first. 4194304 is 0x400000 and gives 00 00 40,
// while -1 gives FF FF FF.
std::string Pcm24(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::int32_t v : values) {
    const auto bits = static_cast<std::uint32_t>(v);
    out += {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF)};
  }
  return out;
}
// memcpy takes the float's own bits without changing the value, and Le32 then puts them in file
// order.
std::string Float32(const std::vector<float>& values) {
  std::string out;
  for (float v : values) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    out += Le32(bits);
  }
  return out;
}

// Four mono frames in 52 bytes: 12 for the RIFF header, 24 for the fmt chunk, 8 for the data
// header and 8 of samples. Tests that cut this file rely on that layout.
std::string SimpleWav() {
  return Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", Pcm16({0, 16384, -16384, 32767})));
}

// The callback stb hands its encoded bytes to. `context` is the string Png passes in, and
// appending works however many pieces the output comes in.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// A PNG of `channels` per pixel (1 grey, 3 RGB, 4 RGBA).
std::string Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  // The last argument is the distance between rows in bytes. Rows are packed, so it is width *
  // channels, and `pixels` must hold height times that many bytes.
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, width, height, channels, pixels.data(),
                         width * channels);
  return out;
}

std::string SolidPng(int width, int height, Sprite::Pixel colour) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), colour.begin(), colour.end());
  return Png(width, height, 4, pixels);
}

// A heap copy of exactly `size` bytes, so AddressSanitizer sees any read past the end.
std::unique_ptr<std::uint8_t[]> ExactCopy(std::string_view bytes, std::size_t size) {
  // Size 0 still allocates one byte, so the reader gets a real pointer with a length of zero.
  // `bytes` must be at least `size` long.
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  std::memcpy(copy.get(), bytes.data(), size);
  return copy;
}

// ---- the fixture ----------------------------------------------------------------------------

// Each test gets a fresh asset root of its own (suites may run in parallel processes).
class AssetFolderTest : public ::testing::Test {
 protected:
  // Suite name, test name and process id together make the folder unique, since tests of different
  // suites may share a name. Echo, verbosity and history are static in Log, so each test sets them
  // afresh.
  void SetUp() override {
    Log::SetEcho(false);
    Log::SetVerbose(true);
    Log::ClearHistory();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    base_ = fs::temp_directory_path() / ("sj-assets-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(base_);
    root_ = base_ / "root";
    fs::create_directories(root_);
  }
  // Clean-up must not throw out of a test, hence the error_code. Echo goes back on because Log
  // outlives the fixture.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
    Log::SetEcho(true);
  }

  void Write(const std::string& relative, std::string_view bytes) {
    WriteFile(root_ / relative, bytes);
  }
  // Made on the first call, after SetUp has created the root, and kept for the rest of the test so
  // that its cache carries over from load to load. The next test gets a new fixture, and with it
  // an empty cache.
  AssetStore& store() {
    if (!store_) store_ = std::make_unique<AssetStore>(root_);
    return *store_;
  }
  static bool Logged(LogLevel level, std::string_view fragment) {
    return Log::Contains(level, fragment);
  }
  // Joins the logged messages for a failing check to print, so the report shows what was logged
  // instead of the expected text.
  static std::string History() {
    std::string text;
    for (const LogMessage& message : Log::History()) text += message.text + "\n";
    return text;
  }

  fs::path base_;
  fs::path root_;
  std::unique_ptr<AssetStore> store_;
};

// Empty subclasses give each area its own suite name, which test filters can select and SetUp puts
// into the folder name.
class AssetStorePath : public AssetFolderTest {};
class AssetStoreLookup : public AssetFolderTest {};
class AssetStoreCache : public AssetFolderTest {};
class AssetStoreKind : public AssetFolderTest {};
class AssetStoreAsync : public AssetFolderTest {};
class AssetStoreWav : public AssetFolderTest {};
class AssetStoreOgg : public AssetFolderTest {};
class AssetStoreSprite : public AssetFolderTest {};
class AssetStoreMaterials : public AssetFolderTest {};
class AssetStoreTemplate : public AssetFolderTest {};

// ---- paths ----------------------------------------------------------------------------------

TEST_F(AssetStorePath, PathsThatLeaveTheRootAreRefused) {
  // A real clip sits just outside the root, where each path below would lead.
  WriteFile(base_ / "Outside.wav", SimpleWav());
  Write("Audio/Inside.wav", SimpleWav());
  const std::string outside = (base_ / "Outside").string();
  // "Audio/../Inside" would stay within the root, yet it is refused too: a ".." segment is not
  // resolved, even where it does no harm. The last two paths name nothing once their dots are
  // gone, and that is refused rather than reported as not found.
  const std::vector<std::string> paths = {"../Outside",
                                          "Audio/../../Outside",
                                          "Audio/../Inside",
                                          "..\\Outside",
                                          outside,
                                          "/Outside",
                                          "\\Outside",
                                          "C:/Outside",
                                          "",
                                          "./."};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // With older messages gone, the refusal looked for below has to be about this very path.
    Log::ClearHistory();
    EXPECT_EQ(store().Load(path), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "\"" + path + "\" refused")) << History();
  }
  // An ordinary path still loads from the same store after all the refusals.
  EXPECT_NE(store().Load<AudioClip>("Audio/Inside"), nullptr);
}

TEST_F(AssetStorePath, SeparatorsAndDotSegmentsAreTidiedAway) {
  Write("Audio/SFX/Coin.wav", SimpleWav());
  const auto clip = store().Load<AudioClip>("Audio/SFX/Coin");
  ASSERT_NE(clip, nullptr);
  // Comparing the pointers shows that the spellings share one cached clip. Were the path tidied
  // only after the cache look-up, each spelling could load a copy of its own.
  for (const char* path : {"Audio//SFX/Coin", "./Audio/SFX/./Coin", "Audio\\SFX\\Coin"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(store().Load<AudioClip>(path), clip);
  }
  EXPECT_EQ(clip->path(), "Audio/SFX/Coin");
}

// ---- look-up --------------------------------------------------------------------------------

TEST_F(AssetStoreLookup, CaseInsensitiveFallbackFindsTheSameAsset) {
  Write("Prefabs/Instruments/Fan.png", SolidPng(1, 1, {1, 2, 3, 4}));
  const auto exact = store().Load<Sprite>("Prefabs/Instruments/Fan");
  ASSERT_NE(exact, nullptr);
  // Folders as well as the file name differ in case here, and each spelling must lead to the
  // object already loaded.
  for (const char* path :
       {"Prefabs/Instruments/fan", "prefabs/instruments/FAN", "PREFABS/iNsTrUmEnTs/Fan"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(store().Load<Sprite>(path), exact);
  }
  // The asset keeps the spelling on disk, whatever the question's was.
  EXPECT_EQ(exact->path(), "Prefabs/Instruments/Fan");
}

// Needs a file system that tells case apart, because elsewhere the second write would replace the
// first file. The two colours show which file each load read.
TEST_F(AssetStoreLookup, ALetterForLetterMatchWinsOverOtherCases) {
  Write("UI/Logo.png", SolidPng(1, 1, {255, 0, 0, 255}));
  Write("ui/logo.png", SolidPng(1, 1, {0, 0, 255, 255}));
  const auto upper = store().Load<Sprite>("UI/Logo");
  const auto lower = store().Load<Sprite>("ui/logo");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper->PixelAt(0, 0), (Sprite::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(lower->PixelAt(0, 0), (Sprite::Pixel{0, 0, 255, 255}));
  // Neither spelled this way: the first in byte order ("UI" before "ui") is taken, every time.
  EXPECT_EQ(store().Load<Sprite>("Ui/LOGO"), upper);
}

TEST_F(AssetStoreLookup, AFileAddedAfterTheFirstWalkIsFound) {
  Write("Audio/First.wav", SimpleWav());
  ASSERT_NE(store().Load("Audio/First"), nullptr);  // the folder has been indexed
  // This miss must not settle the matter: the file is written afterwards, and the next load has to
  // look at the folder again. It is also spelled "second", so the new file must be found
  // regardless of case.
  EXPECT_EQ(store().Load("Audio/Second"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "asset not found: Audio/Second")) << History();
  Write("Audio/second.wav", SimpleWav());
  EXPECT_NE(store().Load<AudioClip>("Audio/Second"), nullptr);
}

TEST_F(AssetStoreLookup, MissingAssetsAreLoggedWithTheirPath) {
  EXPECT_EQ(store().Load("Prefabs/UI/Nowhere"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "asset not found: Prefabs/UI/Nowhere")) << History();
  // Files of other types are not assets, even when the name fits.
  Write("Prefabs/UI/Notes.txt", "hello");
  Write("Prefabs/UI/Notes.json", "{}");
  EXPECT_EQ(store().Load("Prefabs/UI/Notes"), nullptr);

  // A store may be built on a folder that does not exist. The history is cleared after
  // construction, so the message must come from the load.
  AssetStore rootless{root_ / "missing"};
  Log::ClearHistory();
  EXPECT_EQ(rootless.Load("Audio/Coin"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "is not a folder")) << History();
}

TEST_F(AssetStoreLookup, WithoutAnApplicationTheMainStoreFindsNothing) {
  // Main() works without a store being set: the load fails with a message that gives the reason,
  // and the caller needs no null check of its own.
  AssetStore::SetMain(nullptr);
  EXPECT_EQ(AssetStore::Main().Load("Audio/Coin"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "asset not found: Audio/Coin (no asset root is set)"))
      << History();
  AssetStore::SetMain(&store());
  EXPECT_EQ(&AssetStore::Main(), &store());
  // The main pointer leads to the fixture's store, which dies with this test, so it is unset
  // first.
  AssetStore::SetMain(nullptr);
}

// A path carries no extension, so one path can name several files. The type asked for picks among
// them.
TEST_F(AssetStoreLookup, FilesSharingAPathAreToldApartByKind) {
  Write("UI/Coin.png", SolidPng(2, 2, {9, 9, 9, 255}));
  Write("UI/Coin.wav", SimpleWav());
  const auto sprite = store().Load<Sprite>("UI/Coin");
  const auto clip = store().Load<AudioClip>("UI/Coin");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(sprite->width(), 2);
  // Any kind: the first in extension order (templates, clips, sprites, tables).
  EXPECT_EQ(store().Load("UI/Coin"), clip);
}

// ---- cache ----------------------------------------------------------------------------------

TEST_F(AssetStoreCache, LoadingAgainGivesTheSameObject) {
  Write("Audio/Coin.wav", SimpleWav());
  Write("Textures/Pattern1.png", SolidPng(1, 1, {1, 1, 1, 1}));
  Write("Materials/Board.materials.json", R"({"materials": [{"name": "Red"}]})");
  // Each kind has its own reader, so the cache is checked for each. "spoilt" is valid in none of
  // the three formats, so a load that went back to the file would return null.
  for (const auto& [path, file] :
       {std::pair{"Audio/Coin", "Audio/Coin.wav"},
        std::pair{"Textures/Pattern1", "Textures/Pattern1.png"},
        std::pair{"Materials/Board", "Materials/Board.materials.json"}}) {
    SCOPED_TRACE(path);
    const auto first = store().Load(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store().Load(path), first);
    // Even once the file is spoilt on disk: the loaded asset is what the game holds and edits.
    Write(file, "spoilt");
    EXPECT_EQ(store().Load(path), first);
  }
}

TEST_F(AssetStoreCache, AFailureIsNotRemembered) {
  // The first 30 bytes end inside the fmt body: 12 of RIFF header, 8 of chunk header and only 10
  // of its 16 bytes.
  Write("Audio/Coin.wav", SimpleWav().substr(0, 30));
  EXPECT_EQ(store().Load<AudioClip>("Audio/Coin"), nullptr);
  Write("Audio/Coin.wav", SimpleWav());
  // The same path is read from disk again after the repair. Had the failure been cached, a file
  // fixed while the game runs would stay missing.
  const auto clip = store().Load<AudioClip>("Audio/Coin");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 4u);
}

// An asset goes only when nothing outside the store holds it, it is not marked to be kept, and no
// load has asked for it since the last ReleaseUnused. Each call therefore also starts a new round
// for the next one.
TEST_F(AssetStoreCache, ReleaseUnusedDropsWhatNothingHoldsAndNobodyAskedForSinceTheLastCall) {
  Write("Audio/Held.wav", SimpleWav());
  Write("Audio/Dropped.wav", SimpleWav());
  Write("Audio/Asked.wav", SimpleWav());
  Write("Audio/Kept.wav", SimpleWav());
  std::shared_ptr<AudioClip> held = store().Load<AudioClip>("Audio/Held");
  // The pointers returned here and on the next line die with their statements, so only the store
  // holds these two clips afterwards.
  ASSERT_NE(store().Load<AudioClip>("Audio/Dropped"), nullptr);
  ASSERT_NE(store().Load<AudioClip>("Audio/Asked"), nullptr);
  // Nothing else holds this clip or asks for it again, so KeepLoaded alone has to carry it through
  // all four calls.
  store().Load<AudioClip>("Audio/Kept")->KeepLoaded();
  // Everything was asked for since the last call (there was none): nothing goes yet.
  EXPECT_EQ(store().ReleaseUnused(), 0u);
  ASSERT_NE(store().Load<AudioClip>("Audio/Asked"), nullptr);
  // Only Dropped goes: Held is held by a local pointer, Asked was loaded again in this round, and
  // Kept is marked.
  EXPECT_EQ(store().ReleaseUnused(), 1u);
  EXPECT_FALSE(store().IsLoaded("Audio/Dropped"));
  // IsLoaded does not count as asking. Asked is looked up here, yet the next ReleaseUnused still
  // drops it.
  for (const char* path : {"Audio/Held", "Audio/Asked", "Audio/Kept"}) EXPECT_TRUE(store().IsLoaded(path)) << path;
  EXPECT_EQ(store().Load<AudioClip>("Audio/Held"), held);
  // A path dropped is read from its file again: a file spoilt meanwhile now fails, where a
  // loaded asset would have been handed out as it was.
  Write("Audio/Dropped.wav", "spoilt");
  EXPECT_EQ(store().Load<AudioClip>("Audio/Dropped"), nullptr);
  Write("Audio/Dropped.wav", SimpleWav());
  ASSERT_NE(store().Load<AudioClip>("Audio/Dropped"), nullptr) << History();
  // Letting go is not enough to drop Held at once, since it was loaded again in this round. It
  // goes one call later, together with Dropped.
  held.reset();
  EXPECT_EQ(store().ReleaseUnused(), 1u) << "Asked: not asked for since the last call";
  EXPECT_EQ(store().ReleaseUnused(), 2u) << "Held and Dropped: asked for in the round before";
  EXPECT_TRUE(store().IsLoaded("Audio/Kept"));
}

TEST_F(AssetStoreCache, ReleasingATemplateReleasesWhatOnlyItHeld) {
  // The AudioSource type has to be registered before a template that names it can be built.
  RegisterEngineComponents();
  Write("Audio/Beat.wav", SimpleWav());
  Write("Audio/Shared.wav", SimpleWav());
  Write("Prefabs/Board.prefab.json", R"({"name": "Board", "components": [
    {"type": "AudioSource", "fields": {"clip": {"$asset": "Audio/Beat"}}}]})");
  Write("Prefabs/Other.prefab.json", R"({"name": "Other", "components": [
    {"type": "AudioSource", "fields": {"clip": {"$asset": "Audio/Shared"}}}]})");
  ASSERT_NE(store().Load<Template>("Prefabs/Board"), nullptr) << History();
  ASSERT_NE(store().Load<Template>("Prefabs/Other"), nullptr) << History();
  // This pointer keeps the shared clip alive after its template is gone, which is the one
  // difference between the two clips.
  const std::shared_ptr<AudioClip> shared = store().Load<AudioClip>("Audio/Shared");
  // Everything has just been asked for, so this call merely closes the round. The next one does
  // the releasing.
  store().ReleaseUnused();
  // Beat is free only once the Board template has been destroyed, so the call must go on after
  // dropping templates to reach 3: Board, Other and Beat.
  EXPECT_EQ(store().ReleaseUnused(), 3u) << "both templates, and the clip only the board held";
  EXPECT_FALSE(store().IsLoaded("Prefabs/Board"));
  EXPECT_FALSE(store().IsLoaded("Audio/Beat"));
  EXPECT_TRUE(store().IsLoaded("Audio/Shared"));
}

// ---- kinds ----------------------------------------------------------------------------------

TEST_F(AssetStoreKind, AnAssetOfAnotherKindCountsAsNotFound) {
  Write("Audio/Coin.wav", SimpleWav());
  Write("Textures/Logo.png", SolidPng(1, 1, {0, 0, 0, 255}));
  Write("Materials/Board.materials.json", R"({"materials": []})");
  // Each load names its type at compile time, so the cases carry small functions that all return
  // the base pointer. Lambdas without captures turn into plain function pointers.
  struct Case {
    const char* label;
    std::shared_ptr<Asset> (*load)(AssetStore&);
    const char* fragment;
  };
  const Case cases[] = {
      {"clip as sprite",
       [](AssetStore& s) -> std::shared_ptr<Asset> { return s.Load<Sprite>("Audio/Coin"); },
       "asset Audio/Coin is an audio clip (Audio/Coin.wav), not the kind asked for"},
      {"sprite as clip",
       [](AssetStore& s) -> std::shared_ptr<Asset> { return s.Load<AudioClip>("Textures/Logo"); },
       "asset Textures/Logo is a sprite"},
      {"plain sprite as sheet",
       [](AssetStore& s) -> std::shared_ptr<Asset> { return s.Load<SpriteSheet>("Textures/Logo"); },
       "asset Textures/Logo is a sprite"},
      {"table as template",
       [](AssetStore& s) -> std::shared_ptr<Asset> { return s.Load<Template>("Materials/Board"); },
       "asset Materials/Board is a material table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Log::ClearHistory();
    // The file exists in each case, and the load still gives null, with a log entry naming the
    // kind that was found. A sprite without a sheet file is not a SpriteSheet either.
    EXPECT_EQ(c.load(store()), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, c.fragment)) << History();
  }
  // The assets themselves are fine when asked for as what they are.
  EXPECT_EQ(store().Load("Audio/Coin")->kind(), AssetKind::AudioClip);
  EXPECT_EQ(store().Load("Textures/Logo")->kind(), AssetKind::Sprite);
  EXPECT_EQ(store().Load("Materials/Board")->kind(), AssetKind::MaterialTable);
}

// ---- async ----------------------------------------------------------------------------------

TEST_F(AssetStoreAsync, ARequestIsDoneOnlyAfterTheNextCompletePending) {
  Write("Audio/Coin.wav", SimpleWav());
  // Nothing is queued yet. The call stands for the publish step of the current frame, so the
  // request below has to wait for the one after it.
  store().CompletePending();  // frame N publishes what came before it
  const auto request = store().LoadAsync("Audio/Coin");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->asset(), nullptr);
  // The rest of frame N, including synchronous loads of the same asset, leaves it pending.
  const auto clip = store().Load<AudioClip>("Audio/Coin");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(store().pendingCount(), 1u);

  store().CompletePending();  // frame N + 1
  ASSERT_TRUE(request->isDone());
  // The request ends with the object the synchronous load returned, not with a second copy.
  EXPECT_EQ(request->asset(), clip);
  EXPECT_EQ(request->As<AudioClip>(), clip);
  // As gives null for a type that does not fit, while the request itself still counts as a success
  // with no error.
  EXPECT_EQ(request->As<Sprite>(), nullptr);
  EXPECT_TRUE(request->error().empty());
  EXPECT_EQ(store().pendingCount(), 0u);
}

TEST_F(AssetStoreAsync, EveryKindLoadsAsynchronously) {
  Write("Prefabs/UI/Result.prefab.json", R"({"name": "Result"})");
  Write("Audio/Coin.wav", SimpleWav());
  // There is no Ogg writer among the helpers, so the encoded tone is copied from the test fixtures
  // into this root.
  WriteFile(root_ / "Audio/Tone.ogg",
            ReadFile(fs::path(SJ_TEST_FIXTURES) / "assets/Audio/Tone.ogg"));
  Write("Textures/Logo.png", SolidPng(2, 1, {5, 6, 7, 8}));
  Write("Textures/Strip.png", SolidPng(4, 1, {5, 6, 7, 8}));
  Write("Textures/Strip.sheet.json", R"({"grid": {"width": 1, "height": 1}})");
  Write("Materials/Board.materials.json", R"({"materials": [{"name": "Red"}]})");
  const std::pair<const char*, AssetKind> cases[] = {
      {"Prefabs/UI/Result", AssetKind::Template}, {"Audio/Coin", AssetKind::AudioClip},
      {"Audio/Tone", AssetKind::AudioClip},       {"Textures/Logo", AssetKind::Sprite},
      {"Textures/Strip", AssetKind::Sprite},      {"Materials/Board", AssetKind::MaterialTable},
  };
  std::vector<std::shared_ptr<AssetRequest>> requests;
  for (const auto& [path, kind] : cases) requests.push_back(store().LoadAsync(path));
  // Queuing more requests must not finish earlier ones, so all are checked only after the last has
  // been queued.
  for (const auto& request : requests) EXPECT_FALSE(request->isDone()) << request->path();

  store().CompletePending();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    ASSERT_TRUE(requests[i]->isDone());
    ASSERT_NE(requests[i]->asset(), nullptr) << History();
    EXPECT_EQ(requests[i]->asset()->kind(), cases[i].second);
    // The synchronous load must hand out the very object the request ended with, so both ways
    // share one cache.
    EXPECT_EQ(requests[i]->asset(), store().Load(cases[i].first));
  }
  // Index 4 is Textures/Strip. A sheet reports its kind as Sprite, so the loop cannot tell it from
  // a plain picture and the cast has to.
  EXPECT_NE(requests[4]->As<SpriteSheet>(), nullptr);
}

TEST_F(AssetStoreAsync, ATypedRequestTakesTheFileOfItsKind) {
  Write("UI/Coin.png", SolidPng(2, 2, {9, 9, 9, 255}));
  Write("UI/Coin.wav", SimpleWav());
  // Two files share this path. The sprite request must pick the PNG, though a load naming no kind
  // would give the clip, and the table request fits neither file and ends with an error.
  const auto sprite = store().LoadAsync<Sprite>("UI/Coin");
  const auto table = store().LoadAsync<MaterialTable>("UI/Coin");
  EXPECT_FALSE(sprite->isDone());
  store().CompletePending();
  ASSERT_TRUE(sprite->isDone());
  EXPECT_EQ(sprite->asset(), store().Load<Sprite>("UI/Coin"));
  ASSERT_TRUE(table->isDone());
  EXPECT_EQ(table->asset(), nullptr);
  EXPECT_NE(table->error().find("not the kind asked for"), std::string::npos) << table->error();
}

TEST_F(AssetStoreAsync, AFailedRequestIsDoneWithItsReason) {
  // LoadAsync returns a request even when the path is missing or refused. The failure shows only
  // after CompletePending, as a null asset with the reason in error().
  const auto missing = store().LoadAsync("Audio/Nowhere");
  const auto escaping = store().LoadAsync("../Audio/Coin");
  store().CompletePending();
  ASSERT_TRUE(missing->isDone());
  ASSERT_TRUE(escaping->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
  EXPECT_NE(missing->error().find("asset not found: Audio/Nowhere"), std::string::npos);
  EXPECT_NE(escaping->error().find("refused"), std::string::npos);
  EXPECT_TRUE(Logged(LogLevel::Error, "asset not found: Audio/Nowhere")) << History();
}

TEST_F(AssetStoreAsync, RequestsPendingWhenTheStoreGoesAwayEndAsFailed) {
  std::shared_ptr<AssetRequest> request;
  {
    // The store is destroyed with its request still queued. The caller's shared pointer keeps the
    // request alive, and it has to be finished as failed, or a routine waiting for it would never
    // resume.
    AssetStore shortLived{root_};
    request = shortLived.LoadAsync("Audio/Coin");
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->asset(), nullptr);
  EXPECT_FALSE(request->error().empty());
}

// A component that asks for a clip in its first Update and waits for it in a routine.
class ClipWaiter : public Component {
 public:
  // Zero stands for "not yet" in both fields, which works only while the first Update sees a frame
  // count above zero. The test checks that before it compares them.
  std::uint64_t askedFrame = 0, arrivedFrame = 0;
  std::shared_ptr<AudioClip> clip;

 protected:
  void Update() override {
    // Update runs each frame, so without this guard a new load and a new routine would start every
    // time.
    if (askedFrame != 0) return;
    askedFrame = Clock::Main().frameCount();
    StartRoutine(Wait(AssetStore::Main().LoadAsync("Audio/Coin")));
  }

 private:
  // The request is taken by value, so the coroutine keeps its own reference while it is suspended.
  // A reference parameter could dangle after the first co_await.
  StagedRoutine Wait(std::shared_ptr<AssetRequest> request) {
    co_await request;
    arrivedFrame = Clock::Main().frameCount();
    clip = request->As<AudioClip>();
  }
};

TEST_F(AssetStoreAsync, ARoutineAwaitingALoadResumesTheNextFrame) {
  Write("Audio/Coin.wav", SimpleWav());
  // The application gets this test's root as its asset folder, so the component's load through the
  // main store finds the clip written above.
  auto app = testing_support::MakeApp("asset-await", root_);
  auto* waiter = app->scene().CreateObject("Waiter")->AddComponent<ClipWaiter>();
  app->AdvanceFrame();
  ASSERT_NE(waiter->askedFrame, 0u);
  EXPECT_EQ(waiter->arrivedFrame, 0u);  // not in the frame that asked
  // The second frame publishes the request and resumes the routine, so the arrival is exactly one
  // frame after the question.
  app->AdvanceFrame();
  EXPECT_EQ(waiter->arrivedFrame, waiter->askedFrame + 1);
  ASSERT_NE(waiter->clip, nullptr);
  EXPECT_EQ(waiter->clip, app->assets().Load<AudioClip>("Audio/Coin"));
}

// ---- WAV ------------------------------------------------------------------------------------

TEST_F(AssetStoreWav, ReadsEachSampleFormat) {
  struct Case {
    const char* label;
    std::string bytes;
    int rate;
    int channels;
    std::vector<float> samples;
  };
  // Integer samples are divided by their full range: 16384 / 32768 and 4194304 / 8388608 both read
  // as 0.5, and the lowest values give exactly -1. The highest 16-bit value stays just under 1, at
  // 32767 / 32768.
  const Case cases[] = {
      {"pcm16 mono",
       Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", Pcm16({0, 16384, -32768, 32767}))),
       8000,
       1,
       {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
      {"pcm16 stereo",
       Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", Pcm16({-16384, 8192, 0, 0}))),
       44100,
       2,
       {-0.5f, 0.25f, 0.0f, 0.0f}},
      {"pcm24 mono",
       Riff(Chunk("fmt ", Fmt(1, 1, 48000, 24)) + Chunk("data", Pcm24({4194304, -8388608, -1}))),
       48000,
       1,
       {0.5f, -1.0f, -1.0f / 8388608.0f}},
      {"float32 stereo",
       Riff(Chunk("fmt ", Fmt(3, 2, 22050, 32)) +
            Chunk("data", Float32({0.25f, -0.75f, 1.0f, -1.0f}))),
       22050,
       2,
       {0.25f, -0.75f, 1.0f, -1.0f}},
      {"float32 out of range is clamped",
       Riff(Chunk("fmt ", Fmt(3, 1, 11025, 32)) + Chunk("data", Float32({2.0f, -3.0f}))),
       11025,
       1,
       {1.0f, -1.0f}},
      {"extensible pcm16",
       Riff(Chunk("fmt ", FmtExtensible(1, 2, 96000, 16)) + Chunk("data", Pcm16({16384, -16384}))),
       96000,
       2,
       {0.5f, -0.5f}},
      {"extensible float",
       Riff(Chunk("fmt ", FmtExtensible(3, 1, 32000, 32)) + Chunk("data", Float32({0.125f}))),
       32000,
       1,
       {0.125f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets a path of its own, because a path used before would be answered from the
    // cache and not from the new bytes.
    const std::string path = "Audio/Format" + std::to_string(n++);
    Write(path + ".wav", c.bytes);
    const auto clip = store().Load<AudioClip>(path);
    ASSERT_NE(clip, nullptr) << History();
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    // A frame holds one sample for each channel, so four stereo samples make two frames.
    EXPECT_EQ(clip->frames(), c.samples.size() / static_cast<std::size_t>(c.channels));
    ASSERT_EQ(clip->samples().size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_FLOAT_EQ(clip->samples()[i], c.samples[i]) << i;
    // n has already been counted up for the next case, so this clip's number is n - 1.
    EXPECT_EQ(clip->name(), "Format" + std::to_string(n - 1));
  }
}

TEST_F(AssetStoreWav, SixteenBitFilesAreKeptAsSixteenBitSamples) {
  // Half the memory of floats, read back as the same values; finer files stay floats.
  Write("Audio/Pcm16.wav", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16)) + Chunk("data", Pcm16({16384, -32768, 1, 32767}))));
  Write("Audio/Pcm24.wav", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 24)) + Chunk("data", Pcm24({4194304}))));
  const auto sixteen = store().Load<AudioClip>("Audio/Pcm16");
  const auto twentyFour = store().Load<AudioClip>("Audio/Pcm24");
  ASSERT_NE(sixteen, nullptr) << History();
  ASSERT_NE(twentyFour, nullptr) << History();
  EXPECT_EQ(sixteen->format(), AudioClip::Format::Int16);
  const auto kept = sixteen->int16Samples();
  EXPECT_EQ(std::vector<std::int16_t>(kept.begin(), kept.end()), (std::vector<std::int16_t>{16384, -32768, 1, 32767}));
  // Only one of the two stores is filled: a 16-bit clip has no floats behind it, and samples()
  // gives them as scaled values.
  EXPECT_TRUE(sixteen->floatSamples().empty());
  EXPECT_EQ(sixteen->samples()[1], -1.0f);
  EXPECT_EQ(sixteen->samples()[2], 1.0f / 32768);
  EXPECT_EQ(twentyFour->format(), AudioClip::Format::Float);
  // Written out again, a 16-bit clip keeps every sample as it was.
  ASSERT_TRUE(WriteWav(root_ / "Audio/Again.wav", *sixteen));
  const auto again = store().Load<AudioClip>("Audio/Again");
  ASSERT_NE(again, nullptr) << History();
  EXPECT_TRUE(std::equal(again->int16Samples().begin(), again->int16Samples().end(), kept.begin(), kept.end()));
}

TEST_F(AssetStoreWav, SkipsUnknownAndPaddedChunks) {
  // An odd-sized LIST chunk (padded) before fmt, a "fact" chunk between fmt and data, and
  // metadata after the data that claims more than is there (it is never needed).
  const std::string bytes =
      Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("fact", Le32(1)) +
           Chunk("data", Pcm16({16384, -16384})) + Chunk("id3 ", "xx", 5000));
  // A reader that forgot the padding byte after the 7-byte LIST body would look for "fmt " one
  // byte too early. The false size of 5000 is accepted only because the data has been found before
  // it.
  Write("Audio/Tagged.wav", bytes);
  const auto clip = store().Load<AudioClip>("Audio/Tagged");
  ASSERT_NE(clip, nullptr) << History();
  EXPECT_EQ(clip->frames(), 1u);
  EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), -0.5f);
  // Frame 0 is the only one, since the data holds two 16-bit samples in stereo. Asking beyond it
  // must give zero and not read past the samples.
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.0f);  // past the end reads as silence
}

TEST_F(AssetStoreWav, MalformedFilesAreRefusedWithTheirReason) {
  const std::string fmt = Chunk("fmt ", Fmt(1, 1, 8000, 16));
  const std::string data = Chunk("data", Pcm16({1, 2, 3, 4}));
  struct Case {
    const char* label;
    std::string bytes;
    const char* fragment;
  };
  // Each file breaks one rule. Cut at 50 bytes, the samples start at byte 44, so 6 of the 8
  // claimed remain. The size 0xFFFFFFF0 would wrap a 32-bit offset if it were added without care.
  // The false block align says 2 where stereo at 16 bits needs 4, and three 16-bit samples are 6
  // bytes, which is one and a half stereo frames.
  const Case cases[] = {
      {"empty", "", "too short"},
      {"not RIFF", "RIFX" + Le32(4) + "WAVE" + fmt + data, "not a RIFF/WAVE file"},
      {"not WAVE", "RIFF" + Le32(4) + "AVI " + fmt + data, "not a RIFF/WAVE file"},
      {"cut inside the data", Riff(fmt + data).substr(0, 50),
       "'data' chunk claims 8 bytes but only 6 remain"},
      {"data size lies", Riff(fmt + Chunk("data", Pcm16({1, 2}), 4000)),
       "'data' chunk claims 4000 bytes"},
      {"unknown chunk size lies", Riff(Chunk("LIST", "abcd", 0xFFFFFFF0u) + fmt + data),
       "'LIST' chunk claims 4294967280 bytes"},
      {"fmt size lies", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16), 900) + data),
       "'fmt ' chunk claims 900 bytes"},
      {"fmt too small", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16).substr(0, 14)) + data),
       "the fmt chunk is 14 bytes"},
      {"no fmt", Riff(data), "ends before its fmt chunk"},
      {"no data", Riff(fmt), "ends before its data chunk"},
      {"8-bit", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + data), "8 bits per sample"},
      {"64-bit float", Riff(Chunk("fmt ", Fmt(3, 1, 8000, 64)) + data), "64 bits per sample"},
      {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 16)) + data), "format tag 2"},
      {"three channels", Riff(Chunk("fmt ", Fmt(1, 3, 8000, 16)) + data), "3 channels"},
      {"rate 0", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + data), "sample rate 0"},
      {"block align lies",
       Riff(Chunk("fmt ", Le16(1) + Le16(2) + Le32(8000) + Le32(32000) + Le16(2) + Le16(16)) +
            data),
       "block align 2"},
      {"part of a frame",
       Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", Pcm16({1, 2, 3}))),
       "does not hold whole 4-byte frames"},
      {"short extensible", Riff(Chunk("fmt ", Fmt(0xFFFE, 1, 8000, 16) + Le16(0)) + data),
       "at least 40"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Log::ClearHistory();
    const std::string file = "Audio/Bad" + std::to_string(n++) + ".wav";
    Write(file, c.bytes);
    // Assets are asked for without their extension, so the four characters of ".wav" are cut off.
    EXPECT_EQ(store().Load(file.substr(0, file.size() - 4)), nullptr);
    // Two checks, because the message has to name both the file at fault and what is wrong in it.
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot load " + file + ": ")) << History();
    EXPECT_TRUE(Logged(LogLevel::Error, c.fragment)) << History();
  }
}

TEST_F(AssetStoreWav, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  // An odd chunk with its padding, the long fmt form and 24-bit stereo are all in one file of 94
  // bytes. The data comes last and has an even size, so even the longest cut loses part of a
  // sample and not mere padding.
  const std::string whole =
      Riff(Chunk("LIST", "INFOx") + Chunk("fmt ", FmtExtensible(1, 2, 8000, 24)) +
           Chunk("data", Pcm24({1, -1, 2, -2})));
  // The uncut file must be accepted first. Otherwise the cuts below could all be refused for some
  // other reason and prove nothing.
  ASSERT_NE(ReadWav(std::span(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()),
                    "Whole"),
            nullptr);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const auto copy = ExactCopy(whole, size);
    std::string error;
    // Each length from 0 to one byte short of the whole must give null and a reason, wherever the
    // cut falls.
    EXPECT_EQ(ReadWav(std::span<const std::uint8_t>(copy.get(), size), "Cut", &error), nullptr)
        << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

TEST_F(AssetStoreWav, SixteenBitClipsKeptInTheFilesBufferReadAsACopiedOne) {
  // A 16-bit clip read from a whole file keeps the file's buffer, header and all, as its
  // samples: wherever the data chunk lies, whatever follows it, it must hold what a clip copied
  // out of the same bytes holds, and no more.
  struct Case {
    const char* label;
    std::string bytes;
  };
  const std::string fmt = Chunk("fmt ", Fmt(1, 2, 8000, 16));
  // Padding keeps each chunk on an even byte, so 16-bit samples can be read where they lie. After
  // the odd LIST chunk they start at byte 60: 12 for the RIFF header, 16 for LIST, 24 for fmt and
  // 8 for the data header.
  const Case cases[] = {
      {"data right after fmt", Riff(fmt + Chunk("data", Pcm16({1, -2, 3, -4})))},
      {"after a padded odd chunk", Riff(Chunk("LIST", "INFOabc") + fmt + Chunk("data", Pcm16({5, 6})))},
      {"metadata after the data", Riff(fmt + Chunk("data", Pcm16({7, 8, 9, 10})) + Chunk("id3 ", "tag"))},
      {"an odd-sized file", Riff(fmt + Chunk("data", Pcm16({11, 12}))) + "x"},
      {"no samples", Riff(fmt + Chunk("data", ""))},
      {"mono, one frame", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", Pcm16({-32768})))},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = "Audio/InPlace" + std::to_string(n++) + ".wav";
    Write(file, c.bytes);
    FileBytes whole;
    ASSERT_EQ(ReadWholeFile(root_ / file, whole), FileRead::Ok);
    // This overload is given a view of bytes that the test owns, so its clip serves as the
    // reference for the one that takes over the buffer.
    const auto copied = ReadWav(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), "A");
    std::string error;
    // Moving the bytes in hands over the buffer, and `whole` must be empty afterwards, as the last
    // check of the loop confirms.
    const auto kept = ReadWav(std::move(whole), "B", &error);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(kept, nullptr) << error;
    EXPECT_EQ(kept->format(), AudioClip::Format::Int16);
    EXPECT_EQ(kept->sampleRate(), copied->sampleRate());
    EXPECT_EQ(kept->channels(), copied->channels());
    const auto want = copied->int16Samples();
    const auto got = kept->int16Samples();
    EXPECT_EQ(std::vector<std::int16_t>(got.begin(), got.end()), std::vector<std::int16_t>(want.begin(), want.end()));
    EXPECT_TRUE(whole.bytes().empty());
  }
}

TEST(AudioClipView, SamplesWithinABufferStayInsideItAndHoldWholeFrames) {
  // first and count as a reader gives them: within the buffer, or reaching past it.
  struct Case {
    const char* label;
    std::size_t first;
    std::size_t count;
    std::vector<std::int16_t> samples;
  };
  // Two channels over the six values 1 to 6. Starting at 1 with 5 values gives 2 to 6, and the odd
  // last one is dropped to leave two frames. From 4 only 5 and 6 are left whatever the count says,
  // and from 9 there is nothing.
  const Case cases[] = {
      {"inside", 2, 4, {3, 4, 5, 6}},
      {"a partial frame dropped", 1, 5, {2, 3, 4, 5}},
      {"count past the end", 4, 100, {5, 6}},
      {"first past the end", 9, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AudioClip::Int16Buffer buffer{1, 2, 3, 4, 5, 6};
    const AudioClip clip("View", 8000, 2, AudioClip::Pcm16(std::move(buffer), c.first, c.count));
    const auto kept = clip.int16Samples();
    EXPECT_EQ(std::vector<std::int16_t>(kept.begin(), kept.end()), c.samples);
    EXPECT_EQ(clip.frames(), c.samples.size() / 2);
  }
}

TEST_F(AssetStoreWav, WrittenClipsReadBackTheSame) {
  std::vector<float> samples;
  for (int i = 0; i < 480; ++i) {
    // The left channel is a smooth wave and the right one jumps between the two extremes, so
    // swapped channels or a wrong limit would show.
    samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.9f);
    samples.push_back(i % 2 == 0 ? 1.0f : -1.0f);
  }
  samples.push_back(0.3f);  // half a frame: dropped by the clip itself
  const AudioClip original("Recording", 48000, 2, samples);
  // 961 samples came in, and the last one has no partner, so 480 whole frames remain, or 480 /
  // 48000 = 0.01 seconds.
  ASSERT_EQ(original.frames(), 480u);
  EXPECT_DOUBLE_EQ(original.lengthSeconds(), 0.01);
  // The fixture does not make the Recordings folder, so WriteWav has to create it.
  ASSERT_TRUE(WriteWav(root_ / "Recordings/Take1.wav", original));

  const auto clip = store().Load<AudioClip>("Recordings/Take1");
  ASSERT_NE(clip, nullptr) << History();
  EXPECT_EQ(clip->sampleRate(), 48000);
  EXPECT_EQ(clip->channels(), 2);
  ASSERT_EQ(clip->frames(), original.frames());
  for (std::size_t i = 0; i < original.samples().size(); ++i) {
    // The tolerance is two steps of a 16-bit sample. An exact match cannot be asked for, as 1.0
    // has no 16-bit value: the highest is 32767 / 32768.
    EXPECT_NEAR(clip->samples()[i], original.samples()[i], 1.0 / 16384) << i;
  }
  // 44 bytes of headers (12 + 24 + 8), then 480 frames of two channels at two bytes each: 1964
  // bytes.
  EXPECT_EQ(ReadFile(root_ / "Recordings/Take1.wav").size(), 44u + 480u * 2u * 2u);
}

TEST_F(AssetStoreWav, WritingWhereNoFileCanBeIsAnError) {
  fs::create_directories(root_ / "Taken.wav");  // a folder where the file should go
  const AudioClip clip("Beep", 8000, 1, {0.1f, 0.2f});
  EXPECT_FALSE(WriteWav(root_ / "Taken.wav", clip));
  EXPECT_TRUE(Logged(LogLevel::Error, "Taken.wav")) << History();
  Log::ClearHistory();
  // A clip with a sample rate of 0 and no samples is refused too, though the file itself could be
  // created.
  EXPECT_FALSE(WriteWav(root_ / "Empty.wav", AudioClip("Empty", 0, 1, {})));
  EXPECT_TRUE(Logged(LogLevel::Error, "Empty.wav")) << History();
}

// ---- Ogg Vorbis -----------------------------------------------------------------------------

TEST_F(AssetStoreOgg, DecodesTheFixtureTone) {
  // A store of its own on the fixture folder, since the tone is read where it lies and nothing is
  // written there.
  AssetStore fixtures{fs::path(SJ_TEST_FIXTURES) / "assets"};
  const auto clip = fixtures.Load<AudioClip>("Audio/Tone");
  ASSERT_NE(clip, nullptr) << History();
  EXPECT_EQ(clip->name(), "Tone");
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 1103u);  // 0.05 s, as the encoder wrote it
  EXPECT_EQ(clip->format(), AudioClip::Format::Int16) << "decoded to 16-bit samples, as for a sound card";
  // Vorbis does not keep samples exactly, so the test checks the range and the loudest value and
  // compares no single samples.
  float peak = 0.0f;
  for (float sample : clip->samples()) {
    ASSERT_LE(std::fabs(sample), 1.0f);
    peak = std::max(peak, std::fabs(sample));
  }
  EXPECT_GT(peak, 0.2f);  // the tone is there, at about half scale
}

TEST_F(AssetStoreOgg, DamagedOrForeignBytesAreRefused) {
  const std::string tone = ReadFile(fs::path(SJ_TEST_FIXTURES) / "assets/Audio/Tone.ogg");
  // ReadFile gives an empty string when the fixture is missing. Without this check the cut loop
  // below would have nothing to cut and still pass.
  ASSERT_GT(tone.size(), 200u);
  const std::pair<const char*, std::string> cases[] = {
      {"text", "this is not audio at all, only words"},
      {"a WAV named .ogg", SimpleWav()},
      {"only the first page", tone.substr(0, 60)},
      {"empty", ""},
  };
  int n = 0;
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    Log::ClearHistory();
    const std::string path = "Audio/Broken" + std::to_string(n++);
    Write(path + ".ogg", bytes);
    EXPECT_EQ(store().Load<AudioClip>(path), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot load " + path + ".ogg: ")) << History();
  }
  // Cut anywhere, the clip is refused, and nothing reads past the end of the bytes.
  for (std::size_t size = 0; size < tone.size(); size += size < 64 ? 1 : 61) {
    const auto copy = ExactCopy(tone, size);
    std::string error;
    EXPECT_EQ(ReadOgg(std::span<const std::uint8_t>(copy.get(), size), "Cut", &error), nullptr)
        << size;
    EXPECT_FALSE(error.empty()) << size;
  }
  std::string error;
  // Losing just the final byte is the hardest cut to notice, as nearly all the audio is there. It
  // must still give this exact message.
  const auto cutLast = ExactCopy(tone, tone.size() - 1);
  EXPECT_EQ(ReadOgg(std::span<const std::uint8_t>(cutLast.get(), tone.size() - 1), "Cut", &error),
            nullptr);
  EXPECT_EQ(error, "the Ogg Vorbis data is cut off");
  // Bytes after the last page are not audio either.
  const std::string padded = tone + "junk";
  EXPECT_EQ(ReadOgg(std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size()),
                    "Padded", &error),
            nullptr);
  // The position given is the length of the real data, which is the offset of the first byte that
  // does not belong.
  EXPECT_NE(error.find("at byte " + std::to_string(tone.size())), std::string::npos) << error;
}

// ---- sprites --------------------------------------------------------------------------------

TEST_F(AssetStoreSprite, DecodesPixelsTopRowFirst) {
  // Two rows of three pixels, four bytes each. Pixel (2, 1) starts at (1 * 3 + 2) * 4 = 20, which
  // is 90. The third pixel keeps its blue of 255 under an alpha of 0, so colours must come through
  // without being multiplied by alpha.
  const std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                          10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
  Write("Textures/Tiles.png", Png(3, 2, 4, rgba));
  const auto sprite = store().Load<Sprite>("Textures/Tiles");
  ASSERT_NE(sprite, nullptr) << History();
  EXPECT_EQ(sprite->width(), 3);
  EXPECT_EQ(sprite->height(), 2);
  EXPECT_EQ(sprite->pixels(), rgba);
  EXPECT_EQ(sprite->PixelAt(1, 0), (Sprite::Pixel{0, 255, 0, 128}));
  EXPECT_EQ(sprite->PixelAt(2, 1), (Sprite::Pixel{90, 100, 110, 120}));
  // One step outside on each of the four sides. Such pixels read as transparent black, so callers
  // may sample across the edge.
  for (const auto& [x, y] :
       {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    EXPECT_EQ(sprite->PixelAt(x, y), (Sprite::Pixel{0, 0, 0, 0})) << x << "," << y;
  }
}

TEST_F(AssetStoreSprite, PixelsAreDecodedWhenFirstAskedFor) {
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  Write("Textures/Pair.png", Png(2, 1, 4, rgba));
  const auto sprite = store().Load<Sprite>("Textures/Pair");
  ASSERT_NE(sprite, nullptr) << History();
  // Has to come before the first pixels() call, which decodes. Width and height do not trigger it,
  // as the last check in this test shows only after pixels().
  EXPECT_FALSE(sprite->decoded()) << "loading reads the size, not the pixels";
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 1);
  EXPECT_EQ(sprite->pixels(), rgba);
  EXPECT_TRUE(sprite->decoded());
  EXPECT_EQ(sprite->pixels(), rgba);
}

// The CRC-32 a PNG chunk ends with, over its type and data.
std::uint32_t ChunkCrc(std::string_view typeAndData) {
  // Worked out bit by bit: the register starts as all ones, takes in each byte at its low end and
  // is inverted at the end. A chunk's length field is not part of the sum.
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : typeAndData) {
    c ^= static_cast<std::uint8_t>(byte);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

TEST_F(AssetStoreSprite, ADamagedPngIsRefusedAtLoadThoughNotYetDecoded) {
  const std::string png = SolidPng(3, 3, {1, 2, 3, 4});
  // Any one byte changed after the signature breaks a length, a type or a checksum.
  for (std::size_t at = 8; at < png.size(); ++at) {
    std::string damaged = png;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    const std::string path = "Textures/Damaged" + std::to_string(at);
    Write(path + ".png", damaged);
    Log::ClearHistory();
    EXPECT_EQ(store().Load(path), nullptr) << "byte " << at;
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot load " + path + ".png: not a readable PNG")) << History();
  }
}

TEST_F(AssetStoreSprite, APngWholeButUndecodableShowsTransparentAndSaysSo) {
  // Every chunk whole and checked, but the image data is not a compressed stream: only the
  // decode finds that out, when the sprite is first drawn.
  const std::string png = SolidPng(3, 2, {1, 2, 3, 4});
  // find gives the place of the type, and the chunk begins 4 bytes earlier with its length.
  const std::size_t idat = png.find("IDAT") - 4;
  // PNG lengths have the highest byte first. The casts to unsigned keep bytes above 0x7F from
  // spreading their sign into the other bits.
  const auto length = static_cast<std::size_t>((static_cast<std::uint8_t>(png[idat]) << 24) |
                                               (static_cast<std::uint8_t>(png[idat + 1]) << 16) |
                                               (static_cast<std::uint8_t>(png[idat + 2]) << 8) |
                                               static_cast<std::uint8_t>(png[idat + 3]));
  std::string forged = png;
  // Skips the 4 length bytes and 4 type bytes, and changes only the content, so the chunk keeps
  // its size.
  for (std::size_t i = 0; i < length; ++i) forged[idat + 8 + i] = static_cast<char>(0xFF);
  // The sum covers the type and the data, 4 + length bytes. It has to be made anew, or the load
  // would already refuse the file for its checksum.
  const std::uint32_t crc = ChunkCrc(std::string_view(forged).substr(idat + 4, 4 + length));
  // Stored highest byte first, with shifts of 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) forged[idat + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
  Write("Textures/Forged.png", forged);
  const auto sprite = store().Load<Sprite>("Textures/Forged");
  ASSERT_NE(sprite, nullptr) << History();
  EXPECT_EQ(sprite->width(), 3);
  // Cleared after the load, so the error has to come from the decode in pixels().
  Log::ClearHistory();
  // A failed decode still gives a full picture of zeros, 3 * 2 * 4 = 24 bytes, so drawing code can
  // rely on the size.
  EXPECT_EQ(sprite->pixels(), std::vector<std::uint8_t>(3 * 2 * 4, 0));
  EXPECT_TRUE(Logged(LogLevel::Error, "sprite Textures/Forged cannot be drawn")) << History();
}

TEST_F(AssetStoreSprite, GreyAndRgbPngsBecomeRgba) {
  // Grey 200 is copied into red, green and blue, and pictures without alpha become opaque at 255.
  Write("Textures/Grey.png", Png(2, 1, 1, {0, 200}));
  Write("Textures/Rgb.png", Png(1, 1, 3, {1, 2, 3}));
  const auto grey = store().Load<Sprite>("Textures/Grey");
  const auto rgb = store().Load<Sprite>("Textures/Rgb");
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(grey->PixelAt(1, 0), (Sprite::Pixel{200, 200, 200, 255}));
  EXPECT_EQ(rgb->PixelAt(0, 0), (Sprite::Pixel{1, 2, 3, 255}));
}

TEST_F(AssetStoreSprite, BytesThatAreNotAPngAreRefused) {
  const std::string png = SolidPng(4, 4, {1, 2, 3, 4});
  // The length 11 is needed for the JPEG header because it contains zero bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"text", "certainly not an image"},
      {"a JPEG header", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)},
      {"a cut-off PNG", png.substr(0, 40)},
      {"a WAV", SimpleWav()},
      {"empty", ""},
  };
  int n = 0;
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    Log::ClearHistory();
    const std::string path = "Textures/Bad" + std::to_string(n++);
    Write(path + ".png", bytes);
    EXPECT_EQ(store().Load(path), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot load " + path + ".png: ")) << History();
  }
  // Cut anywhere, decoding fails without reading past the end; only a file that lost nothing
  // but its 12-byte end marker still has a whole picture.
  for (std::size_t size = 0; size < png.size(); ++size) {
    const auto copy = ExactCopy(png, size);
    const auto sprite = Sprite::DecodePng(std::span<const std::uint8_t>(copy.get(), size));
    // Within the last 12 bytes either answer is allowed, null or a sprite. If there is one, its
    // last pixel must be right, since that is the one a broken decode would leave unfilled.
    if (size < png.size() - 12) {
      EXPECT_EQ(sprite, nullptr) << size;
    } else if (sprite) {
      EXPECT_EQ(sprite->PixelAt(3, 3), (Sprite::Pixel{1, 2, 3, 4})) << size;
    }
  }
}

TEST_F(AssetStoreSprite, SheetFramesByNumberAndName) {
  Write("UI/Icons.png", SolidPng(32, 16, {0, 0, 0, 255}));
  // The middle frame has no name, which is allowed: it can be reached only by number, and its name
  // reads as empty.
  Write("UI/Icons.sheet.json", R"({"frames": [
      {"name": "Coin", "rect": [0, 0, 16, 16]},
      {"rect": [16, 0, 8, 8]},
      {"name": "Star", "rect": [24, 8, 8, 8]}]})");
  const auto sheet = store().Load<SpriteSheet>("UI/Icons");
  ASSERT_NE(sheet, nullptr) << History();
  // A sheet counts as a sprite by kind, so code that switches on kind() needs a cast to reach the
  // frames.
  EXPECT_EQ(sheet->kind(), AssetKind::Sprite);
  EXPECT_EQ(sheet->width(), 32);
  ASSERT_EQ(sheet->frameCount(), 3);
  // Look-up by number and by name must give the same frame object, not equal copies.
  EXPECT_EQ(sheet->Frame(0), sheet->Frame("Coin"));
  EXPECT_EQ(sheet->Frame(2), sheet->Frame("Star"));
  const SpriteFrame* middle = sheet->Frame(1);
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->name, "");
  EXPECT_EQ((std::array{middle->x, middle->y, middle->width, middle->height}),
            (std::array{16, 0, 8, 8}));
  // A sheet is still a sprite for whoever only wants the picture.
  EXPECT_EQ(store().Load<Sprite>("ui/icons"), sheet);
}

TEST_F(AssetStoreSprite, GridSheetsRunLeftToRightThenDown) {
  Write("UI/Digits.png", SolidPng(30, 20, {0, 0, 0, 255}));
  // 30 by 20 pixels hold 3 columns and 2 rows of 10 by 10, six cells, and "count" leaves out the
  // last. Two names for five frames are fine, and the others stay unnamed.
  Write("UI/Digits.sheet.json", R"({"grid": {"width": 10, "height": 10, "count": 5},
                                    "names": ["Zero", "One"]})");
  const auto sheet = store().Load<SpriteSheet>("UI/Digits");
  ASSERT_NE(sheet, nullptr) << History();
  ASSERT_EQ(sheet->frameCount(), 5);
  // The row is full after three frames, so frame 3 starts the second row at (0, 10).
  const std::array<std::array<int, 2>, 5> corners = {{{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sheet->Frame(i)->x, corners[static_cast<std::size_t>(i)][0]) << i;
    EXPECT_EQ(sheet->Frame(i)->y, corners[static_cast<std::size_t>(i)][1]) << i;
  }
  EXPECT_EQ(sheet->Frame("One"), sheet->Frame(1));
  EXPECT_EQ(sheet->Frame(3)->name, "");
}

TEST_F(AssetStoreSprite, MissingFramesAreNullWithAWarning) {
  Write("UI/Digits.png", SolidPng(20, 10, {0, 0, 0, 255}));
  Write("UI/Digits.sheet.json", R"({"grid": {"width": 10, "height": 10}})");
  const auto sheet = store().Load<SpriteSheet>("UI/Digits");
  ASSERT_NE(sheet, nullptr) << History();
  // Without a count the grid fills the picture: 20 by 10 pixels give frames 0 and 1. So 2 is the
  // first number past the end, and -1 is the last before the start.
  for (int index : {-1, 2, 1000}) {
    Log::ClearHistory();
    EXPECT_EQ(sheet->Frame(index), nullptr);
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "sprite sheet UI/Digits has no frame " + std::to_string(index)))
        << History();
  }
  EXPECT_EQ(sheet->Frame("Nine"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Warning, "no frame named \"Nine\"")) << History();
}

TEST_F(AssetStoreSprite, BrokenSheetsFailTheSprite) {
  // All sheets describe a picture of 16 by 8. A frame at 10 with width 8 ends at 18, outside it.
  // In the huge one, x plus width would overflow an int, so the bounds check must not add them as
  // such. A grid of 8 by 8 has two cells, too few for a count of 3 or for three names.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "frames: none"},
      {"frame outside", R"({"frames": [{"rect": [10, 0, 8, 8]}]})"},
      {"negative rect", R"({"frames": [{"rect": [-1, 0, 4, 4]}]})"},
      {"huge rect", R"({"frames": [{"rect": [2147483647, 0, 2147483647, 4]}]})"},
      {"short rect", R"({"frames": [{"rect": [0, 0, 4]}]})"},
      {"fractional rect", R"({"frames": [{"rect": [0, 0, 4.5, 4]}]})"},
      {"repeated name",
       R"({"frames": [{"name": "A", "rect": [0, 0, 4, 4]}, {"name": "A", "rect": [4, 0, 4, 4]}]})"},
      {"both ways", R"({"frames": [], "grid": {"width": 4, "height": 4}})"},
      {"neither way", R"({"names": []})"},
      {"grid count too big", R"({"grid": {"width": 8, "height": 8, "count": 3}})"},
      {"grid without size", R"({"grid": {"width": 0, "height": 8}})"},
      {"too many names", R"({"grid": {"width": 8, "height": 8}, "names": ["a", "b", "c"]})"},
  };
  int n = 0;
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    Log::ClearHistory();
    const std::string path = "UI/Sheet" + std::to_string(n++);
    // The picture itself is good in each case. A broken sheet must still fail the load, rather
    // than quietly give a sprite without frames.
    Write(path + ".png", SolidPng(16, 8, {0, 0, 0, 255}));
    Write(path + ".sheet.json", text);
    // Asked for without a type, so the refusal does not depend on the caller wanting a sheet.
    EXPECT_EQ(store().Load(path), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "cannot load " + path + ".png: its sheet " + path + ".sheet.json: "))
        << History();
  }
}

// ---- material tables ------------------------------------------------------------------------

TEST_F(AssetStoreMaterials, ReadsEveryField) {
  Write("Textures/Pattern1.png", SolidPng(2, 2, {1, 2, 3, 4}));
  // Only the name is required here. Colours come as numbers or as hex text, with or without alpha,
  // and emission may go above 1 where a colour may not.
  Write("Materials/Board.materials.json", R"({"materials": [
      {"name": "Red", "color": [1, 0, 0, 1], "metallic": 0.25, "smoothness": 0.75,
       "castsShadow": false, "emission": [2, 0.5, 0]},
      {"name": "Blue", "color": "#0000FF"},
      {"name": "Glass", "color": "#FFFFFF80", "texture": "Textures/pattern1"},
      {"name": "Plain"},
      {"name": "Grey", "color": [0.5, 0.5, 0.5]}]})");
  const auto table = store().Load<MaterialTable>("Materials/Board");
  ASSERT_NE(table, nullptr) << History();
  ASSERT_EQ(table->size(), 5);

  const Material* red = table->Find("Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(red->metallic, 0.25f);
  EXPECT_FLOAT_EQ(red->smoothness, 0.75f);
  EXPECT_FALSE(red->castsShadow);
  ASSERT_TRUE(red->emission.has_value());
  EXPECT_EQ(*red->emission, glm::vec3(2, 0.5f, 0));

  EXPECT_EQ(table->Find("Blue")->color, glm::vec4(0, 0, 1, 1));
  const Material* glass = table->Find("Glass");
  // The last two hex digits are alpha: 80 is 128, so 128 / 255. Colours given without alpha are
  // opaque.
  EXPECT_NEAR(glass->color.w, 128.0f / 255.0f, 1e-6);
  // The path stays as the table spells it, while the texture is found regardless of case and is
  // the same object a direct load gives.
  EXPECT_EQ(glass->texturePath, "Textures/pattern1");
  EXPECT_EQ(glass->texture, store().Load<Sprite>("Textures/Pattern1"));
  EXPECT_EQ(table->Find("Grey")->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));

  // An entry with nothing but a name shows the defaults: opaque white, no metal, half smooth,
  // casting a shadow, with neither emission nor texture.
  const Material* plain = table->Find("Plain");
  EXPECT_EQ(plain->color, glm::vec4(1));
  EXPECT_FLOAT_EQ(plain->metallic, 0.0f);
  EXPECT_FLOAT_EQ(plain->smoothness, 0.5f);
  EXPECT_TRUE(plain->castsShadow);
  EXPECT_FALSE(plain->emission.has_value());
  EXPECT_EQ(plain->texture, nullptr);
}

TEST_F(AssetStoreMaterials, LookUpByNumberAndName) {
  Write("Materials/Board.materials.json",
        R"({"materials": [{"name": "Red"}, {"name": "Blue"}, {"name": "Green"}]})");
  const auto table = store().Load<MaterialTable>("Materials/Board");
  ASSERT_NE(table, nullptr) << History();
  // Numbers follow the order of the list in the file, so moving an entry changes what At returns
  // for code that uses numbers.
  const char* names[] = {"Red", "Blue", "Green"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(table->At(i), nullptr);
    EXPECT_EQ(table->At(i)->name, names[i]);
    EXPECT_EQ(table->Find(names[i]), table->At(i));
    EXPECT_EQ(table->IndexOf(names[i]), i);
  }
  // An unknown name gives -1, which At does not accept as a number.
  EXPECT_EQ(table->IndexOf("Purple"), -1);
}

TEST_F(AssetStoreMaterials, MissingEntriesAreNullWithAWarningNamingTheTable) {
  Write("Materials/Board.materials.json", R"({"materials": [{"name": "Red"}, {"name": "Blue"}]})");
  const auto table = store().Load<MaterialTable>("Materials/Board");
  ASSERT_NE(table, nullptr) << History();
  // With two entries, 2 is the first number past the end. The very large one shows that the check
  // is on the range and not only on the next few places.
  for (int index : {-1, 2, 7, 1 << 30}) {
    Log::ClearHistory();
    EXPECT_EQ(table->At(index), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "material table Materials/Board has no material " + std::to_string(index)))
        << History();
  }
  Log::ClearHistory();
  EXPECT_EQ(table->Find("red"), nullptr);  // names match exactly
  EXPECT_TRUE(Logged(LogLevel::Warning, "Materials/Board has no material named \"red\""))
      << History();
}

TEST_F(AssetStoreMaterials, BrokenTablesAreRefusedWithTheirReason) {
  struct Case {
    const char* label;
    const char* text;
    const char* fragment;
  };
  // Entries are counted from 0, so the second one is "entry 1". A single bad entry refuses the
  // whole table, and values are not pulled into range: a colour of 2 or a smoothness of -0.1 is an
  // error.
  const Case cases[] = {
      {"not json", R"({"materials": [{"name": "Red",]})", "line 1"},
      {"no list", R"({"materials": 5})", "needs {\"materials\": [...]}"},
      {"a bare list", R"([{"name": "Red"}])", "needs {\"materials\": [...]}"},
      {"entry not an object", R"({"materials": ["Red"]})",
       "entry 0: a material is not a JSON object"},
      {"no name", R"({"materials": [{"name": "Red"}, {"color": "#FF0000"}]})",
       "entry 1: a material needs"},
      {"repeated name", R"({"materials": [{"name": "Red"}, {"name": "Red"}]})",
       "\"Red\" is used twice"},
      {"bad hex", R"({"materials": [{"name": "Red", "color": "#GG0000"}]})",
       "material \"Red\": \"color\""},
      {"short hex", R"({"materials": [{"name": "Red", "color": "#F00"}]})", "\"color\""},
      {"colour above 1", R"({"materials": [{"name": "Red", "color": [2, 0, 0]}]})", "\"color\""},
      {"colour of two", R"({"materials": [{"name": "Red", "color": [1, 0]}]})", "\"color\""},
      {"metallic text", R"({"materials": [{"name": "Red", "metallic": "high"}]})",
       "\"metallic\" must be"},
      {"smoothness negative", R"({"materials": [{"name": "Red", "smoothness": -0.1}]})",
       "\"smoothness\" must be"},
      {"shadow as number", R"({"materials": [{"name": "Red", "castsShadow": 1}]})",
       "\"castsShadow\" must be"},
      {"emission of four", R"({"materials": [{"name": "Red", "emission": [1, 1, 1, 1]}]})",
       "\"emission\" must be"},
      {"texture not text", R"({"materials": [{"name": "Red", "texture": 3}]})",
       "\"texture\" must be"},
  };
  int n = 0;
  for (const auto& [label, text, fragment] : cases) {
    SCOPED_TRACE(label);
    Log::ClearHistory();
    const std::string path = "Materials/Bad" + std::to_string(n++);
    Write(path + ".materials.json", text);
    // Null for the whole table, so a caller does not get one with entries silently left out.
    EXPECT_EQ(store().Load(path), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot load " + path + ".materials.json: ")) << History();
    EXPECT_TRUE(Logged(LogLevel::Error, fragment)) << History();
  }
}

// The table still loads in these cases, unlike with a malformed value: the texture is left null
// and an unknown field is skipped.
TEST_F(AssetStoreMaterials, AMissingTextureOrAnUnknownFieldIsOnlyWarnedAbout) {
  Write("Audio/Coin.wav", SimpleWav());
  Write("Materials/Board.materials.json", R"({"materials": [
      {"name": "Lost", "texture": "Textures/Nowhere"},
      {"name": "Noisy", "texture": "Audio/Coin"},
      {"name": "Typo", "smothness": 0.2}]})");
  const auto table = store().Load<MaterialTable>("Materials/Board");
  ASSERT_NE(table, nullptr) << History();
  EXPECT_EQ(table->Find("Lost")->texture, nullptr);
  // The path is kept although nothing was found there, so it remains visible what the table asked
  // for.
  EXPECT_EQ(table->Find("Lost")->texturePath, "Textures/Nowhere");
  EXPECT_TRUE(
      Logged(LogLevel::Warning, "material \"Lost\" has no texture: sprite \"Textures/Nowhere\""))
      << History();
  // The file exists but is a clip, and the warning says so instead of calling it missing.
  EXPECT_EQ(table->Find("Noisy")->texture, nullptr);
  EXPECT_TRUE(Logged(LogLevel::Warning, "\"Audio/Coin\" is another kind of asset")) << History();
  // The misspelt field has no effect, so smoothness keeps its default of 0.5 and not the 0.2 in
  // the file.
  EXPECT_FLOAT_EQ(table->Find("Typo")->smoothness, 0.5f);
  EXPECT_TRUE(Logged(LogLevel::Warning, "material \"Typo\" has unknown fields (smothness)"))
      << History();
}

// ---- templates ------------------------------------------------------------------------------

TEST_F(AssetStoreTemplate, ATemplateIsLoadedOnceAndEditsShowInLaterLoads) {
  Write("Prefabs/UI/Result.prefab.json", R"({"name": "Result", "children": [{"name": "Title"}]})");
  const auto raw = store().Load<Template>("Prefabs/UI/Result");
  ASSERT_NE(raw, nullptr) << History();
  ASSERT_NE(raw->root(), nullptr);
  EXPECT_EQ(raw->path(), "Prefabs/UI/Result");
  EXPECT_EQ(raw->root()->name(), "Result");
  // Changes the cached object itself, not a copy. Each later load sees the new name, under any
  // spelling of the path, as long as the store keeps the template.
  raw->root()->SetName("Edited");
  const auto again = store().Load<Template>("prefabs/ui/result");
  EXPECT_EQ(again, raw);
  EXPECT_EQ(again->root()->name(), "Edited");
}

TEST_F(AssetStoreTemplate, IncludedTemplatesLoadThroughTheStore) {
  Write("Prefabs/Instruments/Fan.prefab.json",
        R"({"name": "Fan", "children": [{"name": "Blades"}]})");
  Write("Prefabs/Board.prefab.json", R"({"name": "Board", "children": [
      {"template": "Prefabs/Instruments/fan", "name": "LeftFan"}]})");
  // Loading the board makes the store load the fan inside the same call, so a load must be able to
  // start another before it has finished.
  const auto board = store().Load<Template>("Prefabs/Board");
  ASSERT_NE(board, nullptr) << History();
  ASSERT_EQ(board->root()->transform().childCount(), 1);
  const GameObject& fan = board->root()->transform().GetChild(0)->gameObject();
  // The name given beside "template" replaces the fan's own, and the children still come from the
  // included file.
  EXPECT_EQ(fan.name(), "LeftFan");
  EXPECT_EQ(fan.transform().childCount(), 1);
  // The included template went into the store's cache like any other load.
  const auto included = store().Load<Template>("Prefabs/Instruments/Fan");
  ASSERT_NE(included, nullptr);
  // Still "Fan": the board renamed its own copy and left the cached template as it was.
  EXPECT_EQ(included->root()->name(), "Fan");
}

TEST_F(AssetStoreTemplate, AnIncludeCycleIsRefused) {
  Write("Prefabs/A.prefab.json", R"({"name": "A", "children": [{"template": "Prefabs/B"}]})");
  Write("Prefabs/B.prefab.json", R"({"name": "B", "children": [{"template": "Prefabs/A"}]})");
  Write("Prefabs/Self.prefab.json",
        R"({"name": "Self", "children": [{"template": "Prefabs/self"}]})");
  // Loading A needs B, which needs A again while that is unfinished. The store has to notice this,
  // or the loads would nest until the stack ran out.
  EXPECT_EQ(store().Load<Template>("Prefabs/A"), nullptr);
  EXPECT_TRUE(Logged(
      LogLevel::Error,
      "asset cycle: Prefabs/A.prefab.json -> Prefabs/B.prefab.json -> Prefabs/A.prefab.json"))
      << History();
  // The shortest cycle, a template that includes itself. It asks for "self", and the message shows
  // the file's spelling on disk, so the cycle is found by file and not by the text of the path.
  EXPECT_EQ(store().Load<Template>("Prefabs/Self"), nullptr);
  EXPECT_TRUE(
      Logged(LogLevel::Error, "asset cycle: Prefabs/Self.prefab.json -> Prefabs/Self.prefab.json"))
      << History();
  // B on its own reaches A, which reaches B again.
  EXPECT_EQ(store().Load<Template>("Prefabs/B"), nullptr);
}

TEST_F(AssetStoreTemplate, MalformedTemplatesAreRefusedWithTheirReason) {
  // The text stops inside the list, so the JSON cannot be parsed, and the message must say on
  // which line.
  Write("Prefabs/Broken.prefab.json", R"({"name": "Broken", "children": [)");
  // This one is valid JSON but lacks a name, so the refusal has to come from reading the template
  // and still mention the file.
  Write("Prefabs/Nameless.prefab.json", R"({"children": []})");
  EXPECT_EQ(store().Load<Template>("Prefabs/Broken"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "cannot load Prefabs/Broken.prefab.json: ")) << History();
  EXPECT_TRUE(Logged(LogLevel::Error, "line 1")) << History();
  Log::ClearHistory();
  EXPECT_EQ(store().Load<Template>("Prefabs/Nameless"), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "Prefabs/Nameless.prefab.json")) << History();
}

}  // namespace
}  // namespace engine
