#pragma once
// Lowers the rendering resolution once on phones that cannot keep up. After CheckFPS it
// measures the smoothed frame rate over 3 s of game time, then scales the display size
// recorded before the first frame by ceiling(fps) / 30, kept between 0.4 and 1 (30 fps or more
// keeps the full size). Four optional labels show the measurement; ChangeResolutionTo75,
// ChangeResolution50 and ChangeResolutionNormal are fixed sizes for debug controls.
//
// Frames in which no game time passes (the game is paused) are left out of the measurement:
// they say nothing about how fast the phone draws, and smoothing zero-length frames would
// push the rate towards infinity.
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Text.h"

class ScreenOptimizer : public engine::Component {
 public:
  SJ_COMPONENT(ScreenOptimizer);

  // Starts the measurement; it runs once per run, so a call after it ended does nothing.
  void CheckFPS();
  void ChangeScreenResolution(float _fps);
  void ChangeResolutionTo75();
  void ChangeResolution50();
  void ChangeResolutionNormal();
  engine::StagedRoutine Preload();

 protected:
  void Start() override;
  void Update() override;

 private:
  int scrWidth = 0;
  int scrHeight = 0;
  bool checkFPS = false;

 public:
  float deltaTime = 0;  // smoothed frame time in seconds

 private:
  float t = 0;
  float fps = 0;
  bool scrn = false;
  float aFps = 0;
  int fCount = 0;

 public:
  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::Text> avgFpsText;
  engine::Ref<engine::Text> reso;
  engine::Ref<engine::Text> resoAfter;

 private:
  // Records the display size when that has not happened yet (a call before the first frame).
  void RecordSize();
  // Requests the recorded size scaled by `factor`, each side rounded up, full screen.
  void RequestScaled(float factor);
  bool recorded_ = false;
};
