#include "game/board/LightBulb.h"

#include <algorithm>
#include <string>

#include "game/board/BoardSettings.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(LightBulb, "LightBulb") {
  fields.Add("instrumentType", &LightBulb::instrumentType);
  fields.Add("anim", &LightBulb::anim);
  fields.Add("skinnedMeshRenderer", &LightBulb::skinnedMeshRenderer);
  fields.Add("lightEffect", &LightBulb::lightEffect);
  fields.Add("particleSmoke", &LightBulb::particleSmoke);
  fields.Operation("CreativeChangeMaterial", &LightBulb::CreativeChangeMaterial);
}

namespace {

bool CreativeColour() { return BoardSettings::Game().isCreativeInstrumentColor; }

}  // namespace

std::vector<engine::MaterialRef> LightBulb::GreyLook() const {
  ResourceManager* resources = ResourceManager::Instance();
  const engine::MaterialRef grey = resources ? resources->grey : engine::MaterialRef{};
  const std::size_t slots = skinnedMeshRenderer ? skinnedMeshRenderer->materials().size() : 0;
  return std::vector<engine::MaterialRef>(slots, grey);
}

void LightBulb::ShowSmoke(bool shown) {
  if (particleSmoke) particleSmoke->SetActive(shown);
}

void LightBulb::Init(COLOR color) {
  // An instrument without a body is left exactly as it was authored.
  if (!skinnedMeshRenderer) return;
  savedMaterial = skinnedMeshRenderer->materials();
  if (savedMaterial.empty()) savedMaterial.resize(1);
  if (ResourceManager* resources = ResourceManager::Instance()) {
    engine::MaterialRef colour = ResourceManager::At(resources->instrumentMaterial, static_cast<int>(color),
                                                     "instrumentMaterial", gameObject().path());
    // A missing colour keeps the authored first slot rather than an empty one.
    if (colour.table) savedMaterial[0] = std::move(colour);
  }
  skinnedMeshRenderer->SetMaterials(savedMaterial);
  ShowSmoke(false);
  lightEffectTotal = static_cast<int>(lightEffect.size());
  if (CreativeColour()) {
    skinnedMeshRenderer->SetMaterials(savedMaterial);
    return;
  }
  skinnedMeshRenderer->SetMaterials(GreyLook());
}

void LightBulb::ChangeMaterial(bool isColorfull) {
  if (!skinnedMeshRenderer) return;
  if (!CreativeColour()) {
    skinnedMeshRenderer->SetMaterials(isColorfull ? savedMaterial : GreyLook());
    ShowSmoke(isColorfull);
  }
  const int effects = std::min(lightEffectTotal, static_cast<int>(lightEffect.size()));
  for (int i = 0; i < effects; ++i) {
    engine::ParticleSystem* effect = lightEffect[i].get();
    if (!effect) continue;
    if (!isColorfull) {
      effect->Stop();
    } else if (!effect->isEmitting()) {
      effect->Play();  // once: a recheck of a connected set must not fire a new burst
    }
  }
}

void LightBulb::CreativeChangeMaterial() {
  if (!skinnedMeshRenderer) return;
  skinnedMeshRenderer->SetMaterials(CreativeColour() ? savedMaterial : GreyLook());
}

void LightBulb::SetAnim(bool play) {
  if (play) {
    if (anim) anim->Play("Play");
    if (isPlay) {
      PlaySound(instrumentType);
      isPlay = false;
    }
  } else {
    if (anim) anim->Play("Normal");
    isPlay = true;
  }
}

void LightBulb::PlaySound(INSTRUMENT ins) {
  MDL::Log(std::string(engine::EnumName(ins)));
  SFX sound = SFX::DEFAULT;
  switch (ins) {
    case INSTRUMENT::FAN:
      sound = SFX::FAN;
      break;
    case INSTRUMENT::LAMP:
      sound = SFX::BULB;
      break;
    case INSTRUMENT::WASHING:
      sound = SFX::WASH_MACHINE;
      break;
    case INSTRUMENT::TOASTER:
      sound = SFX::TOASTER;
      break;
    case INSTRUMENT::BLENDER:
      sound = SFX::BLENDER;
      break;
    default:
      return;  // hand instruments have no sound of their own
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
}
