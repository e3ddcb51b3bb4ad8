/*
 * Records input events by observing an InputSystem and writing one line for each, stamped from a
 * Clock. Open makes the file, Start and Finish write the lines around the events, and Write
 * refuses further lines once writing has failed or the recording is finished.
 */
#include "engine/input/InputRecorder.h"

#include <system_error>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file, std::string* error) {
  std::unique_ptr<InputRecorder> recorder(new InputRecorder(file));
  if (file.has_parent_path()) {
    std::error_code ignored;  // a folder that cannot be made shows as the file failing to open
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  recorder->out_.open(file, std::ios::out | std::ios::trunc);
  if (!recorder->out_) {
    if (error) *error = "cannot write the input recording '" + file.string() + "'";
    return nullptr;
  }
  return recorder;
}

InputRecorder::~InputRecorder() { Detach(); }

void InputRecorder::Start(std::uint64_t seed) {
  InputRecordLine line;
  line.start = true;
  line.seed = seed;
  Write(line);
}

void InputRecorder::Attach(InputSystem& input, const Clock& clock) {
  Detach();
  if (finished_) return;
  input_ = &input;
  clock_ = &clock;
  // The callback holds `this`, so the observer must be removed before the recorder goes away; the
  // destructor does so through Detach.
  observer_ = input.AddObserver([this](const InputEvent& event) {
    Write({clock_->frameCount(), clock_->realTime(), false, event});
    ++events_;
  });
}

void InputRecorder::Detach() {
  if (input_) input_->RemoveObserver(observer_);
  input_ = nullptr;
}

void InputRecorder::Finish() {
  if (finished_) return;
  // Detach leaves clock_ set, so Finish can still stamp the closing line after an earlier Detach,
  // and the clock must live until then. A recorder that was never attached gets no closing line.
  const Clock* clock = clock_;
  Detach();
  if (clock) Write({clock->frameCount(), clock->realTime(), true, {}});
  // Set last, because Write drops every line once this is true.
  finished_ = true;
}

void InputRecorder::Write(const InputRecordLine& line) {
  if (failed_ || finished_) return;
  // Flushed line by line: what the recording holds must survive a crash in the next handler.
  out_ << FormatInputLine(line) << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    Log::Error("Input recording '" + file_.string() + "': writing failed; no more events are recorded");
  }
}

}  // namespace engine
