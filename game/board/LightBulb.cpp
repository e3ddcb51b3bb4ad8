/*
 * Keeps two looks for an instrument, colourful and grey, and switches between them as its plug set
 * connects or comes apart. Init stores the colourful material lists; ApplyLook later picks either
 * those or grey lists of the same length, so Init has to run before ChangeMaterial. FollowBeat
 * stores the timing that SetAnim(true) uses through PlayOnBeat. SetAnim handles movement, sound
 * and burst, while ChangeMaterial handles colour, smoke and light effects, and the set calls the
 * two separately.
 */
#include "game/board/LightBulb.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Clock.h"
#include "game/board/BoardSettings.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/effects/ParticleManager.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(LightBulb, "LightBulb") {
  fields.Add("instrumentType", &LightBulb::instrumentType);
  fields.Add("anim", &LightBulb::anim);
  fields.Add("skinnedMeshRenderer", &LightBulb::skinnedMeshRenderer);
  fields.Add("lightEffect", &LightBulb::lightEffect);
  fields.Add("particleSmoke", &LightBulb::particleSmoke);
  fields.Add("bodyParts", &LightBulb::bodyParts);
  fields.Add("playBeats", &LightBulb::playBeats);
  fields.Operation("CreativeChangeMaterial", &LightBulb::CreativeChangeMaterial);
}

namespace {

bool CreativeColour() { return BoardSettings::Game().isCreativeInstrumentColor; }

}  // namespace

std::vector<engine::MaterialRef> LightBulb::GreyLook(const engine::MeshRenderer& renderer) {
  ResourceManager* resources = ResourceManager::Instance();
  const engine::MaterialRef grey = resources ? resources->grey : engine::MaterialRef{};
  // One grey entry per existing slot keeps the slot count; without a ResourceManager the entries
  // are empty refs.
  return std::vector<engine::MaterialRef>(renderer.materials().size(), grey);
}

void LightBulb::ApplyLook(bool colourful) {
  if (skinnedMeshRenderer) {
    skinnedMeshRenderer->SetMaterials(colourful ? savedMaterial : GreyLook(*skinnedMeshRenderer));
  }
  // Init fills partMaterial in step with bodyParts, an empty list standing in for a null part, so
  // index i means the same part in both. Before Init the list is empty and no part is touched.
  for (std::size_t i = 0; i < bodyParts.size() && i < partMaterial.size(); ++i) {
    engine::MeshRenderer* part = bodyParts[i].get();
    if (part) part->SetMaterials(colourful ? partMaterial[i] : GreyLook(*part));
  }
}

void LightBulb::ShowSmoke(bool shown) {
  if (particleSmoke) particleSmoke->SetActive(shown);
}

void LightBulb::Init(COLOR color) {
  // An instrument without a body is left exactly as it was authored.
  if (!skinnedMeshRenderer) return;
  // Whatever the renderers show now becomes the colourful look, so this must run before they are
  // turned grey.
  savedMaterial = skinnedMeshRenderer->materials();
  // Slot 0 is written below, so the list needs at least one entry.
  if (savedMaterial.empty()) savedMaterial.resize(1);
  engine::MaterialRef colour;
  engine::MaterialRef colourless;
  if (ResourceManager* resources = ResourceManager::Instance()) {
    colour = ResourceManager::At(resources->instrumentMaterial, static_cast<int>(color), "instrumentMaterial",
                                 gameObject().path());
    if (!resources->instrumentMaterial.empty()) colourless = resources->instrumentMaterial[0];
  }
  // A missing colour keeps the authored slots rather than empty ones.
  if (colour.table) savedMaterial[0] = colour;
  partMaterial.clear();
  for (const engine::Ref<engine::MeshRenderer>& part : bodyParts) {
    std::vector<engine::MaterialRef> materials = part ? part->materials() : std::vector<engine::MaterialRef>{};
    for (engine::MaterialRef& slot : materials) {
      // A part authored as {colourless, metal} is stored as {colour, metal}. Both refs must be
      // filled, or empty slots would match an empty colourless ref.
      if (colour.table && colourless.table && slot == colourless) slot = colour;
    }
    partMaterial.push_back(std::move(materials));
  }
  ShowSmoke(false);
  lightEffectTotal = static_cast<int>(lightEffect.size());
  ApplyLook(CreativeColour());
}

void LightBulb::FollowBeat(double loopStartRealTime, double secondsPerBeat) {
  beatStart = loopStartRealTime;
  beatSeconds = secondsPerBeat;
}

void LightBulb::PlayOnBeat() {
  const engine::AnimationClip* clip = anim->Clip("Play");
  // Without a clip, a beat count or a beat length there is nothing to keep time with, and the
  // divisions below need values above zero.
  if (!clip || !(playBeats > 0) || !(beatSeconds > 0) || !(clip->length > 0)) {
    anim->Play("Play");
    return;
  }
  // One pass over `playBeats` beats, joined where the beat's loop is now, so a swing or a
  // shake lands on the beat however late the set connects.
  const double pass = static_cast<double>(playBeats) * beatSeconds;
  // With a 3 s clip, 2 beats and 0.5 s per beat, a pass lasts 1 s and the speed is 3. Connecting
  // 2.25 s after the loop began is 0.25 s into a pass, so the clip starts at 0.75 s.
  anim->speed = static_cast<float>(clip->length / pass);
  const double since = engine::Clock::Main().realTime() - beatStart;
  const double into = since > 0 ? std::fmod(since, pass) : 0.0;
  anim->PlayFrom("Play", into * clip->length / pass);
}

void LightBulb::ChangeMaterial(bool isColorfull) {
  if (!skinnedMeshRenderer) return;
  // With the creative colour setting on, look and smoke stay as they are and only the light
  // effects follow the connection.
  if (!CreativeColour()) {
    ApplyLook(isColorfull);
    ShowSmoke(isColorfull);
  }
  // The count taken in Init is still 0 before set-up, and the current size guards against a list
  // that has since shrunk.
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
  ApplyLook(CreativeColour());
}

void LightBulb::SetAnim(bool play) {
  if (play) {
    if (anim) PlayOnBeat();
    // isPlay means the sound and burst are still due. It starts true, is used up by the first
    // SetAnim(true) and is set again by SetAnim(false), so rechecking a connected set only
    // realigns the animation.
    if (isPlay) {
      PlaySound(instrumentType);
      Burst();
      isPlay = false;
    }
  } else {
    if (anim) {
      anim->speed = 1;  // the rest pose comes at its own pace, whatever the beat was
      anim->Play("Normal");
    }
    isPlay = true;
  }
}

void LightBulb::Burst() {
  ParticleManager* particles = ParticleManager::Instance();
  if (!particles) return;
  // Above the body, where the instrument is seen waking up.
  const engine::Vec3 at = (skinnedMeshRenderer ? skinnedMeshRenderer->transform().position() : transform().position()) +
                          engine::Vec3(0, 0.3f, 0);
  particles->StartParticle(ParticleManager::CONNECT_EFFECT, at, ParticleManager::UpwardRotation(),
                           ParticleManager::CONNECT_EFFECT_TIME);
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
      // Returning here also keeps SFX::DEFAULT, which has no clip slot, from reaching PlaySFX.
      return;  // hand instruments have no sound of their own
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
}
