// Recording the input a run hands out and playing it back: the same events in the same frames,
// lines on disk before their handlers run, and malformed recordings refused with the line and
// the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerReceiver.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::FreshFolder;
using testing_support::MakeApp;

namespace {

using Seen = std::vector<std::pair<std::uint64_t, InputEvent>>;

}  // namespace

namespace engine {
// Readable failures: "key Escape", "down 540.25,960.1".
void PrintTo(const InputEvent& event, std::ostream* out) {
  if (event.type == InputEvent::Type::Key) {
    *out << "key " << EnumName(event.key);
    return;
  }
  const char* names[] = {"down", "move", "up"};
  *out << names[static_cast<int>(event.type)] << " " << event.position.x << "," << event.position.y;
}
}  // namespace engine

namespace {

// Notes every event the app's input hands out with the frame that handed it out.
ListenerId WatchInput(HeadlessApp& app, Seen* seen) {
  return app.input().AddObserver([&app, seen](const InputEvent& event) {
    seen->emplace_back(app.clock().frameCount(), event);
  });
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A session: a drag queued between frames, a key queued by the front-end inside a frame, a tap
// after a pause, at coordinates that are not round in binary.
void PlaySession(HeadlessApp& app) {
  app.AdvanceFrames(3);
  app.input().PointerDown({540.25f, 960.1f});
  app.AdvanceFrame();
  app.input().PointerMove({123.456f, 700});
  app.input().PointerMove({100, 650.5f});
  app.AdvanceFrame();
  app.input().PointerUp({100, 650.5f});
  app.pollInput = [&app] { app.input().KeyDown(Key::Escape); };
  app.AdvanceFrame();
  app.pollInput = nullptr;
  app.AdvanceFrames(10);
  app.input().PointerDown({1, 2});
  app.input().PointerUp({1, 2});
  app.AdvanceFrames(4);
}

TEST(InputRecord, ARecordingReplaysTheSameEventsInTheSameFrames) {
  const auto folder = FreshFolder("input-record-roundtrip");
  std::string error;
  Seen recorded;
  std::uint64_t lastFrame = 0;
  {
    auto app = MakeApp("input-record-a");
    auto recorder = InputRecorder::Open(folder / "session.jsonl", &error);
    ASSERT_NE(recorder, nullptr) << error;
    recorder->Start(1234);
    recorder->Attach(app->input(), app->clock());
    WatchInput(*app, &recorded);
    PlaySession(*app);
    recorder->Finish();
    lastFrame = app->clock().frameCount();
    EXPECT_EQ(recorder->eventCount(), recorded.size());
  }
  ASSERT_EQ(recorded.size(), 7u);
  EXPECT_EQ(recorded[0].first, 4u);  // queued after frame 3: handed out by frame 4
  // The key the front-end queued inside frame 6 follows the release queued before that frame.
  EXPECT_EQ(recorded[3].first, 6u);
  EXPECT_EQ(recorded[3].second.type, InputEvent::Type::Up);
  EXPECT_EQ(recorded[4], (std::pair<std::uint64_t, InputEvent>{6, {InputEvent::Type::Key, {0, 0}, Key::Escape}}));

  auto replay = InputReplay::Load(folder / "session.jsonl", &error);
  ASSERT_NE(replay, nullptr) << error;
  EXPECT_TRUE(replay->hasEndLine());
  EXPECT_EQ(replay->endFrame(), lastFrame);
  EXPECT_EQ(replay->seed(), std::optional<std::uint64_t>(1234));

  // A fresh app that only runs frames: the replay queues each event in its frame, and a
  // recorder on the replayed run writes the very same file.
  auto app = MakeApp("input-record-b");
  Seen replayed;
  WatchInput(*app, &replayed);
  auto again = InputRecorder::Open(folder / "again.jsonl", &error);
  ASSERT_NE(again, nullptr) << error;
  again->Start(*replay->seed());
  again->Attach(app->input(), app->clock());
  replay->Attach(app->input(), app->clock());
  while (app->clock().frameCount() < replay->endFrame()) app->AdvanceFrame();
  replay->Detach();
  again->Finish();
  EXPECT_TRUE(replay->finished());
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(ReadText(folder / "again.jsonl"), ReadText(folder / "session.jsonl"));
}

TEST(InputRecord, LinesReadAsTheFormatDocumentsThem) {
  const auto folder = FreshFolder("input-record-lines");
  std::string error;
  auto app = MakeApp("input-record-lines");
  auto recorder = InputRecorder::Open(folder / "lines.jsonl", &error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Start(42);
  recorder->Attach(app->input(), app->clock());
  app->AdvanceFrames(119);
  app->input().PointerDown({540, 960});
  app->input().KeyDown(Key::Escape);
  app->AdvanceFrame();
  recorder->Finish();
  EXPECT_EQ(ReadText(folder / "lines.jsonl"),
            "{\"frame\":0,\"time\":0.0,\"type\":\"start\",\"seed\":42}\n"
            "{\"frame\":120,\"time\":2.0,\"type\":\"down\",\"x\":540.0,\"y\":960.0}\n"
            "{\"frame\":120,\"time\":2.0,\"type\":\"key\",\"key\":\"Escape\"}\n"
            "{\"frame\":120,\"time\":2.0,\"type\":\"end\"}\n");
}

// Reads the recording file from inside the handler of the press it holds.
class FileReader : public Component, public PointerReceiver {
 public:
  std::filesystem::path file;
  std::string seenInHandler;
  void OnPointerDown(const PointerEvent&) override { seenInHandler = ReadText(file); }
};

// Found by fuzzing: the largest float is written in its shortest text, 3.4028235e+38, which as
// a double lies just above it; the reader must take it back as the same float.
TEST(InputRecord, EveryFloatAPointerCanBeAtReadsBackFromItsLine) {
  const float largest = std::numeric_limits<float>::max();
  const float values[] = {largest, -largest, std::numeric_limits<float>::denorm_min(), 540.5f, -0.0f};
  for (const float value : values) {
    InputRecordLine line;
    line.frame = 7;
    line.event = {InputEvent::Type::Move, {value, -value}, Key::Unknown};
    std::string reason;
    const auto again = ParseInputLine(FormatInputLine(line), &reason);
    ASSERT_TRUE(again.has_value()) << FormatInputLine(line) << ": " << reason;
    EXPECT_EQ(again->event, line.event) << FormatInputLine(line);
  }
  // Beyond half a step above the largest float a number would round to infinity: refused.
  std::string reason;
  EXPECT_FALSE(ParseInputLine(R"({"frame":1,"type":"down","x":3.40282357e38,"y":0})", &reason));
  EXPECT_NE(reason.find("\"x\" must be a number of pixels"), std::string::npos) << reason;
}

TEST(InputRecord, AnEventIsOnDiskBeforeItsHandlerRuns) {
  const auto folder = FreshFolder("input-record-crash");
  std::string error;
  auto app = MakeApp("input-record-crash");
  GameObject* plug = app->scene().CreateObject("Plug");
  auto* reader = plug->AddComponent<FileReader>();
  reader->file = folder / "crash.jsonl";
  app->input().worldPicker = [plug](Vec2) { return plug; };
  auto recorder = InputRecorder::Open(reader->file, &error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Attach(app->input(), app->clock());
  app->input().PointerDown({10, 20});
  app->AdvanceFrame();
  EXPECT_EQ(reader->seenInHandler, "{\"frame\":1,\"time\":0.016667,\"type\":\"down\",\"x\":10.0,\"y\":20.0}\n");
}

TEST(InputRecord, WhileAReplayIsInChargeOtherInputIsDropped) {
  std::istringstream text("{\"frame\":2,\"type\":\"key\",\"key\":\"Enter\"}\n");
  std::string error;
  auto replay = InputReplay::Parse(text, "inline", &error);
  ASSERT_NE(replay, nullptr) << error;
  EXPECT_FALSE(replay->hasEndLine());
  EXPECT_EQ(replay->endFrame(), 2u);
  auto app = MakeApp("input-record-drop");
  Seen seen;
  WatchInput(*app, &seen);
  replay->Attach(app->input(), app->clock());
  app->input().PointerDown({5, 5});
  app->AdvanceFrame();
  app->input().KeyDown(Key::Space);
  app->AdvanceFrame();
  EXPECT_EQ(seen, (Seen{{2, {InputEvent::Type::Key, {0, 0}, Key::Enter}}}));
  EXPECT_TRUE(app->input().GetKeyDown(Key::Enter));
  // Detached, the input is the front-end's again.
  replay->Detach();
  app->input().KeyDown(Key::Space);
  app->AdvanceFrame();
  EXPECT_TRUE(app->input().GetKeyDown(Key::Space));
}

struct MalformedCase {
  const char* text;
  int line;
  const char* reason;
};

class MalformedRecording : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRecording, IsRefusedWithItsLineNumberAndReason) {
  std::istringstream text(GetParam().text);
  std::string error;
  EXPECT_EQ(InputReplay::Parse(text, "rec.jsonl", &error), nullptr);
  const std::string where = "rec.jsonl:" + std::to_string(GetParam().line) + ": ";
  EXPECT_EQ(error.rfind(where, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Line 1 is good and line 2 blank in every case, so the numbers count every line of the file.
#define GOOD "{\"frame\":3,\"type\":\"down\",\"x\":1,\"y\":2}\n\n"
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecording,
    testing::Values(MalformedCase{GOOD "{\"frame\":4,\"type\":\"up\"", 3, "not valid JSON"},
                    MalformedCase{GOOD "[4, \"up\"]", 3, "expected a JSON object"},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"tap\",\"x\":1,\"y\":2}", 3, "unknown type \"tap\""},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"move\",\"y\":2}", 3, "missing \"x\""},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"move\",\"x\":\"left\",\"y\":2}", 3, "\"x\" must be a number"},
                    MalformedCase{GOOD "{\"frame\":2,\"type\":\"up\",\"x\":1,\"y\":2}", 3,
                                  "frame 2 comes after frame 3"},
                    MalformedCase{GOOD "{\"type\":\"up\",\"x\":1,\"y\":2}", 3, "missing \"frame\""},
                    MalformedCase{GOOD "{\"frame\":-1,\"type\":\"up\",\"x\":1,\"y\":2}", 3, "\"frame\" must be a whole number"},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"key\",\"key\":\"F13\"}", 3, "unknown key \"F13\""},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"end\"}\n{\"frame\":5,\"type\":\"up\",\"x\":1,\"y\":2}", 4,
                                  "nothing may follow the end line (line 3)"},
                    MalformedCase{GOOD "{\"frame\":4,\"type\":\"start\",\"seed\":7}", 3, "the start line must come first"},
                    MalformedCase{"{\"frame\":0,\"type\":\"start\"}", 1, "missing \"seed\""},
                    MalformedCase{"{\"frame\":0,\"type\":\"start\",\"seed\":\"abc\"}", 1, "\"seed\" must be a whole number"},
                    // Numbers beyond a double, and frames beyond the signed 64-bit count of frames.
                    MalformedCase{GOOD "{\"frame\":10,\"type\":\"down\",\"x\":1e999,\"y\":5}", 3,
                                  "not valid JSON at character 35: number overflow parsing '1e999'"},
                    MalformedCase{GOOD "{\"frame\":10,\"time\":5e483333,\"type\":\"key\",\"key\":\"A\"}", 3,
                                  "number overflow parsing '5e483333'"},
                    MalformedCase{GOOD "{\"frame\":9223372036854775808,\"type\":\"up\",\"x\":1,\"y\":2}", 3,
                                  "\"frame\" must be a whole number from 0 to 9223372036854775807"},
                    MalformedCase{GOOD "{\"frame\":18446744073709551615,\"type\":\"end\"}", 3,
                                  "\"frame\" must be a whole number from 0 to 9223372036854775807"},
                    MalformedCase{GOOD "{\"frame\":1e30,\"type\":\"end\"}", 3, "\"frame\" must be a whole number"}));
#undef GOOD

TEST(InputRecord, FilesThatCannotBeOpenedAreNamed) {
  const auto folder = FreshFolder("input-record-missing");
  std::string error;
  EXPECT_EQ(InputReplay::Load(folder / "none.jsonl", &error), nullptr);
  EXPECT_NE(error.find("none.jsonl"), std::string::npos) << error;
  // Missing folders are made; a file standing where a folder should be is not replaced.
  auto nested = InputRecorder::Open(folder / "new" / "folder" / "out.jsonl", &error);
  EXPECT_NE(nested, nullptr) << error;
  std::ofstream(folder / "plain-file") << "not a folder";
  EXPECT_EQ(InputRecorder::Open(folder / "plain-file" / "out.jsonl", &error), nullptr);
  EXPECT_NE(error.find("plain-file/out.jsonl"), std::string::npos) << error;
  EXPECT_EQ(ReadText(folder / "plain-file"), "not a folder");
}

}  // namespace
