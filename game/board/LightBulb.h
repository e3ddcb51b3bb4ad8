#pragma once
// An instrument on the board, driven by one plug set: grey and still while the set is not
// connected; colourful, animated, lit, smoking and sounding once when it connects.
//
// The look covers the whole instrument: the body (`skinnedMeshRenderer`, slot 0 in the set's
// colour) and every renderer in `bodyParts`. In the grey look all of them are grey; in the
// colourful look each part shows its own materials, and any slot authored as the colour-less
// instrument material (the instrument table's NONE entry) takes the set's colour, so a template
// says where the colour goes. The "Play" state keeps time with the set's beat: one pass spans
// `playBeats` beats and starts in step with the beat's loop.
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
  std::vector<engine::Ref<engine::MeshRenderer>> bodyParts;  // the rest of the body, in the same look
  float playBeats = 0;  // beats one pass of "Play" spans; 0 plays it at its authored speed

 private:
  int lightEffectTotal = 0;
  std::vector<engine::MaterialRef> savedMaterial;
  bool isPlay = true;
  std::vector<std::vector<engine::MaterialRef>> partMaterial;  // each body part's colourful list
  double beatStart = 0;  // real time at which the beat's loop began
  double beatSeconds = 0;

 public:
  void Init(COLOR color);
  void ChangeMaterial(bool isColorfull);
  void CreativeChangeMaterial();
  void SetAnim(bool play);
  void PlaySound(INSTRUMENT ins);
  // The set's beat, which the "Play" state keeps time with: the real time its loop began and
  // the length of one of its beats.
  void FollowBeat(double loopStartRealTime, double secondsPerBeat);

  int LightEffectTotal() const { return lightEffectTotal; }
  const std::vector<engine::MaterialRef>& SavedMaterial() const { return savedMaterial; }
  bool IsPlay() const { return isPlay; }

 private:
  // Every slot of `renderer` in the grey material.
  static std::vector<engine::MaterialRef> GreyLook(const engine::MeshRenderer& renderer);
  // The body and its parts all colourful or all grey; the smoke is not touched.
  void ApplyLook(bool colourful);
  void ShowSmoke(bool shown);
  void PlayOnBeat();
  // The burst of a set that has just connected (once per connection, with its sound).
  void Burst();
};
