/*
 * Loads a recording into memory and feeds it to an InputSystem as the clock advances. Parse checks
 * the order of the lines and keeps only the events, while Attach installs Feed as the input's
 * source. The position next_ only moves forward, so attaching again goes on where the replay
 * stopped.
 */
#include "engine/input/InputReplay.h"

#include <fstream>

namespace engine {
namespace {

// '\r' counts as blank, so empty lines with Windows line endings are skipped too.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

std::unique_ptr<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read the input recording '" + file.string() + "'";
    return nullptr;
  }
  return Parse(in, file.string(), error);
}

std::unique_ptr<InputReplay> InputReplay::Parse(std::istream& in, const std::string& name, std::string* error) {
  std::unique_ptr<InputReplay> replay(new InputReplay());
  auto fail = [&](std::size_t number, const std::string& reason) {
    if (error) *error = name + ":" + std::to_string(number) + ": " + reason;
    return nullptr;
  };
  std::string text;
  std::size_t endLineNumber = 0;
  bool first = true;
  for (std::size_t number = 1; std::getline(in, text); ++number) {
    // Blank lines are skipped but still counted, so the numbers in errors match the file.
    if (Blank(text)) continue;
    if (replay->hasEnd_) {
      return fail(number, "nothing may follow the end line (line " + std::to_string(endLineNumber) + ")");
    }
    std::string reason;
    std::optional<InputRecordLine> line = ParseInputLine(text, &reason);
    if (!line) return fail(number, reason);
    // During parsing endFrame_ holds the frame of the latest event. An equal frame is accepted,
    // since one frame can have several events.
    if (line->frame < replay->endFrame_) {
      return fail(number, "frame " + std::to_string(line->frame) + " comes after frame " +
                              std::to_string(replay->endFrame_) + ": frames must not go backwards");
    }
    // Blank lines do not reach this point, so a start line may follow them and still be the
    // opening one.
    const bool opening = first;
    first = false;
    if (line->start) {
      if (!opening) return fail(number, "the start line must come first");
      replay->seed_ = line->seed;
      continue;
    }
    replay->endFrame_ = line->frame;
    if (line->end) {
      replay->hasEnd_ = true;
      endLineNumber = number;
    } else {
      replay->events_.push_back(*line);
    }
  }
  // getline stops the loop both at the end of the file and on a read error; only bad() tells the
  // error apart.
  if (in.bad()) {
    if (error) *error = "cannot read the input recording '" + name + "'";
    return nullptr;
  }
  return replay;
}

InputReplay::~InputReplay() { Detach(); }

void InputReplay::Attach(InputSystem& input, const Clock& clock) {
  Detach();
  input_ = &input;
  clock_ = &clock;
  input.source = [this](InputSystem& into) { Feed(into); };
}

void InputReplay::Detach() {
  // The source callback holds `this`, so it must not outlive the replay.
  if (input_) input_->source = nullptr;
  input_ = nullptr;
}

void InputReplay::Feed(InputSystem& input) {
  // Events of earlier frames are caught up as well: if the first call comes at frame 5, events of
  // frames 3 and 5 are queued together and one of frame 7 waits.
  const std::uint64_t frame = clock_->frameCount();
  while (next_ < events_.size() && events_[next_].frame <= frame) input.Queue(events_[next_++].event);
}

}  // namespace engine
