#pragma once
// One line of an input script, as the parser reads it and the runner plays it. Only the
// members its command uses are filled in.
#include <filesystem>
#include <string>

#include "engine/base/Math.h"
#include "engine/input/Key.h"
#include "engine/services/AdService.h"

enum class ScriptOp {
  Wait,         // wait S            S real seconds of frames
  Frames,       // frames N          N frames
  Tap,          // tap X Y           press and release at a canvas point
  Press,        // press X Y
  Move,         // move X Y
  Release,      // release X Y
  TapObject,    // tap-object PATH   the centre of a UI object, or a world object where the camera shows it
  WaitFor,      // wait-for PATH [S] frames until a tap on PATH would reach it (at most S s)
  DragPlug,     // drag-plug I [socket] K
  Key,          // key NAME
  Ads,          // ads ready|ready-close-first|none|fail
  Social,       // social hide|show  the social platform's screen comes over the game, or goes
  Expect,       // expect PATH PROPERTY VALUE
  ExpectText,   // expect-text PATH TEXT
  ExpectState,  // expect-state POINTER VALUE
  Dump,         // dump FILE
  Screenshot,   // screenshot FILE
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Frames;
  int line = 0;                 // 1-based line number in the script
  std::string text;             // the line as written (without surrounding blanks)

  double seconds = 0;           // wait; wait-for's limit
  long frames = 0;              // frames
  engine::Vec2 point{0, 0};     // tap, press, move, release: canvas reference units
  std::string path;             // object path; expect-state: a JSON pointer into the state dump
  int plug = 0;                 // drag-plug: 1-based, board order
  int socket = 0;               // drag-plug: 1-based, holders order
  engine::Key key = engine::Key::Unknown;
  engine::AdMode ads = engine::AdMode::Ready;
  bool gameShown = true;        // social: show (true) or hide (false)
  std::string property;         // expect: active, interactable, text or Component.field
  std::string value;            // expect, expect-state: the expected value; expect-text: the text
  std::filesystem::path file;   // dump, screenshot
};
