/*
 * Sets up one board and answers questions about its state. Setup collects the pad, plugs, sockets,
 * sets and lightbulbs from the child objects, swaps instruments, then starts the sets before
 * applying sound and skins; it runs at once or spread over physics steps. The collected lists are
 * then shared: plugs look up sockets by number, the win and gliding checks walk the plugs, and a
 * retry frees the sockets and sends the plugs home.
 */
#include "game/board/LevelController.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardSettings.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/InstrumentPad.h"
#include "game/board/LightBulb.h"
#include "game/board/Pad.h"
#include "game/board/Plug.h"
#include "game/board/ResourceManager.h"
#include "game/board/Rope.h"
#include "game/board/SetPlug.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/effects/Haptics.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(LevelController, "LevelController") {
  fields.Add("difficulty", &LevelController::difficulty);
  fields.Add("limitMove", &LevelController::limitMove);
  fields.Add("songs", &LevelController::songs);
  fields.Add("pad", &LevelController::pad);
  fields.Add("plugs", &LevelController::plugs);
  fields.Add("holders", &LevelController::holders);
  fields.Add("setPlugs", &LevelController::setPlugs);
  fields.Add("lightbulbs", &LevelController::lightbulbs);
  fields.Add("instrumentPad", &LevelController::instrumentPad);
  fields.Operation("Init", &LevelController::Init);
  fields.Operation("SoundChecker", &LevelController::SoundChecker);
  fields.Operation("SoundOff", &LevelController::SoundOff);
  fields.Operation("ResetAll", &LevelController::ResetAll);
  fields.Operation("ChangeSkinPlug", &LevelController::ChangeSkinPlug);
  fields.Operation("ChangeSkinRope", &LevelController::ChangeSkinRope);
  fields.Operation("ChangePad", &LevelController::ChangePad);
}

namespace {

constexpr std::string_view INSTRUMENT_PATH = "Prefabs/Instruments/";

// The engine's order is kept and carries meaning: a socket's number is its index in holders plus
// one, and songs, lightbulbs and sets are paired by index.
template <class T>
std::vector<engine::Ref<T>> Gather(const engine::GameObject& root) {
  std::vector<engine::Ref<T>> found;
  for (T* each : root.GetComponentsInChildren<T>()) found.emplace_back(each);
  return found;
}

}  // namespace

// One counter serves all boards. After the largest int it restarts at 1, because 0 marks a board
// that has no group yet.
int LevelController::NewBeatLoopGroup() {
  static int last = 0;
  last = last == std::numeric_limits<int>::max() ? 1 : last + 1;
  return last;
}

// The first call draws the group and stamps the grid start together; later calls return the same
// number and leave the time alone.
int LevelController::BeatLoopGroup() const {
  if (beatLoopGroup == 0) {
    beatLoopGroup = NewBeatLoopGroup();
    beatGridStart = engine::Clock::Main().realTime();
  }
  return beatLoopGroup;
}

double LevelController::BeatGridStart() const {
  // Called for its side effect: the start time is stamped only when the group is drawn.
  BeatLoopGroup();
  return beatGridStart;
}

// Numbers start at 1: with 12 sockets, 12 reads holders[11], while 0 and 13 warn and give null. An
// empty slot does the same, so callers must test the result.
Holder* LevelController::Socket(int k) const {
  if (k >= 1 && k <= static_cast<int>(holders.size()) && holders[k - 1]) return holders[k - 1].get();
  MDL::LogWarning(gameObject().path() + ": no socket " + std::to_string(k) + " (" + std::to_string(holders.size()) +
                  " sockets)");
  return nullptr;
}

void LevelController::GatherPad() { pad = gameObject().GetComponentInChildren<Pad>(); }
void LevelController::GatherPlugs() { plugs = Gather<Plug>(gameObject()); }
void LevelController::GatherHolders() { holders = Gather<Holder>(gameObject()); }
void LevelController::GatherSetPlugs() { setPlugs = Gather<SetPlug>(gameObject()); }
void LevelController::GatherLightbulbs() { lightbulbs = Gather<LightBulb>(gameObject()); }

// The lightbulbs must be gathered first, since the swap walks that list and writes the new ones
// into it.
void LevelController::ReplaceInstruments() {
  ChangeInstrument();
  instrumentPad = gameObject().GetComponentInChildren<InstrumentPad>();
}

// A short list does not stop the set: with 3 sets and 2 songs, set 2 starts with a null clip and a
// warning. Lightbulbs are treated the same way.
void LevelController::StartSet(std::size_t i) {
  SetPlug* set = setPlugs[i].get();
  if (!set) return;
  std::shared_ptr<engine::AudioClip> clip;
  if (i < songs.size()) {
    clip = songs[i];
  } else {
    MDL::LogWarning(gameObject().path() + ": no song " + std::to_string(i) + " for set " + set->gameObject().name() +
                    " (" + std::to_string(songs.size()) + " songs)");
  }
  LightBulb* bulb = nullptr;
  if (i < lightbulbs.size()) {
    bulb = lightbulbs[i].get();
  } else {
    MDL::LogWarning(gameObject().path() + ": no lightbulb " + std::to_string(i) + " for set " +
                    set->gameObject().name() + " (" + std::to_string(lightbulbs.size()) + " lightbulbs)");
  }
  set->Init(std::move(clip), bulb);
}

// Plug j is given placement[j]; beyond the end of that list it is started with 0 after a warning.
void LevelController::StartPlug(const SetPlug& set, std::size_t j) {
  Plug* plug = set.plugs[j].get();
  if (!plug) return;
  int placement = 0;
  if (j < set.placement.size()) {
    placement = set.placement[j];
  } else {
    MDL::LogWarning(gameObject().path() + ": set " + set.gameObject().name() + " has no placement " +
                    std::to_string(j) + " (" + std::to_string(set.placement.size()) + " placements)");
  }
  plug->Init(set.color, placement);
  plug->transform().SetLocalScale(engine::Vec3(0.5f, set.height, 0.5f));
}

// Does the work of Init in the same order, so a change to the order belongs in both. The board is
// only partly filled until the routine ends. A set with 2 plugs waits 4 physics steps: one after
// the set, one after each plug, one to close.
engine::StagedRoutine LevelController::_Init() {
  GatherPad();
  co_await engine::WaitForPhysicsStep{};
  GatherPlugs();
  co_await engine::WaitForPhysicsStep{};
  GatherHolders();
  co_await engine::WaitForPhysicsStep{};
  GatherSetPlugs();
  co_await engine::WaitForPhysicsStep{};
  GatherLightbulbs();
  co_await engine::WaitForPhysicsStep{};
  co_await engine::WaitForPhysicsStep{};  // a step of its own, before the instruments change
  ReplaceInstruments();
  co_await engine::WaitForPhysicsStep{};
  for (std::size_t i = 0; i < setPlugs.size(); ++i) {
    StartSet(i);
    co_await engine::WaitForPhysicsStep{};
    // The slot is read anew after the wait, not carried across it; an empty one counts as a set
    // with 0 plugs.
    const engine::Ref<SetPlug> set = setPlugs[i];
    const std::size_t count = set ? set->plugs.size() : 0;
    for (std::size_t j = 0; j < count; ++j) {
      if (set) StartPlug(*set, j);
      co_await engine::WaitForPhysicsStep{};
    }
    co_await engine::WaitForPhysicsStep{};
  }
  // The skins are read as each step comes: the player may pick one while the board sets up.
  SetSound();
  co_await engine::WaitForPhysicsStep{};
  ChangeSkinPlug(BoardSettings::Game().skinUsed[0]);
  co_await engine::WaitForPhysicsStep{};
  ChangeSkinRope(BoardSettings::Game().skinUsed[1]);
  co_await engine::WaitForPhysicsStep{};
  ChangePad(BoardSettings::Game().skinUsed[2]);
  co_await engine::WaitForPhysicsStep{};
  SoundChecker();
  co_await engine::WaitForPhysicsStep{};
}

void LevelController::Init() {
  GatherPad();
  GatherPlugs();
  GatherHolders();
  GatherSetPlugs();
  GatherLightbulbs();
  // Must come before StartSet, which hands each set its lightbulb: a set started earlier would
  // hold one that the swap may destroy.
  ReplaceInstruments();
  for (std::size_t i = 0; i < setPlugs.size(); ++i) {
    StartSet(i);
    const SetPlug* set = setPlugs[i].get();
    if (!set) continue;
    for (std::size_t j = 0; j < set->plugs.size(); ++j) StartPlug(*set, j);
  }
  const GameManager& game = BoardSettings::Game();
  SetSound();
  ChangeSkinPlug(game.skinUsed[0]);
  ChangeSkinRope(game.skinUsed[1]);
  ChangePad(game.skinUsed[2]);
  SoundChecker();
}

// In editor mode the type comes from instrumentType at the lightbulb's index. Otherwise a
// lightbulb at or below UnlockableInstrument() stays and a higher one gets the locked template: at
// 3, type 3 stays and type 4 is swapped.
void LevelController::ChangeInstrument() {
  const GameManager& game = BoardSettings::Game();
  for (std::size_t k = 0; k < lightbulbs.size(); ++k) {
    LightBulb* bulb = lightbulbs[k].get();
    if (!bulb) continue;
    std::string path;
    if (game.isEditor) {
      if (k >= game.instrumentType.size()) {
        MDL::LogWarning(gameObject().path() + ": no instrumentType " + std::to_string(k) + " for lightbulb " +
                        bulb->gameObject().name() + " (" + std::to_string(game.instrumentType.size()) + " entries)");
        continue;
      }
      path = EditorInstrumentPath(game.instrumentType[k]);
    } else if (game.UnlockableInstrument() >= static_cast<int>(bulb->instrumentType)) {
      continue;
    } else {
      path = LockedInstrumentPath();
    }
    // A missing template leaves the authored instrument in place.
    std::shared_ptr<engine::Template> made = engine::AssetStore::Main().Load<engine::Template>(path);
    if (!made || !made->root()) {
      MDL::LogWarning(gameObject().path() + ": no instrument template " + path + "; " + bulb->gameObject().name() +
                      " stays");
      continue;
    }
    const engine::Vec3 local = bulb->transform().localPosition();
    engine::Destroy(&bulb->gameObject());
    engine::GameObject* copy = engine::Instantiate(*made, nullptr, scene());
    if (!copy) {
      // The old instrument is already given up here. The slot is emptied, not erased, so later
      // lightbulbs keep their index and still meet their own sets.
      lightbulbs[k] = nullptr;
      continue;
    }
    copy->transform().SetParent(&transform(), true);
    lightbulbs[k] = copy->GetComponent<LightBulb>();
    if (!lightbulbs[k])
      MDL::LogWarning(path + " has no LightBulb on its root; lightbulb " + std::to_string(k) + " is none");
    copy->transform().SetLocalPosition(local);
  }
}

void LevelController::SetSound() {
  const bool music = BoardSettings::Game().BGM();
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (set && set->ItemBeat()) set->ItemBeat()->SetMute(!music);
  }
}

// With music off this does nothing; otherwise a call with false would unmute beats that SetSound
// had muted.
void LevelController::SetSoundAds(bool isActive) {
  if (!BoardSettings::Game().BGM()) return;
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (set && set->ItemBeat()) set->ItemBeat()->SetMute(isActive);
  }
}

// Each connected set triggers its own pulse, so three connected sets pulse three times in one
// call.
void LevelController::SoundChecker() {
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (!set) continue;
    if (set->isConnected) {
      Haptics::Pulse(HAPTICS::LIGHT);
      set->BeatVolume(1);
    } else {
      set->BeatVolume(0);
    }
  }
}

void LevelController::SoundOff() {
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (set) set->BeatVolume(0);
  }
}

// Empty slots are ignored, so a board without plugs counts as solved. Picking a plug up withdraws
// its match, so the answer can turn false again.
bool LevelController::WinChecker() const {
  for (const engine::Ref<Plug>& plug : plugs) {
    if (plug && !plug->IsMatch()) return false;
  }
  return true;
}

int LevelController::LimitMoveLeft() const { return limitMove - BoardSettings::Game().TotalMoves(); }

// Past the limit counts as spent too, so a count that ever overshot could not play on.
bool LevelController::LoseChecker() const { return LimitMoveLeft() <= 0 && BoardSettings::Game().isLimitMove; }

// A plug counts from release to arrival; the lowering that follows does not, since Controller
// clears the flag before it starts.
bool LevelController::AnyPlugGliding() const {
  for (const engine::Ref<Plug>& plug : plugs) {
    if (plug && plug->controller && plug->controller->IsGliding()) return true;
  }
  return false;
}

// Draws anew on each call, so a caller that needs the same amount twice must keep the first
// result.
int LevelController::MoneyCounter() const {
  switch (difficulty) {
    case DIFFICULTY::EASY:
      return engine::Random::Range(150, 500);
    case DIFFICULTY::NORMAL:
      return engine::Random::Range(450, 700);
    case DIFFICULTY::HARD:
      return engine::Random::Range(600, 900);
  }
  return 0;
}

// Sockets are freed first because each plug then marks its start socket occupied. The other order
// would leave those sockets free under their plugs, open to a second plug. The move count is not
// touched here.
void LevelController::ResetAll() {
  celebrated = false;
  for (const engine::Ref<Holder>& socket : holders) {
    if (socket) socket->isAvailable = true;
  }
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (!set) continue;
    for (const engine::Ref<Plug>& plug : set->plugs) {
      if (plug && plug->controller) plug->controller->ResetPositionAnimated();
    }
  }
}

void LevelController::ChangeSkinPlug(int value) {
  for (const engine::Ref<Plug>& plug : plugs) {
    if (plug) plug->ChangeSkin(value);
  }
}

void LevelController::ChangeSkinRope(int value) {
  ResourceManager* resources = ResourceManager::Instance();
  if (!resources) return;
  const bool shadow = BoardSettings::Game().isShadow;
  const std::vector<engine::MaterialRef>& table = shadow ? resources->ropeMaterial : resources->ropeNoShadowMaterial;
  for (const engine::Ref<SetPlug>& set : setPlugs) {
    if (!set || !set->rope) continue;
    // The table runs skin by skin, TOTAL_COLOR entries each: if that were 10, skin 2 with colour 3
    // would read entry 23.
    const int index = value * Const::TOTAL_COLOR + static_cast<int>(set->color);
    engine::MaterialRef material =
        ResourceManager::At(table, index, shadow ? "ropeMaterial" : "ropeNoShadowMaterial", set->gameObject().path());
    if (material.table) set->rope->ChangeMaterial(std::move(material));
  }
}

// Creative board mode hides the instrument pad and leaves its material alone; the board's own pad
// takes the skin either way.
void LevelController::ChangePad(int value) {
  if (instrumentPad) {
    if (BoardSettings::Game().isCreativeBoard) {
      instrumentPad->gameObject().SetActive(false);
    } else {
      instrumentPad->gameObject().SetActive(true);
      ResourceManager* resources = ResourceManager::Instance();
      if (resources && instrumentPad->instrumentPadMeshRenderer) {
        engine::MaterialRef material =
            ResourceManager::At(resources->instrumentPadMaterial, value, "instrumentPadMaterial", gameObject().path());
        if (material.table) instrumentPad->instrumentPadMeshRenderer->SetMaterial(0, std::move(material));
      }
    }
  }
  if (pad) pad->ChangeSkin(value);
}

std::string LevelController::LockedInstrumentPath() { return std::string(INSTRUMENT_PATH) + "Fan"; }

std::string LevelController::EditorInstrumentPath(INSTRUMENT type) {
  return std::string(INSTRUMENT_PATH) + CamelCase(std::string(engine::EnumName(type)));
}

// Underscores go first, so they mark no word break: AB_CD becomes the single run ABCD and ends as
// abcd. A name with nothing left gives "null", so the result is never empty.
std::string LevelController::CamelCase(std::string s) {
  std::erase(s, '_');
  if (s.empty()) return "null";
  // A run of capitals keeps its first letter and, when more capitals or the end follow, its
  // last: WASHING -> Washing, ABCDef -> AbcDef. (A loop rather than a regular expression: the
  // regex engine was 65 KB of the game's code for this one use.)
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t end = i;
    while (end < s.size() && capital(s[end])) ++end;
    const std::size_t run = end - i;
    // A run is lowered after its first letter, up to its last capital when a small letter
    // follows (that capital starts the next word), to its end when the name ends with it.
    if (run >= 2) {
      // For ABCDef the run is 4 long and lowered is 3: A is copied, BC becomes bc, and the append
      // adds D. For WASHING lowered equals end and the append adds nothing.
      const std::size_t lowered = end == s.size() ? end : end - 1;
      out += s[i];
      for (std::size_t k = i + 1; k < lowered; ++k) out += static_cast<char>(s[k] - 'A' + 'a');
      out.append(s, lowered, end - lowered);
      i = end;
    } else {
      // A small letter leaves end at i, so without the max the loop would never advance past it.
      const std::size_t next = std::max(end, i + 1);
      out.append(s, i, next - i);
      i = next;
    }
  }
  // Turns the loop's AbcDef into abcDef. The cast matters because tolower is undefined for
  // negative char values.
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// Differs from CamelCase in the first letter only: ABCDef gives AbcDef. Indexing [0] relies on
// CamelCase returning at least one character.
std::string LevelController::PascalCase(std::string s) {
  std::string camel = CamelCase(std::move(s));
  camel[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(camel[0])));
  return camel;
}
