#pragma once
// The settings screen over the menu: the sound and vibration switches and Accept.
#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

struct ToggleData {
  std::string name;
  engine::Ref<engine::Image> backgroundOn;
  engine::Ref<engine::Image> handleOn;
  engine::Ref<engine::Toggle> toggle;
};

// A switch entry in a template: {"name": "Sound", "backgroundOn": {"$ref": ...}, "handleOn":
// {"$ref": ...}, "toggle": {"$ref": ...}}; missing keys stay empty, unknown keys are refused.
template <>
struct engine::FieldCodec<ToggleData> {
  static bool Read(const nlohmann::json& in, ToggleData& out, FieldReader& reader);
  static void Copy(const ToggleData& from, ToggleData& to, const CloneMap& map);
  static nlohmann::json Write(const ToggleData& value, const FieldWriter& writer);
};

class UISettings : public engine::Component {
 public:
  SJ_COMPONENT(UISettings);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> accept;
  std::vector<ToggleData> toggleData;  // [0] sound, [1] vibration

  void Init();
  void Accept();
  void Sound(bool active);
  void Vibrate(bool active);
  void DisableUI();

 private:
  // Fades the "on" look of switch `index` in or out.
  void FadeSwitch(std::size_t index, bool on);
  bool handlersAdded_ = false;
};
