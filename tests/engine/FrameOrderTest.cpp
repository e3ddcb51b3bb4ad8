#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Waits.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::MakeApp;

namespace {

class Doomed : public Component {
 public:
  Doomed(std::vector<std::string>* journalToWrite) : journal(journalToWrite) {}
  std::vector<std::string>* journal;

 protected:
  void OnDestroy() override { journal->push_back("freed"); }
};

// Puts one entry in the journal from every stage of a frame it can reach.
class OrderProbe : public Component {
 public:
  OrderProbe(std::vector<std::string>* journalToWrite) : journal(journalToWrite) {}
  std::vector<std::string>* journal;
  bool armed = false;

  StagedRoutine WaitPhysics() {
    co_await WaitForPhysicsStep{};
    journal->push_back("physics-waiter");
  }
  StagedRoutine WaitFrame() {
    co_await WaitForNextFrame{};
    journal->push_back("timed-waiter");
  }

 protected:
  void FixedUpdate() override {
    if (armed) journal->push_back("FixedUpdate");
  }
  void Update() override {
    if (!armed) return;
    journal->push_back("Update");
    armed = false;
    StartRoutine(WaitPhysics());
    StartRoutine(WaitFrame());
    Tweener::Main()
        .To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f)
        .OnComplete([this] { journal->push_back("tween"); });
    SettingsStore::Main()->SetInt("frame-order", 7);
    Destroy(&doomed->gameObject());
  }
  void LateUpdate() override {
    if (!journal->empty() && journal->back() == "tween") journal->push_back("LateUpdate");
  }

 public:
  Doomed* doomed = nullptr;
};

}  // namespace

TEST(FrameOrder, StagesRunInTheDocumentedOrder) {
  std::vector<std::string> journal;
  auto app = MakeApp("frame-order");
  app->clock().SetTargetFrameRate(50);  // frames of 0.02 s: every frame owes one physics step
  OrderProbe* probe = app->scene().CreateObject("Probe")->AddComponent<OrderProbe>(&journal);
  probe->doomed = app->scene().CreateObject("Doomed")->AddComponent<Doomed>(&journal);
  app->AdvanceFrames(3);  // everything started; the fixed clock is mid-step

  // Frame A: Update starts the waits, a tween, a store write and a destroy.
  probe->armed = true;
  app->AdvanceUntil([&] { return !journal.empty(); }, 1.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "Update", "tween", "LateUpdate", "freed"}))
      << "fixed steps before Update, tweens after it, LateUpdate after tweens, frees last";
  {
    SettingsStore reader(app->config().dataDir / "settings.db");
    EXPECT_EQ(reader.GetInt("frame-order"), 7) << "the frame that wrote has flushed";
  }

  // Frame B: the physics waiter resumes right after the step, the next-frame waiter after Update.
  journal.clear();
  app->AdvanceFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"physics-waiter", "timed-waiter"}));
}
