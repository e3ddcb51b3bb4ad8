/*
 * Turns a finished design into the JSON text of a board, plus the short map text that points to
 * it. WriteBoard first derives one Layout from the socket and set counts. It then has each builder
 * return a piece of the object tree and joins the pieces under the root. Pieces refer to each
 * other by path strings, so a name given to an object and the path built for it elsewhere must
 * change together. Outline works from the same Layout, so the corners tested against the camera
 * follow the sizes that are written. Nothing here keeps state between calls or checks the design.
 */
#include "tools/levelgen/BoardTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/StartGrid.h"

namespace board_template {
namespace {

using Json = nlohmann::ordered_json;

// Numbers rounded to thousandths; whole ones written without a fraction.
Json Num(double value) {
  // For example 0.0654 becomes 65.4, rounds to 65 and comes back as 0.065.
  const double rounded = std::round(value * 1000.0) / 1000.0;
  // The cast to an integer matters because the library prints the double 1.0 as "1.0". It also
  // turns a negative zero, such as -0.0002 after rounding, into a plain 0.
  if (rounded == std::floor(rounded)) return static_cast<std::int64_t>(rounded);
  return rounded;
}

// Going through Num keeps tiny floating-point differences out of the text.
Json Vec(double x, double y, double z) { return Json::array({Num(x), Num(y), Num(z)}); }

// Paths start below the board's root, as in "Sockets/Socket3". Without a component name the key is
// left out and the reference names the object itself.
Json Ref(const std::string& path, const std::string& component = "") {
  Json ref = {{"$ref", path}};
  if (!component.empty()) ref["component"] = component;
  return ref;
}

Json Asset(const std::string& path) { return {{"$asset", path}}; }

// Picks an entry of a material table by number, where Named picks it by name.
Json Indexed(const std::string& table, int index) { return {{"$asset", table}, {"index", index}}; }

// A component without settings gets no "fields" key at all, rather than an empty or null one.
Json Component(const std::string& type, Json fields = nullptr) {
  Json component = {{"type", type}};
  if (!fields.is_null()) component["fields"] = std::move(fields);
  return component;
}

// The materials are a list even for one material, and Json::array keeps the braces from being read
// as anything else.
Json Renderer(Json mesh, Json material) {
  return Component("MeshRenderer", {{"mesh", std::move(mesh)}, {"materials", Json::array({std::move(material)})}});
}

// The six plug patterns, the same shapes on every board.
Json PlugSkinMesh(int skin) {
  // Sizes are about one unit because the plug's transform scales them down afterwards. The default
  // branch is skin 5, so raising kSkins without a new case would repeat the cone.
  switch (skin) {
    case 0: return {{"shape", "roundedBox"}, {"size", Vec(1, 1, 1)}, {"radius", Num(0.15)}};
    case 1: return {{"shape", "cylinder"}, {"radius", Num(0.5)}, {"height", 1}, {"sides", 16}};
    case 2: return {{"shape", "box"}, {"size", Vec(1, 1, 1)}};
    case 3: return {{"shape", "capsule"}, {"radius", Num(0.5)}, {"height", Num(1.2)}, {"sides", 12}, {"rings", 6}};
    case 4: return {{"shape", "sphere"}, {"radius", Num(0.55)}, {"segments", 16}, {"rings", 10}};
    default: return {{"shape", "cone"}, {"radius", Num(0.5)}, {"height", 1}, {"sides", 16}};
  }
}

// Sizes shared by the builders and Outline, all in board units.
struct Layout {
  int rows = 1;
  double padWidth = 0;
  double padDepth = 0;
  double padZ = 0;
  double instrumentSpacing = 0;
  double instrumentPadWidth = 0;
};

// Measures the pad from the grid itself, so a change to the grid's spacing in z moves the pad's
// centre along with it.
Layout LayoutOf(const LevelDesign& design) {
  Layout layout;
  const int sockets = static_cast<int>(design.socketColor.size());
  // At least one row, so that the socket number worked out for the last row below stays 1 or more
  // on a board without sockets.
  layout.rows = std::max(1, start_grid::Rows(sockets, design.difficulty));
  const int columns = start_grid::Columns(design.difficulty);
  const double firstRow = start_grid::Position(1, design.difficulty).z;
  // The first socket of the last row stands for the whole row. With four columns and three rows
  // that is socket 2 * 4 + 1 = 9.
  const double lastRow = start_grid::Position((layout.rows - 1) * columns + 1, design.difficulty).z;
  layout.padWidth = columns + 1.6;
  layout.padDepth = layout.rows + 1.0;  // half a unit past the outer sockets, so three easy rows fit
  // Halfway between the outer rows, so the margin is the same at both ends.
  layout.padZ = (firstRow + lastRow) / 2;
  // A tidy row of up to eight: the fixture spacing while six fit, closer beyond.
  const int sets = std::max(1, static_cast<int>(design.sets.size()));
  // Six sets give 9.6 / 6 = 1.6, the full spacing, and eight give 1.2. The pad below is then 10
  // wide in both cases, which is its upper limit. The minimum of one set above avoids a division
  // by zero.
  layout.instrumentSpacing = std::min(1.6, 9.6 / sets);
  layout.instrumentPadWidth = sets * layout.instrumentSpacing + 0.4;
  return layout;
}

// Builds the list of references and the skin objects in one loop, so entry i of "pads" points at
// child i. Only skin 0 starts active.
Json PadObject(const Layout& layout) {
  Json pads = Json::array();
  Json skins = Json::array();
  for (int skin = 0; skin < kSkins; ++skin) {
    const std::string name = "Skin" + std::to_string(skin);
    pads.push_back(Ref("Pad/" + name));
    Json mesh = {{"shape", "roundedBox"}, {"size", Vec(layout.padWidth, 0.2, layout.padDepth)}, {"radius", Num(0.1)}};
    Json material = {{"$asset", "Materials/Board"}, {"material", "Pad" + std::to_string(skin)}};
    skins.push_back({{"name", name},
                     {"active", skin == 0},
                     {"components", Json::array({Renderer(std::move(mesh), std::move(material))})}});
  }
  // Lowered by half its thickness of 0.2, which brings the top surface of a centred box to y = 0,
  // the level the sockets are placed from.
  return {{"name", "Pad"},
          {"transform", {{"position", Vec(0, -0.1, layout.padZ)}}},
          {"components", Json::array({Component("Pad", {{"pads", pads}})})},
          {"children", skins}};
}

Json Named(const std::string& table, const std::string& material) {
  return {{"$asset", table}, {"material", material}};
}

// A socket is a ring of the wanted colour, wide enough to show round a seated plug, around a
// dark hole that its emblem sits in.
Json SocketHole() {
  // The radius of 0.3 reaches past the ring's inner edge at 0.33 - 0.065 = 0.265, so no gap shows
  // between the hole and the ring.
  Json mesh = {{"shape", "cylinder"}, {"radius", Num(0.3)}, {"height", Num(0.04)}, {"sides", 24}};
  return {{"name", "Hole"},
          {"transform", {{"position", Vec(0, -0.01, 0)}}},
          {"components", Json::array({Renderer(std::move(mesh), Named("Materials/Board", "SocketHole"))})}};
}

// The plug's two metal prongs under its body, reaching down into the socket when seated.
Json PlugPins() {
  // The pins are children of the plug and take on its scale: an offset of 0.17 ends up 0.085 from
  // the plug's centre, and their length follows the set's height.
  Json pins = Json::array();
  for (const double x : {-0.17, 0.17}) {
    Json mesh = {{"shape", "roundedBox"}, {"size", Vec(0.1, 0.44, 0.18)}, {"radius", Num(0.03)}, {"segments", 2}};
    pins.push_back({{"name", x < 0 ? "PinLeft" : "PinRight"},
                    {"transform", {{"position", Vec(x, -0.68, 0)}}},
                    {"components", Json::array({Renderer(std::move(mesh), Named("Materials/Board", "Chrome"))})}});
  }
  return {{"name", "Pins"}, {"children", pins}};
}

// Sockets are numbered from 1 in names and on the grid, but their colours are stored from 0, hence
// the k - 1 below. A parking socket has colour 0 and is written as "NONE".
Json SocketsObject(const LevelDesign& design) {
  Json sockets = Json::array();
  for (int k = 1; k <= static_cast<int>(design.socketColor.size()); ++k) {
    const std::string name = "Socket" + std::to_string(k);
    const GridPoint at = start_grid::Position(k, design.difficulty);
    Json mesh = {{"shape", "torus"}, {"radius", Num(0.33)}, {"tubeRadius", Num(0.065)}, {"segments", 28}, {"sides", 10}};
    // The Holder needs the path of its own renderer, so the name is used both for the object and
    // inside the reference. The height is fixed at 0.02 and the grid's y is not used.
    sockets.push_back(
        {{"name", name},
         {"transform", {{"position", Vec(at.x, 0.02, at.z)}}},
         {"components",
          Json::array({Component("Holder", {{"socket", Ref("Sockets/" + name, "MeshRenderer")},
                                            {"needColor", ColorName(design.socketColor[k - 1])}}),
                       Component("CheckAvailable"), Renderer(std::move(mesh), Indexed("Materials/Socket", 0))})},
         {"children", Json::array({SocketHole()})}});
  }
  return {{"name", "Sockets"}, {"components", Json::array({Component("SetupPad")})}, {"children", sockets}};
}

// Index counts from 0 and the plug's name from 1. The set object has no transform of its own, so
// the position written here is local to the set and also the position on the board.
Json PlugObject(const std::string& setName, int index, const SetDesign& set, int difficulty) {
  const std::string name = "Plug" + std::to_string(index + 1);
  const std::string path = setName + "/" + name;
  Json patterns = Json::array();
  Json skins = Json::array();
  for (int skin = 0; skin < kSkins; ++skin) {
    const std::string skinName = "Skin" + std::to_string(skin);
    // Patterns and skins are filled in step: pattern i is the renderer of child i.
    patterns.push_back(Ref(path + "/" + skinName, "MeshRenderer"));
    skins.push_back({{"name", skinName},
                     {"active", skin == 0},
                     {"components", Json::array({Renderer(PlugSkinMesh(skin), Indexed("Materials/Plug", 0))})}});
  }
  // Added after the loop, so the pins come last among the children and stay out of the patterns.
  // One pair serves all six skins.
  skins.push_back(PlugPins());
  const GridPoint at = start_grid::Position(set.placement[index], difficulty);
  // The scale of 0.5 makes a unit mesh half a unit wide. Only the vertical scale differs between
  // sets.
  return {{"name", name},
          {"transform", {{"position", Vec(at.x, at.y, at.z)}, {"scale", Vec(0.5, set.height, 0.5)}}},
          {"components",
           Json::array({Component("Plug", {{"plug", patterns},
                                           {"controller", Ref(path, "Controller")},
                                           {"color", ColorName(set.color)}}),
                        Component("Controller"),
                        Component("RigidBody", {{"isKinematic", true}, {"useGravity", false}}),
                        Component("BoxCollider", {{"size", Vec(1, 1, 1)}})})},
          {"children", skins}};
}

// The set's name comes from its colour alone and begins every path inside it, so two sets of one
// design must not share a colour, or their references would be ambiguous.
Json SetObject(const SetDesign& set, int difficulty) {
  const std::string name = "Set" + ColorTitle(set.color);
  Json placement = Json::array();
  // The same numbers that place the plugs are written out, still counted from 1, so the list and
  // the positions agree.
  for (int start : set.placement) placement.push_back(start);
  Json children = Json::array();
  Json anchors = Json::array();
  for (int j = 0; j < static_cast<int>(set.placement.size()); ++j) {
    children.push_back(PlugObject(name, j, set, difficulty));
    // Anchors follow plug order, which fixes the order in which the rope is given its plugs.
    anchors.push_back(Ref(name + "/Plug" + std::to_string(j + 1), "Transform"));
  }
  children.push_back(
      {{"name", "Rope"},
       {"components",
        Json::array({Component("Rope", {{"rope", Ref(name + "/Rope", "MeshRenderer")}}),
                     Component("MeshRenderer", {{"materials", Json::array({Indexed("Materials/Rope", 0)})}}),
                     Component("RopeSimulation", {{"anchors", anchors}, {"segmentLength", Num(0.15)}})})}});
  return {{"name", name},
          {"components", Json::array({Component("SetPlug", {{"color", ColorName(set.color)},
                                                             {"placement", placement},
                                                             {"height", Num(set.height)}})})},
          {"children", children}};
}

// Instrument i belongs to set i, and the references are listed in the same order, so reordering
// the sets of a design also changes which instrument each one gets.
Json InstrumentsObject(const LevelDesign& design, const Layout& layout) {
  Json lightbulbs = Json::array();
  Json children = Json::array();
  const int sets = static_cast<int>(design.sets.size());
  for (int i = 0; i < sets; ++i) {
    const std::string name = InstrumentName(i);
    lightbulbs.push_back(Ref("Instruments/" + name, "LightBulb"));
    // Centres the row on x = 0. Four sets at 1.6 apart stand at -2.4, -0.8, 0.8 and 2.4. Dividing
    // by 2.0 keeps the half step that an even count needs.
    const double x = (i - (sets - 1) / 2.0) * layout.instrumentSpacing;
    children.push_back({{"template", "Prefabs/Instruments/" + name},
                        {"name", name},
                        {"transform", {{"position", Vec(x, 0, 0)}}}});
  }
  return {{"name", "Instruments"},
          {"components", Json::array({Component("InstrumentParent", {{"lightbulbs", lightbulbs}})})},
          {"children", children}};
}

// As deep as the z range Outline uses for the instrument row, 0.7 either way, so both have to
// change together.
Json InstrumentPadObject(const Layout& layout) {
  Json mesh = {{"shape", "roundedBox"}, {"size", Vec(layout.instrumentPadWidth, 0.1, 1.4)}, {"radius", Num(0.05)}};
  return {{"name", "InstrumentPad"},
          {"transform", {{"position", Vec(0, -0.05, 0)}}},
          {"components",
           Json::array({Component("InstrumentPad", {{"instrumentPadMeshRenderer", Ref("InstrumentPad", "MeshRenderer")}}),
                        Renderer(std::move(mesh), Indexed("Materials/InstrumentPad", 0))})}};
}

}  // namespace

// The root object's name, the file name and the reference in the map all come from here, so they
// cannot drift apart.
std::string BoardName(int level) { return "Level" + std::to_string(level); }
std::string BoardAssetPath(int level) { return "Prefabs/Boards/" + BoardName(level); }
std::string BoardFilePath(int level) { return BoardAssetPath(level) + ".prefab.json"; }
std::string MapFilePath(int level) { return "Data/Map/default/" + std::to_string(level) + ".txt"; }

// The order of the names is the colour numbering. Zero and any number outside 1 to 8 give "NONE".
std::string ColorName(int color) {
  static const char* const names[] = {"NONE", "BLUE", "ORANGE", "GREEN", "PINK", "PURPLE", "RED", "YELLOW", "DARKBLUE"};
  return color >= 0 && color <= 8 ? names[color] : "NONE";
}

// Same order as ColorName. These titles become object names, so changing one changes the paths
// inside that set.
std::string ColorTitle(int color) {
  static const char* const titles[] = {"None", "Blue", "Orange", "Green", "Pink", "Purple", "Red", "Yellow", "DarkBlue"};
  return color >= 0 && color <= 8 ? titles[color] : "None";
}

// The name is also the last part of the instrument's template path, so it must match that path
// letter for letter. Out-of-range indexes are clamped: index 9 gives the eighth name.
std::string InstrumentName(int setIndex) {
  static const char* const names[] = {"Fan", "Lamp", "Washing", "Toaster", "Blender", "Maracas", "Tambourine", "Trangle"};
  return names[std::clamp(setIndex, 0, kMaxSets - 1)];
}

// The stem is the last part of an audio path, with the same clamping as InstrumentName, so both
// tables need kMaxSets entries.
std::string StemName(int setIndex) {
  static const char* const names[] = {"Drums", "Bass", "Chords", "Lead", "Arp", "Perc", "Pad", "Counter"};
  return names[std::clamp(setIndex, 0, kMaxSets - 1)];
}

// Any value other than 0 and 1 is written as "HARD", including a negative one.
std::string DifficultyName(int difficulty) {
  if (difficulty == 0) return "EASY";
  if (difficulty == 1) return "NORMAL";
  return "HARD";
}

// The ordered JSON type keeps keys in the order they are added, so the text depends on the design
// alone and can be compared byte for byte. The design's leastMoves is not written.
std::string WriteBoard(const LevelDesign& design) {
  const Layout layout = LayoutOf(design);
  Json songs = Json::array();
  for (int i = 0; i < static_cast<int>(design.sets.size()); ++i) {
    // The second set of a design with song 3 gets "Audio/Beats/Song3/Bass".
    songs.push_back(Asset("Audio/Beats/Song" + std::to_string(design.song) + "/" + StemName(i)));
  }
  Json children = Json::array({PadObject(layout), SocketsObject(design)});
  for (const SetDesign& set : design.sets) children.push_back(SetObject(set, design.difficulty));
  children.push_back(InstrumentsObject(design, layout));
  children.push_back(InstrumentPadObject(layout));
  const Json board = {{"name", BoardName(design.level)},
                      {"components", Json::array({Component("LevelController",
                                                            {{"difficulty", DifficultyName(design.difficulty)},
                                                             {"limitMove", design.limitMove},
                                                             {"songs", songs}})})},
                      {"children", children}};
  return board.dump(1) + "\n";
}

// Gives four points for the pad, four for each plug and four for the instrument row. Every start
// socket must be a valid grid number, since it is looked up directly.
std::vector<GridPoint> Outline(const LevelDesign& design) {
  const Layout layout = LayoutOf(design);
  std::vector<GridPoint> points;
  for (double dx : {-0.5, 0.5}) {
    for (double dz : {-0.5, 0.5}) {
      points.push_back({dx * layout.padWidth, 0, layout.padZ + dz * layout.padDepth});
    }
  }
  for (const SetDesign& set : design.sets) {
    for (int start : set.placement) {
      const GridPoint at = start_grid::Position(start, design.difficulty);
      for (double dx : {-0.25, 0.25}) {
        // A quarter unit each way is half the plug's width of 0.5, and half the set's height is
        // the top of a unit body scaled by it.
        for (double dz : {-0.25, 0.25}) points.push_back({at.x + dx, at.y + set.height / 2, at.z + dz});
      }
    }
  }
  const double rowEnd = layout.instrumentPadWidth / 2;
  for (double x : {-rowEnd, rowEnd}) {
    points.push_back({x, 1.0, 0.7});  // an instrument stands about a unit tall
    points.push_back({x, 0, -0.7});
  }
  return points;
}

// Put together by hand without escaping, which works because only the level number and the path
// made from it vary.
std::string WriteMap(int level) {
  const std::string n = std::to_string(level);
  return "{\"l\":\"" + n + "\",\"ds\":\"1;" + BoardAssetPath(level) +
         "\",\"objs\":[{\"k\":1,\"p\":{\"x\":0,\"y\":0,\"z\":0},\"s\":{\"x\":1000,\"y\":1000,\"z\":1000},"
         "\"r\":{\"x\":0,\"y\":0,\"z\":0}}]}\n";
}

}  // namespace board_template
