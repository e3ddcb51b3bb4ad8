#pragma once
// A live scene on a display of a chosen size, and shorthands for building UI in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Display.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    display.SetSize(1080, 1920);
    engine::Display::SetMain(&display);
  }
  void TearDown() override { engine::Display::SetMain(nullptr); }

  // A root canvas at the default 1080 x 1920 reference, so on the default display one
  // reference unit is one pixel.
  engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
    engine::GameObject* canvas = scene.CreateObject(name);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
  }

  // An element at (x, y) from its parent's top-left corner, `width` x `height` units.
  engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, float x, float y, float width,
                              float height) {
    engine::GameObject* box = scene.CreateObject(name, &parent->transform());
    auto* rect = box->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {x, y};
    rect->sizeDelta = {width, height};
    return box;
  }

  // A box with an image that takes presses.
  engine::GameObject* MakeImageBox(const std::string& name, engine::GameObject* parent, float x, float y,
                                   float width, float height) {
    engine::GameObject* box = MakeBox(name, parent, x, y, width, height);
    box->AddComponent<engine::Image>();
    return box;
  }

  // A clear image over the whole parent: what stops every press below it.
  engine::GameObject* MakeBlocker(engine::GameObject* parent) {
    engine::GameObject* blocker = scene.CreateObject("Blocker", &parent->transform());
    auto* rect = blocker->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    blocker->AddComponent<engine::Image>()->color = engine::Color::Clear();
    return blocker;
  }

  engine::Display display;
  engine::Scene scene;
};

}  // namespace ui_test
