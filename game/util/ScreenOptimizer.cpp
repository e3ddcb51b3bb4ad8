/*
 * Measures the frame rate for about three seconds of game time and scales the screen resolution
 * down when it is low. CheckFPS arms the measurement, Update gathers frames until the time is up,
 * and ChangeScreenResolution turns the rate into a factor. The fixed 75%, 50% and normal sizes
 * take the same path through RequestScaled. All factors apply to the size recorded at first use,
 * so they do not build on one another.
 */
#include "game/util/ScreenOptimizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/FloatChars.h"
#include "engine/render/Display.h"
#include "engine/routine/Waits.h"

namespace {

constexpr float MeasureSeconds = 3;
constexpr float Smoothing = 0.1f;
constexpr float FullSpeedFps = 30;
constexpr float LowestFactor = 0.4f;

// Ceiling as an int, saturating instead of overflowing on huge or non-finite values.
int CeilToInt(float value) {
  // Handled first, as converting a value that is not a number to int is undefined.
  if (std::isnan(value)) return 0;
  // Compared as double, because a float cannot hold the largest int exactly.
  const double up = std::ceil(static_cast<double>(value));
  if (up >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (up <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(up);
}

// The shortest text that reads back as the same float ("57.5", "60", "inf").
std::string FloatText(float value) {
  char buffer[32];
  const auto end = engine::ToChars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

void Show(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

std::string SizeText() {
  const engine::Display& display = engine::Display::Main();
  return std::to_string(display.width()) + "x" + std::to_string(display.height());
}

}  // namespace

SJ_REGISTER_COMPONENT(ScreenOptimizer, "ScreenOptimizer") {
  fields.Add("deltaTime", &ScreenOptimizer::deltaTime)
      .Add("fpsText", &ScreenOptimizer::fpsText)
      .Add("avgFpsText", &ScreenOptimizer::avgFpsText)
      .Add("reso", &ScreenOptimizer::reso)
      .Add("resoAfter", &ScreenOptimizer::resoAfter);
  fields.Operation("CheckFPS", &ScreenOptimizer::CheckFPS)
      .Operation("ChangeScreenResolution", &ScreenOptimizer::ChangeScreenResolution)
      .Operation("ChangeResolutionTo75", &ScreenOptimizer::ChangeResolutionTo75)
      .Operation("ChangeResolution50", &ScreenOptimizer::ChangeResolution50)
      .Operation("ChangeResolutionNormal", &ScreenOptimizer::ChangeResolutionNormal);
}

void ScreenOptimizer::Start() {
  RecordSize();
  Show(reso, "Resolution\n" + std::to_string(scrWidth) + "x" + std::to_string(scrHeight));
}

void ScreenOptimizer::RecordSize() {
  // Recorded once only: otherwise halving 1080 twice would give 270 instead of 540.
  if (recorded_) return;
  recorded_ = true;
  scrWidth = engine::Display::Main().width();
  scrHeight = engine::Display::Main().height();
}

void ScreenOptimizer::CheckFPS() {
  // A finished measurement is not repeated.
  if (scrn) return;
  checkFPS = true;
}

void ScreenOptimizer::Update() {
  if (!checkFPS) return;
  const float frameDelta = static_cast<float>(engine::Clock::Main().deltaTime());
  // A frame without elapsed time, as when the clock stands still, would count towards the average
  // without bringing the end nearer.
  if (frameDelta <= 0) return;
  t += frameDelta;
  // Moves a tenth of the way to the new frame: from 0.020 s, a frame of 0.030 s gives 0.021 s,
  // shown as 48 FPS.
  deltaTime += (frameDelta - deltaTime) * Smoothing;
  fps = 1.0f / deltaTime;
  Show(fpsText, "FPS: " + std::to_string(CeilToInt(fps)));
  aFps += fps;
  fCount += 1;
  if (t >= MeasureSeconds) {
    scrn = true;
    checkFPS = false;
    // Passes the smoothed rate of the last frame, not the average.
    ChangeScreenResolution(fps);
  }
}

void ScreenOptimizer::ChangeScreenResolution(float _fps) {
  // Only shown on the label; the factor does not depend on it. It is 0 when no frame was counted.
  const float average = fCount > 0 ? aFps / static_cast<float>(fCount) : 0.0f;
  // At 24 FPS the factor is 24 / 30 = 0.8; from 30 FPS up it stays 1, and 10 FPS gives 0.33, which
  // the next line raises to 0.4.
  float factor = std::min(static_cast<float>(CeilToInt(_fps)) / FullSpeedFps, 1.0f);
  if (!(factor >= LowestFactor)) factor = LowestFactor;  // also a rate that is not a number
  RequestScaled(factor);
  Show(avgFpsText, "AVGFPS:\n" + FloatText(average));
  Show(resoAfter, "ResoAfter\n" + SizeText());
}

void ScreenOptimizer::ChangeResolutionTo75() {
  RequestScaled(0.75f);
  Show(resoAfter, "ResoAfter\n" + SizeText() + "\n75%");
}

void ScreenOptimizer::ChangeResolution50() {
  RequestScaled(0.5f);
  Show(resoAfter, "ResoAfter\n" + SizeText() + "\n50%");
}

void ScreenOptimizer::ChangeResolutionNormal() {
  RequestScaled(1.0f);
  Show(resoAfter, "ResoAfter\n" + SizeText() + "\n100%");
}

void ScreenOptimizer::RequestScaled(float factor) {
  RecordSize();
  // In 32-bit floats, as the factor itself: 0.8f x 1080 rounds to 864, not just above it.
  const float width = factor * static_cast<float>(scrWidth);
  const float height = factor * static_cast<float>(scrHeight);
  // Fractions round up: 0.75 x 1334 = 1000.5 becomes 1001.
  engine::Display::Main().SetResolution(CeilToInt(width), CeilToInt(height), true);
}

// Waits for one physics step and ends; it neither measures nor changes the resolution.
engine::StagedRoutine ScreenOptimizer::Preload() { co_await engine::WaitForPhysicsStep{}; }
