#pragma once
// Registers the UI module's components (Canvas, RectTransform, CanvasGroup, Image, Text,
// Button, Toggle, ToggleGroup, Slider) with their fields, for templates and copies.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
