#pragma once
// One plug of a set: its colour, its skin variants and whether it sits in a socket that wants
// its colour.
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"

class Controller;
class Holder;

class Plug : public engine::Component {
 public:
  SJ_COMPONENT(Plug);

  std::vector<engine::Ref<engine::MeshRenderer>> plug;  // one mesh variant per plug skin
  engine::Ref<Controller> controller;
  COLOR color = COLOR::NONE;

 private:
  bool isMatch = false;

 public:
  bool IsMatch() const { return isMatch; }
  void IsMatch(bool match) { isMatch = match; }

  void Init(COLOR p_color, int placement);
  void SetColor(COLOR p_color);
  // isMatch = (color == holder.needColor).
  void MatchChecker(const Holder& holder);
  void ChangeSkin(int value);
  // A short swell of the shown variant, after `delay` seconds: as the plug seats, and in the
  // wave of a solved board. Only the look moves, never the plug's own transform or collider.
  void Pop(float delay = 0);
  // How much a pop swells the look and for how long; over well before the plug effect's 1.2 s.
  static constexpr float POP_SWELL = 0.16f;
  static constexpr float POP_TIME = 0.3f;

 private:
  // Skin variant `value`, or none with a warning naming the plug and the index.
  engine::MeshRenderer* Variant(int value) const;
};
