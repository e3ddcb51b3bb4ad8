#pragma once
// The enumerations several subsystems share. Values are fixed: they index clip and material
// tables and are stored in templates by name or number.
#include "engine/scene/EnumNames.h"

// The screen the UI manager shows.
enum class UISTATE : int {
  MENU = 0,
  LEAVE = 1,
  RESULT = 2,
  INGAME = 3,
  SETTINGS = 4,
  STAGESELECT = 5,  // no screen: switching only records the state
  JOBSELECT = 6,    // no screen: switching only records the state
  SHOP = 7,
  LOSE = 8,
  INGAME_TIME = 9,
  RESULT_TIME = 10,
};
SJ_ENUM_NAMES(UISTATE, MENU, LEAVE, RESULT, INGAME, SETTINGS, STAGESELECT, JOBSELECT, SHOP, LOSE, INGAME_TIME,
              RESULT_TIME)

// A sound effect: the value indexes the sound-effect clip table. DEFAULT is never played.
enum class SFX : int {
  ACCEPT = 0,
  DECLINE = 1,
  WIN = 2,
  PLUG = 3,
  UNPLUG = 4,
  BUY = 5,
  RANDOM = 6,
  COIN = 7,
  GETSKINS = 8,
  GET_INSTRUMENT = 9,
  BULB = 10,
  FAN = 11,
  WASH_MACHINE = 12,
  TOASTER = 13,
  BLENDER = 14,
  DEFAULT = 999,
};
SJ_ENUM_NAMES(SFX, ACCEPT, DECLINE, WIN, PLUG, UNPLUG, BUY, RANDOM, COIN, GETSKINS, GET_INSTRUMENT, BULB, FAN,
              WASH_MACHINE, TOASTER, BLENDER, DEFAULT)

// The music track type; the music table holds Const::TOTAL_BGM clips.
enum class BGM : int {};

// The colour of a plug set, its plugs and a socket; indexes the material tables.
enum class COLOR : int {
  NONE = 0,
  BLUE = 1,
  ORANGE = 2,
  GREEN = 3,
  PINK = 4,
  PURPLE = 5,
  RED = 6,
  YELLOW = 7,
  DARKBLUE = 8,
};
SJ_ENUM_NAMES(COLOR, NONE, BLUE, ORANGE, GREEN, PINK, PURPLE, RED, YELLOW, DARKBLUE)

// The instrument a plug set drives. Available when its value is at most the unlock counter.
enum class INSTRUMENT : int {
  FAN = 1,
  LAMP = 2,
  WASHING = 3,
  TOASTER = 4,
  BLENDER = 5,
  MARACAS = 6,
  TAMBOURINE = 7,
  TRANGLE = 8,
};
SJ_ENUM_NAMES(INSTRUMENT, FAN, LAMP, WASHING, TOASTER, BLENDER, MARACAS, TAMBOURINE, TRANGLE)

enum class DIFFICULTY : int {
  EASY = 0,
  NORMAL = 1,
  HARD = 2,
};
SJ_ENUM_NAMES(DIFFICULTY, EASY, NORMAL, HARD)

// The kind of a haptic pulse; the game sends only LIGHT.
enum class HAPTICS : int {
  LIGHT = 1,
  MEDIUM = 2,
  HEAVY = 3,
  SUCCESS = 4,
  WARNING = 5,
  FAILURE = 6,
};
SJ_ENUM_NAMES(HAPTICS, LIGHT, MEDIUM, HEAVY, SUCCESS, WARNING, FAILURE)

enum class TUTORIAL : int {
  SWIPE_LEFT = 0,
  SWIPE_RIGHT = 1,
  CHECK_TEMP = 2,
  VIEW_RULE = 3,
  VIEW_CARD = 4,
};
SJ_ENUM_NAMES(TUTORIAL, SWIPE_LEFT, SWIPE_RIGHT, CHECK_TEMP, VIEW_RULE, VIEW_CARD)
