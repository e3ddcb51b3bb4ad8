#include "game/board/Plug.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweener.h"
#include "game/board/BoardSettings.h"
#include "game/board/ColourMark.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameManager.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(Plug, "Plug") {
  fields.Add("plug", &Plug::plug);
  fields.Add("controller", &Plug::controller);
  fields.Add("color", &Plug::color);
  fields.Operation("ChangeSkin", &Plug::ChangeSkin);
}

namespace {

int PlugSkin() { return BoardSettings::Game().skinUsed[0]; }


}  // namespace

engine::MeshRenderer* Plug::Variant(int value) const {
  if (value >= 0 && value < static_cast<int>(plug.size()) && plug[value]) return plug[value].get();
  MDL::LogWarning(gameObject().path() + ": no plug variant " + std::to_string(value) + " (" +
                  std::to_string(plug.size()) + " variants)");
  return nullptr;
}

void Plug::Init(COLOR p_color, int placement) {
  if (engine::MeshRenderer* shown = Variant(PlugSkin())) shown->gameObject().SetActive(true);
  controller = gameObject().GetComponent<Controller>();
  SetColor(p_color);
  if (controller) {
    controller->Init(placement);
  } else {
    MDL::LogWarning(gameObject().path() + ": a plug without a Controller cannot be placed");
  }
}

void Plug::SetColor(COLOR p_color) {
  color = p_color;
  engine::MeshRenderer* shown = Variant(PlugSkin());
  ResourceManager* resources = ResourceManager::Instance();
  if (!shown || !resources) return;
  engine::MaterialRef material =
      ResourceManager::At(resources->plugMaterial, static_cast<int>(color), "plugMaterial", gameObject().path());
  if (material.table) shown->SetMaterial(0, std::move(material));
  // On the variant itself, so it hides with the variant and swells with its pop; in the ink
  // that stands out on the plug's colour.
  engine::MaterialRef ink;
  if (color != COLOR::NONE) {
    ink = ResourceManager::At(resources->markMaterial, static_cast<int>(color), "markMaterial", gameObject().path());
  }
  ColourMark::Show(shown->gameObject(), *shown, color, std::move(ink));
}

void Plug::MatchChecker(const Holder& holder) { isMatch = color == holder.needColor; }

void Plug::Pop(float delay) {
  engine::MeshRenderer* shown = Variant(PlugSkin());
  if (!shown) return;
  engine::Transform& look = shown->gameObject().transform();
  engine::Tweener& tweener = engine::Tweener::Main();
  // A pop at once cuts a running one short on its start scale first, so pops never drift the
  // variant's size; a later one takes its start size when it begins, so callers wait a pop out.
  if (delay <= 0) tweener.Kill(&look, true);
  tweener.PunchScale(look, engine::Vec3(POP_SWELL), POP_TIME, 4, 0.5f).SetDelay(delay);
}

void Plug::ChangeSkin(int value) {
  for (const engine::Ref<engine::MeshRenderer>& variant : plug) {
    if (variant) variant->gameObject().SetActive(false);
  }
  if (engine::MeshRenderer* shown = Variant(value)) shown->gameObject().SetActive(true);
  SetColor(color);
}
