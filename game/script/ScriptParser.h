#pragma once
// Reads an input script whole, before any of it runs: one command a line, blank lines and
// lines starting with '#' ignored. A word with blanks in it (an object path such as
// "Camera Rig/Main Camera") is written in double quotes. The first bad line stops the read
// with "FILE:LINE: reason": an unknown command, a wrong number of arguments, a bad number, an
// unknown key, ad answer or property.
//
//   wait S                    S seconds of real time (0 to 3600), frames running
//   frames N                  N frames (0 to 216000)
//   tap X Y                   press and release at a point of the canvas (reference units,
//   press X Y / move X Y /    1080 x 1920, origin top-left); press, move and release one
//   release X Y               step at a time
//   tap-object PATH           the centre of a UI object, or a world object where the camera shows it
//   wait-for PATH [S]         frames until a tap on PATH would reach it, at most S s (default 10)
//   drag-plug I [socket] K    plug I of the board on screen over socket K, then let go (1-based)
//   key NAME                  Escape (the back key), Enter, Space, Backspace or a letter A..Z
//   ads ready|none|fail       how the local ad service answers from now on
//   expect PATH PROPERTY VALUE     PROPERTY: active, interactable, text or Component.field
//   expect-text PATH TEXT          the rest of the line is the text
//   expect-state POINTER VALUE     a value of the state dump by JSON pointer (/gameManager/mode)
//   dump FILE                 writes the state dump at that moment
//   screenshot FILE           writes the last drawn frame as a PNG (in a window, or offscreen)
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/script/Script.h"

class ScriptParser {
 public:
  // `source` names the script in messages. Nullopt, with `error` set, on the first bad line.
  static std::optional<Script> Parse(std::string_view text, const std::string& source, std::string* error);
  // The file's text through Parse; a file that cannot be read is an error naming it.
  static std::optional<Script> Load(const std::filesystem::path& file, std::string* error);

  // The longest wait and run of frames a line may ask for: an hour.
  static constexpr double kMaxWaitSeconds = 3600;
  static constexpr long kMaxFrames = 216000;
  static constexpr double kDefaultWaitForSeconds = 10;
};
