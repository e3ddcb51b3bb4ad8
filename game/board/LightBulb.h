#pragma once
// An instrument on the board, driven by one plug set: grey and still while the set is not
// connected; colourful, animated, lit, smoking and sounding once when it connects.
#include <vector>

#include "engine/render/MaterialRef.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"

class LightBulb : public engine::Component {
 public:
  SJ_COMPONENT(LightBulb);

  INSTRUMENT instrumentType = INSTRUMENT::FAN;
  engine::Ref<engine::Animator> anim;                    // states "Play" and "Normal"
  engine::Ref<engine::MeshRenderer> skinnedMeshRenderer; // slot 0 carries the set's colour
  std::vector<engine::Ref<engine::ParticleSystem>> lightEffect;
  engine::Ref<engine::GameObject> particleSmoke;

 private:
  int lightEffectTotal = 0;
  std::vector<engine::MaterialRef> savedMaterial;
  bool isPlay = true;

 public:
  void Init(COLOR color);
  void ChangeMaterial(bool isColorfull);
  void CreativeChangeMaterial();
  void SetAnim(bool play);
  void PlaySound(INSTRUMENT ins);

  int LightEffectTotal() const { return lightEffectTotal; }
  const std::vector<engine::MaterialRef>& SavedMaterial() const { return savedMaterial; }
  bool IsPlay() const { return isPlay; }

 private:
  // Every slot of the body in the grey material.
  std::vector<engine::MaterialRef> GreyLook() const;
  void ShowSmoke(bool shown);
};
