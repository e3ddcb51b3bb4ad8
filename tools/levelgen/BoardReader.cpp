/*
 * Reads a board template's JSON into a BoardOnFile: the controller's settings, sockets, plug sets,
 * and the numbers of songs and lightbulbs. ReadBoard parses the text and hands the root to Read,
 * which sorts the direct children to ReadSockets or ReadSet. The helpers return references into
 * the parsed document, which stays alive until Read returns. Any helper can give up by throwing
 * through Fail; ReadBoard turns that into an error text and clears the board, so callers never see
 * a half-filled one.
 */
#include "tools/levelgen/BoardReader.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "tools/levelgen/BoardTemplate.h"

namespace {

using nlohmann::json;

// Thrown inside this file only, with the message ReadBoard hands back.
struct BadBoard {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw BadBoard{where + ": " + what}; }

const json& Member(const json& object, const std::string& key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) Fail(where, "missing \"" + key + "\"");
  return object.at(key);
}

// Returns the first component of that type, or null when there is none or "components" is not an
// array; callers that require one go through Fields.
const json* FindComponent(const json& object, const std::string& type) {
  if (!object.contains("components") || !object.at("components").is_array()) return nullptr;
  for (const json& component : object.at("components")) {
    if (component.is_object() && component.value("type", "") == type) return &component;
  }
  return nullptr;
}

const json& Fields(const json& object, const std::string& type, const std::string& where) {
  const json* component = FindComponent(object, type);
  if (!component) Fail(where, "no " + type + " component");
  // Static because a reference to it is returned. A component without "fields" reads as having
  // none set, while a missing component is an error.
  static const json empty = json::object();
  return component->contains("fields") ? component->at("fields") : empty;
}

int Int(const json& value, const std::string& where) {
  // A number written as 3.0 is stored as floating point and is refused here too.
  if (!value.is_number_integer()) Fail(where, "expected a whole number, got " + value.dump());
  return value.get<int>();
}

// An enumeration written by name (as the game's templates do) or by number.
int EnumValue(const json& value, const std::vector<std::string>& names, const std::string& where) {
  if (value.is_number_integer()) return value.get<int>();
  if (value.is_string()) {
    // The position in `names` is the value: with EASY, NORMAL, HARD, the text "NORMAL" gives 1.
    // Matching is exact, including case.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == value.get<std::string>()) return static_cast<int>(i);
    }
  }
  Fail(where, "unknown value " + value.dump());
}

std::vector<std::string> ColorNames() {
  std::vector<std::string> names;
  // Color numbers start at 0 and kMaxColor is included, so each name's index equals its color
  // number, as EnumValue needs.
  for (int color = 0; color <= PuzzleState::kMaxColor; ++color) names.push_back(board_template::ColorName(color));
  return names;
}

GridPoint Position(const json& object, const std::string& where) {
  // An object without a written position gets a default GridPoint; one written in the wrong shape
  // is an error.
  if (!object.contains("transform") || !object.at("transform").contains("position")) return {};
  const json& position = object.at("transform").at("position");
  if (!position.is_array() || position.size() != 3 || !position[0].is_number() || !position[1].is_number() ||
      !position[2].is_number()) {
    Fail(where, "position must be [x, y, z], got " + position.dump());
  }
  return {position[0].get<double>(), position[1].get<double>(), position[2].get<double>()};
}

const json& Children(const json& object, const std::string& where) {
  static const json none = json::array();
  if (!object.contains("children")) return none;
  const json& children = object.at("children");
  if (!children.is_array()) Fail(where, "\"children\" must be an array");
  return children;
}

void ReadSockets(const json& sockets, BoardOnFile& board) {
  const std::vector<std::string> colors = ColorNames();
  for (const json& socket : Children(sockets, "Sockets")) {
    const std::string where = "Sockets/" + socket.value("name", std::string("?"));
    const json& fields = Fields(socket, "Holder", where);
    // Color and position are appended once per socket, so index i means the same socket in both
    // lists. A socket without `needColor` gets 0.
    board.design.socketColor.push_back(
        fields.contains("needColor") ? EnumValue(fields.at("needColor"), colors, where + ", needColor") : 0);
    board.socketPositions.push_back(Position(socket, where));
  }
}

void ReadSet(const json& object, BoardOnFile& board) {
  const std::string where = object.value("name", std::string("?"));
  const json& fields = Fields(object, "SetPlug", where);
  SetDesign set;
  set.color = EnumValue(Member(fields, "color", where), ColorNames(), where + ", color");
  const json& placement = Member(fields, "placement", where);
  if (!placement.is_array()) Fail(where + ", placement", "expected a list of socket numbers");
  for (const json& start : placement) set.placement.push_back(Int(start, where + ", placement"));
  if (fields.contains("height") && fields.at("height").is_number()) set.height = fields.at("height").get<double>();
  std::vector<GridPoint> plugs;
  for (const json& child : Children(object, where)) {
    // Only direct children carrying a Plug count; other children of the set are passed over.
    if (FindComponent(child, "Plug")) plugs.push_back(Position(child, where + "/" + child.value("name", std::string("?"))));
  }
  // Every plug needs one start socket: two plugs with a placement of three numbers is refused.
  if (plugs.size() != set.placement.size()) {
    Fail(where, std::to_string(plugs.size()) + " plugs but " + std::to_string(set.placement.size()) +
                    " start sockets in placement");
  }
  // Both lists grow together and only after all checks, so plugPositions[i] belongs to sets[i].
  board.design.sets.push_back(set);
  board.plugPositions.push_back(plugs);
}

void Read(const json& root, BoardOnFile& board) {
  if (!root.is_object()) Fail("the board", "expected an object");
  const json& controller = Fields(root, "LevelController", "the board");
  board.design.difficulty =
      EnumValue(Member(controller, "difficulty", "LevelController"), {"EASY", "NORMAL", "HARD"}, "LevelController, difficulty");
  board.design.limitMove = Int(Member(controller, "limitMove", "LevelController"), "LevelController, limitMove");
  if (controller.contains("songs") && controller.at("songs").is_array()) {
    board.songs = static_cast<int>(controller.at("songs").size());
  }
  bool sawSockets = false;
  for (const json& child : Children(root, "the board")) {
    // Must come before the value() call below, which throws a less helpful type error on anything
    // but an object.
    if (!child.is_object()) Fail("the board", "a child that is not an object");
    if (child.value("name", "") == "Sockets") {
      sawSockets = true;
      // The name is tested before the components, so an object called "Sockets" is read as the
      // socket list whatever it carries. Children that match none of the three cases are ignored.
      ReadSockets(child, board);
    } else if (FindComponent(child, "SetPlug")) {
      ReadSet(child, board);
    } else if (const json* parent = FindComponent(child, "InstrumentParent")) {
      const json fields = parent->value("fields", json::object());
      if (fields.contains("lightbulbs") && fields.at("lightbulbs").is_array()) {
        board.instruments = static_cast<int>(fields.at("lightbulbs").size());
      }
    }
  }
  // Found by flag and not by counting sockets, so a "Sockets" object with no children passes.
  if (!sawSockets) Fail("the board", "no \"Sockets\" object");
}

}  // namespace

bool ReadBoard(const std::string& text, BoardOnFile& board, std::string& error) {
  // Clears what an earlier read left, since the readers append to the lists.
  board = {};
  try {
    Read(json::parse(text), board);
    return true;
  } catch (const BadBoard& bad) {
    error = bad.message;
  } catch (const std::exception& failure) {
    error = std::string("cannot be read: ") + failure.what();
  }
  board = {};
  return false;
}
