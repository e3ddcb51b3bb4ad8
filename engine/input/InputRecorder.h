#pragma once
// Writes every event an input system hands out to a file as it happens, in the format of
// InputRecordFormat.h. Each line reaches the file before its event is dispatched, so a run that
// crashes leaves everything up to the event that crashed it.
//
//   auto recorder = InputRecorder::Open("session.jsonl", &error);
//   recorder->Start(seed);                // the opening line: the run's seed
//   recorder->Attach(app.input(), app.clock());
//   ... frames ...
//   recorder->Finish();  // the closing line: the run lasted until this frame
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/input/InputRecordFormat.h"
#include "engine/input/InputSystem.h"

namespace engine {

class InputRecorder {
 public:
  // Creates or replaces `file`, and its missing folders. Null, with `error` naming the file,
  // when it cannot be written.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, std::string* error);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Writes the opening line with the seed of the run's random draws, before any event.
  void Start(std::uint64_t seed);
  // From now on writes each event `input` hands out, stamped with `clock`'s frame and real
  // time. Detach before either of them goes away.
  void Attach(InputSystem& input, const Clock& clock);
  void Detach();
  // Detaches and writes the closing line with the clock's current frame. Nothing is written
  // after it.
  void Finish();

  std::size_t eventCount() const { return events_; }
  // A write failed (logged once); nothing more is written.
  bool failed() const { return failed_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}
  void Write(const InputRecordLine& line);

  std::filesystem::path file_;
  std::ofstream out_;
  InputSystem* input_ = nullptr;
  const Clock* clock_ = nullptr;
  ListenerId observer_ = 0;
  std::size_t events_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace engine
