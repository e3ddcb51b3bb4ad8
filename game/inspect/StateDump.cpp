/*
 * Collects the state of the running game into one JSON document and writes it to a file. The scene
 * is searched for the managers, the board is reached through the game manager, and each part has a
 * function that reads it and returns its own JSON object. A part that is absent becomes null, so
 * the top-level keys stay the same. The helpers keep the text stable: floats in their shortest
 * form, enums by name, repeated object paths numbered. The file is built under a temporary name
 * and renamed at the end.
 */
#include "game/inspect/StateDump.h"

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/app/Application.h"
#include "engine/asset/JsonText.h"
#include "engine/base/FloatChars.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameManager.h"
#include "game/core/SkinArrays.h"
#include "game/core/UserData.h"
#include "game/effects/AudioManager.h"
#include "game/ui/UIManager.h"

namespace {

using nlohmann::json;

// A float in its shortest text that reads back as the same float: 0.25, not 0.25 plus noise.
json Number(float value) {
  // Widening a float to double shows digits the float never had: 0.1f would be written as
  // 0.10000000149011612. Going through the float's own shortest text, "0.1", gives the double that
  // prints as 0.1.
  char text[32];
  const auto written = engine::ToChars(text, text + sizeof text, value);
  double shortest = value;
  engine::FromChars(text, written.ptr, shortest);
  return shortest;
}

template <engine::NamedEnum E>
json Name(E value) {
  // A value without a name is written as its number, so it still shows in the dump instead of as
  // an empty string.
  const std::string_view name = engine::EnumName(value);
  if (name.empty()) return static_cast<std::int64_t>(value);
  return std::string(name);
}

// Object paths as keys; a path met again gets "#2", "#3", ... in the order met.
class PathKeys {
 public:
  // The suffix depends on the order of the calls, so objects must be passed in a fixed order for
  // two dumps to match. The first keeps the bare path, the third gets "#3".
  std::string KeyFor(const engine::GameObject& object) {
    std::string path = object.path();
    // A path not met before starts at 0 in the map, so its first count is 1.
    const int seen = ++seen_[path];
    return seen == 1 ? path : path + "#" + std::to_string(seen);
  }

 private:
  std::map<std::string, int> seen_;
};

// Every enabled component of type T on an active object, depth-first over the scene roots.
template <class T>
std::vector<const T*> Shown(const engine::Scene& scene) {
  // The pointers are borrowed from the scene and are meant for use at once, before anything in it
  // is destroyed.
  std::vector<const T*> shown;
  for (const T* component : scene.FindObjectsOfType<T>()) {
    if (component->isActiveAndEnabled()) shown.push_back(component);
  }
  return shown;
}

// A screen's template name: its instance is named "<template>(Clone)".
std::string ScreenName(const engine::GameObject& screen) {
  static constexpr std::string_view suffix = "(Clone)";
  const std::string& name = screen.name();
  // "Menu(Clone)" has 11 characters and the suffix 7, so the first 4, "Menu", remain. A name that
  // is only the suffix is kept, as cutting it would leave nothing.
  if (name.size() > suffix.size() && name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  return name;
}

json DumpUi(const UIManager& ui, const engine::Scene& scene) {
  // The UI manager's screens bottom to top, as start-up stacks them under the canvas.
  const engine::Ref<engine::GameObject> UIManager::*screens[] = {
      &UIManager::mainMenu, &UIManager::loadingScreen, &UIManager::gameplayMove, &UIManager::gameplayTime,
      &UIManager::gameplay, &UIManager::tutorial,      &UIManager::shop,         &UIManager::settings,
      &UIManager::result,   &UIManager::resultTime,    &UIManager::lose,         &UIManager::getInstrument,
      &UIManager::leaveConfirm, &UIManager::transition, &UIManager::raycast};
  json shown = json::array();
  // The table gives the order of the output, not the order in which screens were opened. An unset
  // reference and a screen hidden by an inactive parent are both left out.
  for (auto field : screens) {
    const engine::GameObject* screen = (ui.*field).get();
    if (screen && screen->activeInHierarchy()) shown.push_back(ScreenName(*screen));
  }
  json labels = json::object();
  PathKeys labelKeys;
  for (const engine::Text* label : Shown<engine::Text>(scene)) labels[labelKeys.KeyFor(label->gameObject())] = label->text();
  json buttons = json::object();
  // Buttons count their paths separately from labels, so an object carrying both a label and a
  // button does not get "#2" for its button.
  PathKeys buttonKeys;
  for (const engine::Button* button : Shown<engine::Button>(scene)) {
    buttons[buttonKeys.KeyFor(button->gameObject())] = button->interactable;
  }
  return {{"currState", Name(ui.currState)},
          {"screens", std::move(shown)},
          {"labels", std::move(labels)},
          {"buttons", std::move(buttons)},
          {"inputBlocker", ui.RaycastShown()}};
}

// The time trial is tested first and so wins if both flags are set; with neither set the mode is
// the campaign.
const char* ModeName(const GameManager& game) {
  if (game.isTimeTrial) return "timetrial";
  if (game.isLimitMove) return "limited";
  return "campaign";
}

json DumpGameManager(const GameManager& game) {
  // Stays null when the field registry has no type for the manager. For a registered type, at()
  // throws if the written object has no "fields" entry.
  json fields = nullptr;
  if (const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(game)) {
    fields = type->Write(game, engine::FieldWriter()).at("fields");
  }
  // These come from the accessors, next to the raw fields above. Scripts and tools find them by
  // key, so the spelling of a key is part of the format. The float values go through Number.
  const json properties = {
      {"Level", game.Level()},
      {"LatestLevel", game.LatestLevel()},
      {"Money", game.Money()},
      {"TempMoney", game.TempMoney()},
      {"Vibrate", game.Vibrate()},
      {"Sound", game.Sound()},
      {"BGM", game.BGM()},
      {"Tutorial", game.Tutorial()},
      {"UnlockableInstrument", game.UnlockableInstrument()},
      {"TotalMoves", game.TotalMoves()},
      {"BestTime", Number(game.BestTime())},
      {"BestBoard", Number(game.BestBoard())},
      {"IsGameplay", game.IsGameplay()},
      {"TotalTimePlay", Number(game.TotalTimePlay())},
      {"TimeplayIntersitial", Number(game.TimeplayIntersitial())},
      {"TempColor", game.TempColor()},
      {"CounterColor", game.CounterColor()},
  };
  return {{"fields", std::move(fields)}, {"properties", properties}, {"mode", ModeName(game)}};
}

json DumpBoard(const LevelController& board, const GameManager& game) {
  // Lets the sets name their plugs by index instead of by address. It is filled by the plug loop,
  // which therefore has to run before the set loop.
  std::unordered_map<const Plug*, std::size_t> plugIndex;
  json plugs = json::array();
  for (std::size_t i = 0; i < board.plugs.size(); ++i) {
    const Plug* plug = board.plugs[i].get();
    if (!plug) {
      // An empty slot is written as null, not skipped, so positions hold: with slot 1 empty, the
      // third plug is still found at /board/plugs/2.
      plugs.push_back(nullptr);
      continue;
    }
    plugIndex[plug] = i;
    // A plug without a controller is still listed, with null for both its socket and its start
    // socket.
    const Controller* handler = plug->controller.get();
    plugs.push_back({{"index", i},
                     {"color", Name(plug->color)},
                     {"socket", handler ? json(handler->placementID) : json(nullptr)},
                     {"startSocket", handler ? json(handler->startPlacement) : json(nullptr)},
                     {"isMatch", plug->IsMatch()}});
  }
  json sets = json::array();
  for (std::size_t i = 0; i < board.setPlugs.size(); ++i) {
    const SetPlug* set = board.setPlugs[i].get();
    if (!set) {
      sets.push_back(nullptr);
      continue;
    }
    json members = json::array();
    for (const auto& plug : set->plugs) {
      const auto found = plugIndex.find(plug.get());
      // Null stands for an empty member and for a plug that is not in the board's own list, since
      // neither was put into the index.
      members.push_back(found != plugIndex.end() ? json(found->second) : json(nullptr));
    }
    const engine::AudioSource* beat = set->ItemBeat();
    sets.push_back({{"index", i},
                    {"color", Name(set->color)},
                    {"isConnected", set->isConnected},
                    {"beatVolume", beat ? Number(beat->volume()) : json(nullptr)},
                    {"plugs", std::move(members)}});
  }
  json sockets = json::array();
  for (std::size_t i = 0; i < board.holders.size(); ++i) {
    const Holder* socket = board.holders[i].get();
    if (!socket) {
      sockets.push_back(nullptr);
      continue;
    }
    // Numbers start at 1 while the array starts at 0, so socket 4 is found at /board/sockets/3.
    sockets.push_back({{"number", i + 1}, {"color", Name(socket->needColor)}, {"occupied", !socket->isAvailable}});
  }
  // movesLeft is null outside the limited mode, so it cannot be mistaken for a real count of 0.
  return {{"difficulty", Name(board.difficulty)},
          {"limitMove", board.limitMove},
          {"movesMade", game.TotalMoves()},
          {"movesLeft", game.isLimitMove ? json(board.LimitMoveLeft()) : json(nullptr)},
          {"solved", board.WinChecker()},
          {"plugs", std::move(plugs)},
          {"sets", std::move(sets)},
          {"sockets", std::move(sockets)}};
}

// The player's entries as the store answers for them, through the game's own keys and readers;
// nothing else of the store is written out.
json DumpStore(const engine::SettingsStore& store) {
  // Stays null when no record is stored, which keeps a new player apart from a record that is
  // there but cannot be read.
  json record = nullptr;
  if (store.HasKey(UserData::KEY)) {
    // Read as the game reads the record, so a text it would refuse (nested too deep to walk,
    // not JSON) is shown as text.
    const std::string text = store.GetString(UserData::KEY);
    std::optional<json> parsed = engine::ReadJson(text);
    record = parsed ? std::move(*parsed) : json(text);
  }
  // A separate object is filled from the store, so the dump shows what is stored, even where the
  // running game holds something else in memory.
  SkinArrays skins;
  skins.LoadSkinBought(store);
  skins.LoadSkinUsed(store);
  skins.LoadTotalSkin(store);
  return {{"record", std::move(record)},
          {"skinBought", skins.skinBought},
          {"skinUsed", skins.skinUsed},
          {"totalSkin", skins.totalSkin}};
}

json DumpCounters(const AudioManager* audio, engine::Application& app) {
  json sfx = json::object();
  // Relies on the SFX values running from 0 without gaps, one for each clip name. Without an audio
  // manager every effect is still listed, with a count of 0.
  for (int value = 0; value < static_cast<int>(AudioManager::ClipNames().size()); ++value) {
    const auto effect = static_cast<SFX>(value);
    sfx[std::string(engine::EnumName(effect))] = audio ? audio->PlayedCount(effect) : 0;
  }
  return {{"sfx", std::move(sfx)},
          {"sfxTotal", audio ? audio->PlayedTotal() : 0},
          {"hapticPulses", app.services().haptics().pulseCount()}};
}

}  // namespace

json DumpGameState(engine::Application& app) {
  // Looked up, never made: Instance() would create a missing manager, and a dump changes nothing.
  const engine::Scene& scene = app.scene();
  const UIManager* ui = scene.FindObjectOfType<UIManager>();
  const GameManager* game = scene.FindObjectOfType<GameManager>();
  // The board is asked for only through the game manager, so a board implies a manager and *game
  // below is valid wherever board is set.
  const LevelController* board = game ? game->GetLevelController() : nullptr;
  // The order written here does not matter, because nlohmann::json keeps the keys of an object
  // sorted.
  return {{"ui", ui ? DumpUi(*ui, scene) : json(nullptr)},
          {"gameManager", game ? DumpGameManager(*game) : json(nullptr)},
          {"board", board ? DumpBoard(*board, *game) : json(nullptr)},
          {"store", DumpStore(app.store())},
          {"counters", DumpCounters(scene.FindObjectOfType<AudioManager>(), app)}};
}

bool WriteGameState(engine::Application& app, const std::filesystem::path& file, std::string* error) {
  // Texts from outside (a stored record, a label) may hold bytes that are not UTF-8; they are
  // written as U+FFFD rather than failing the whole dump.
  const std::string text = DumpGameState(app).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  // Written beside the file and moved over it, so a failed write never leaves half a dump.
  std::filesystem::path partial = file;
  // += appends to the file name itself, so state.json becomes state.json.partial in the same
  // folder, which keeps the rename within one file system.
  partial += ".partial";
  // A bare file name has an empty parent path, and there is no folder to make for it.
  if (file.has_parent_path()) {
    std::error_code ignored;  // a folder that cannot be made shows as the write failing
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  {
    std::ofstream out(partial, std::ios::out | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so an error such as a full disk shows in the check below. It
    // also releases the file before it is removed or renamed.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      if (error) *error = "cannot write the state dump '" + file.string() + "'";
      return false;
    }
  }
  std::error_code failure;
  // Replaces an existing dump in one step. If it fails, the earlier dump is still in place and
  // only the partial file is removed.
  std::filesystem::rename(partial, file, failure);
  if (failure) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    if (error) *error = "cannot write the state dump '" + file.string() + "': " + failure.message();
    return false;
  }
  return true;
}
