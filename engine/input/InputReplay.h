#pragma once
// Plays a recording (InputRecordFormat.h) back into an input system: each event is queued in
// the frame it was recorded in, just before that frame's Poll hands it out. With the same seed,
// saved data, assets and flags the run then ends as the recorded one did.
//
//   auto replay = InputReplay::Load("session.jsonl", &error);   // "session.jsonl:7: missing \"x\""
//   replay->Attach(app.input(), app.clock());
//   while (app.clock().frameCount() < replay->endFrame()) app.AdvanceFrame();
//   replay->Detach();
//
// While attached the replay is the only input: events the device or handlers queue are
// dropped (a recording already holds every event the recorded run handed out).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/input/InputRecordFormat.h"
#include "engine/input/InputSystem.h"

namespace engine {

class InputReplay {
 public:
  // Reads the whole recording at once. Null when the file cannot be read or a line is
  // malformed; `error` then names the file, the line number and the reason.
  static std::unique_ptr<InputReplay> Load(const std::filesystem::path& file, std::string* error);
  // The same from a stream; `name` stands for the file in errors.
  static std::unique_ptr<InputReplay> Parse(std::istream& in, const std::string& name, std::string* error);
  ~InputReplay();
  InputReplay(const InputReplay&) = delete;
  InputReplay& operator=(const InputReplay&) = delete;

  // The recorded events in order (the closing line is not among them).
  const std::vector<InputRecordLine>& events() const { return events_; }
  // The frame the recorded run ended on: its closing line's, else the last event's; 0 for a
  // recording without either.
  std::uint64_t endFrame() const { return endFrame_; }
  bool hasEndLine() const { return hasEnd_; }
  // The recorded run's seed, from its opening line; none in a recording without one.
  std::optional<std::uint64_t> seed() const { return seed_; }

  // Takes `input` over. Each Poll queues the events recorded for frames up to `clock`'s
  // current one that were not queued yet. Detach before either of them goes away.
  void Attach(InputSystem& input, const Clock& clock);
  void Detach();
  // Every event has been queued.
  bool finished() const { return next_ >= events_.size(); }

 private:
  InputReplay() = default;
  void Feed(InputSystem& input);

  std::vector<InputRecordLine> events_;
  std::uint64_t endFrame_ = 0;
  bool hasEnd_ = false;
  std::optional<std::uint64_t> seed_;
  std::size_t next_ = 0;
  InputSystem* input_ = nullptr;
  const Clock* clock_ = nullptr;
};

}  // namespace engine
