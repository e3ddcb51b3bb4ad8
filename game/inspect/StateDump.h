#pragma once
// The whole game state as one JSON document, for bug reports, testers' scenarios and the
// input-script runner's `dump` command. Keys are fixed and sorted, arrays in a fixed order, and
// nothing that differs between a run and its replay (wall-clock times, addresses) is in it, so
// two dumps of equal states are equal as text.
//
//   "ui"           null without a UI manager; else
//     "currState"    the state of the last completed screen switch, by name ("MENU")
//     "screens"      template names of the screens shown, bottom to top ("Menu", "Raycast")
//     "labels"       text of every shown label (object active in the hierarchy, component
//                    enabled), keyed by its object path from the scene root
//     "buttons"      interactable flag of every shown button, by path
//     "inputBlocker" the blocker is up
//   A path that two objects share is written as "path#2", "path#3" for the later ones.
//   "gameManager"  null without a game manager; else
//     "fields"       its registered fields as the field registry writes them
//     "properties"   Level, LatestLevel, Money, TempMoney, Vibrate, Sound, BGM, Tutorial,
//                    UnlockableInstrument, TotalMoves, BestTime, BestBoard, IsGameplay,
//                    TotalTimePlay, TimeplayIntersitial, TempColor, CounterColor
//     "mode"         "campaign", "limited" or "timetrial"
//   "board"        null when no board is on screen; else "difficulty", "limitMove",
//                  "movesMade", "movesLeft" (null outside the limited-move mode), "solved",
//     "plugs"        [{index, color, socket, startSocket, isMatch}] in the board's order
//     "sets"         [{index, color, isConnected, beatVolume, plugs: [plug indices]}]
//     "sockets"      [{number, color, occupied}], numbered from 1
//   "store"        what the settings store holds of the player: "record" (the stored player
//                  record as JSON; null when none is stored, its text when unreadable),
//                  "skinBought", "skinUsed", "totalSkin" (read as the game reads them)
//   "counters"     "sfx" (effects heard, by SFX name), "sfxTotal", "hapticPulses"
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Application;
}

nlohmann::json DumpGameState(engine::Application& app);

// Writes the dump to `file` (replacing it whole, never leaving half a dump), making missing
// folders. False, with `error` naming the file, when it cannot be written.
bool WriteGameState(engine::Application& app, const std::filesystem::path& file, std::string* error);
