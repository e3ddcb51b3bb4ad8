#include "game/board/SetPlug.h"

#include "engine/base/Clock.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "game/board/BoardSettings.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Plug.h"
#include "game/board/ResourceManager.h"
#include "game/board/Rope.h"
#include "game/core/GameManager.h"

SJ_REGISTER_COMPONENT(SetPlug, "SetPlug") {
  fields.Add("height", &SetPlug::height);
  fields.Add("plugs", &SetPlug::plugs);
  fields.Add("placement", &SetPlug::placement);
  fields.Add("rope", &SetPlug::rope);
  fields.Add("color", &SetPlug::color);
  fields.Add("isConnected", &SetPlug::isConnected);
  fields.Operation("ConnectedChecker", &SetPlug::ConnectedChecker);
  fields.Operation("BeatVolume", &SetPlug::BeatVolume);
  fields.Operation("CreativeChangeBulb", &SetPlug::CreativeChangeBulb);
}

namespace {

// The board this set belongs to: the controller on the set's parent.
LevelController* BoardOf(const engine::GameObject& set) {
  engine::Transform* parent = set.transform().parent();
  return parent ? parent->gameObject().GetComponent<LevelController>() : nullptr;
}

}  // namespace

void SetPlug::SetLightBulb(LightBulb* bulb) { lightbulb = bulb; }

void SetPlug::Init(std::shared_ptr<engine::AudioClip> clip, LightBulb* p_lightbulb) {
  plugs.clear();
  for (Plug* each : gameObject().GetComponentsInChildren<Plug>()) plugs.emplace_back(each);
  rope = gameObject().GetComponentInChildren<Rope>();

  // Wire skin 0 for now; the board applies the player's wire skin a few steps later.
  if (rope) {
    if (ResourceManager* resources = ResourceManager::Instance()) {
      const bool shadow = BoardSettings::Game().isShadow;
      engine::MaterialRef material = ResourceManager::At(
          shadow ? resources->ropeMaterial : resources->ropeNoShadowMaterial, static_cast<int>(color),
          shadow ? "ropeMaterial" : "ropeNoShadowMaterial", gameObject().path());
      if (material.table) rope->ChangeMaterial(std::move(material));
    }
  }

  lightbulb = p_lightbulb;
  if (lightbulb) lightbulb->Init(color);

  // The beat plays from set-up on, silent until the set connects; fades only move its volume,
  // so connecting never restarts it. Every set of a board shares one loop grid.
  if (!itemBeat) {
    itemBeat = gameObject().AddComponent<engine::AudioSource>();
    itemBeat->clip = std::move(clip);
  }
  itemBeat->SetVolume(0);
  itemBeat->loop = true;
  const LevelController* board = BoardOf(gameObject());
  itemBeat->loopGroup = board ? board->BeatLoopGroup() : LevelController::NewBeatLoopGroup();
  // A set without a clip keeps a silent source: it still connects, with nothing to hear.
  if (itemBeat->clip) itemBeat->Play();
  if (lightbulb) {
    const double loopSeconds = itemBeat->clip ? itemBeat->clip->lengthSeconds() : 0.0;
    const double gridStart = board ? board->BeatGridStart() : engine::Clock::Main().realTime();
    lightbulb->FollowBeat(gridStart, loopSeconds / BEATS_PER_LOOP);
  }
}

void SetPlug::ConnectedChecker() {
  for (const engine::Ref<Plug>& each : plugs) {
    if (each && !each->IsMatch()) {
      isConnected = false;
      if (lightbulb) lightbulb->SetAnim(false);
      return;
    }
  }
  if (lightbulb) lightbulb->SetAnim(true);
  isConnected = true;
}

void SetPlug::BeatVolume(float volume) {
  // One fade per set: the newest request takes over from wherever the volume is now.
  if (BeatVolumeFunction) StopRoutine(BeatVolumeFunction);
  BeatVolumeFunction = StartRoutine(_BeatVolume(volume));
}

engine::StagedRoutine SetPlug::_BeatVolume(float volume) {
  if (volume == 1.0f) {
    if (lightbulb) lightbulb->ChangeMaterial(true);
    while (itemBeat && itemBeat->volume() < 1.0f) {
      itemBeat->SetVolume(itemBeat->volume() + 0.25f);
      co_await engine::WaitForRealSeconds{0.5};
    }
  } else {
    if (lightbulb) lightbulb->ChangeMaterial(false);
    while (itemBeat && itemBeat->volume() > 0.0f) {
      itemBeat->SetVolume(itemBeat->volume() - 0.2f);
      co_await engine::WaitForRealSeconds{0.04};
    }
  }
}

void SetPlug::CreativeChangeBulb() {
  if (lightbulb) lightbulb->CreativeChangeMaterial();
}
