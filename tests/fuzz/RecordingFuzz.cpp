// The input-recording reader on any text: a recording reads whole or is refused with
// "FILE:LINE: reason"; one that reads has its frames in order, and every event written back in
// the recorder's own form reads back as the same event.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/input/InputRecordFormat.h"
#include "engine/input/InputReplay.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  std::istringstream in{std::string(fuzz::Text(data, size))};
  std::string error;
  const std::unique_ptr<engine::InputReplay> replay = engine::InputReplay::Parse(in, "fuzz.jsonl", &error);
  if (!replay) {
    fuzz::Require(error.rfind("fuzz.jsonl:", 0) == 0, "a refused recording names the file and line");
    return 0;
  }
  std::uint64_t frame = 0;
  for (const engine::InputRecordLine& line : replay->events()) {
    fuzz::Require(line.frame >= frame, "frames never go backwards");
    fuzz::Require(line.frame <= engine::kMaxRecordedFrame, "frames fit the frame count");
    frame = line.frame;
    std::string reason;
    const std::optional<engine::InputRecordLine> again = engine::ParseInputLine(engine::FormatInputLine(line), &reason);
    fuzz::Require(again.has_value(), "an event written back reads again");
    fuzz::Require(again->frame == line.frame && again->event == line.event, "and is the same event");
  }
  fuzz::Require(replay->endFrame() >= frame, "the run ends no earlier than its last event");
  return 0;
}
