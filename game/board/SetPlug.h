#pragma once
// A plug set: plugs of one colour joined by a rope, with one looping beat and one instrument.
// Connected when every plug is matched; the beat fades in or out with the connection.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"

class LightBulb;
class Plug;
class Rope;

class SetPlug : public engine::Component {
 public:
  SJ_COMPONENT(SetPlug);

  // Every beat loop is two bars of four beats; the instrument keeps time by it.
  static constexpr int BEATS_PER_LOOP = 8;

 private:
  engine::Ref<engine::AudioSource> itemBeat;

 public:
  float height = 0.5f;
  std::vector<engine::Ref<Plug>> plugs;
  std::vector<int> placement{0, 0};  // 1-based start socket of each plug
  engine::Ref<Rope> rope;
  COLOR color = COLOR::NONE;

 private:
  engine::Ref<LightBulb> lightbulb;

 public:
  bool isConnected = false;

 private:
  engine::RoutineHandle BeatVolumeFunction;

 public:
  engine::AudioSource* ItemBeat() const { return itemBeat.get(); }
  void ItemBeat(engine::AudioSource* source) { itemBeat = source; }
  LightBulb* GetLightBulb() const { return lightbulb.get(); }
  void SetLightBulb(LightBulb* bulb);

  void Init(std::shared_ptr<engine::AudioClip> clip, LightBulb* p_lightbulb);
  void ConnectedChecker();
  void BeatVolume(float volume);
  engine::StagedRoutine _BeatVolume(float volume);
  void CreativeChangeBulb();
};
