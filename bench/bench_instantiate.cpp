// Cost of copying a board-sized template into a live scene and freeing it again, and of reading
// the template from its JSON. The template has 200 objects: a root, 11 rows of 17 cells and a
// pad; every cell carries three components with a few fields and references.
#include "bench/BenchScenario.h"

#include <string>
#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {

enum class Hue { NONE, RED, BLUE, GREEN };
// These names are also the text of the "need" field in the JSON, so they have to match the strings
// in BoardJson's hues array.
SJ_ENUM_NAMES(Hue, NONE, RED, BLUE, GREEN)

class Body : public Component {
 public:
  SJ_COMPONENT(Body);
  Color color;
  Vec3 size{1, 1, 1};
};

class Cell : public Component {
 public:
  SJ_COMPONENT(Cell);
  Ref<Body> body;
  Ref<GameObject> next;
  Hue need = Hue::NONE;
  // BoardJson does not write this field, so every cell keeps the default.
  bool available = true;
  std::vector<int> links;
};

class Wobble : public Component {
 public:
  SJ_COMPONENT(Wobble);
  float speed = 0;
  Vec3 axis{0, 1, 0};
  Ref<Transform> pivot;
};

class Row : public Component {
 public:
  SJ_COMPONENT(Row);
  // Lists all 17 cells of the row. With each cell's own body, next and pivot, the board holds 187
  // x 4 = 748 references.
  std::vector<Ref<Cell>> cells;
  int index = 0;
};

// The strings here and below are the keys and type names BoardJson writes; renaming one means
// changing it there as well.
SJ_REGISTER_COMPONENT(Body, "Body") { fields.Add("color", &Body::color).Add("size", &Body::size); }
SJ_REGISTER_COMPONENT(Cell, "Cell") {
  fields.Add("body", &Cell::body)
      .Add("next", &Cell::next)
      .Add("need", &Cell::need)
      .Add("available", &Cell::available)
      .Add("links", &Cell::links);
}
SJ_REGISTER_COMPONENT(Wobble, "Wobble") {
  fields.Add("speed", &Wobble::speed).Add("axis", &Wobble::axis).Add("pivot", &Wobble::pivot);
}
SJ_REGISTER_COMPONENT(Row, "Row") { fields.Add("cells", &Row::cells).Add("index", &Row::index); }

// The object count follows from these two: 1 root + 11 rows + 11 x 17 cells + 1 pad = 200.
// Changing either makes the scenario name "instantiate200" untrue.
constexpr int kRows = 11;
constexpr int kCells = 17;

// Reference paths start below the root, as in "Row2/Cell5", without "Board". A path names an
// object; the type of the field it fills tells which part of that object is meant.
nlohmann::json BoardJson() {
  const char* hues[] = {"NONE", "RED", "BLUE", "GREEN"};
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 0; r < kRows; ++r) {
    const std::string rowName = "Row" + std::to_string(r);
    nlohmann::json cells = nlohmann::json::array();
    nlohmann::json cellRefs = nlohmann::json::array();
    for (int c = 0; c < kCells; ++c) {
      const std::string cellPath = rowName + "/Cell" + std::to_string(c);
      // Wraps within the row, so cell 16 points back to cell 0 and no path leads to a cell that
      // does not exist.
      const std::string nextPath = rowName + "/Cell" + std::to_string((c + 1) % kCells);
      cellRefs.push_back({{"$ref", cellPath}});
      // Row 2, cell 5 as an example: position (7.5, 0, 3), need hues[(2 + 5) % 4] = GREEN, links
      // 2, 5, 10.
      cells.push_back({{"name", "Cell" + std::to_string(c)},
                       {"transform", {{"position", {c * 1.5, 0, r * 1.5}}}},
                       {"components",
                        {{{"type", "Body"}, {"fields", {{"color", "#FF8800"}, {"size", {1, 0.2, 1}}}}},
                         {{"type", "Cell"},
                          {"fields",
                           {{"body", {{"$ref", cellPath}}},
                            {"next", {{"$ref", nextPath}}},
                            {"need", hues[(r + c) % 4]},
                            {"links", {r, c, r * c}}}}},
                         {{"type", "Wobble"},
                          {"fields", {{"speed", 30 + c}, {"axis", {0, 1, 0}}, {"pivot", {{"$ref", rowName}}}}}}}}});
    }
    rows.push_back({{"name", rowName},
                    {"components", {{{"type", "Row"}, {"fields", {{"cells", cellRefs}, {"index", r}}}}}},
                    {"children", cells}});
  }
  // The extra pair of braces matters: nlohmann::json turns a list of key and value pairs into an
  // object, so a lone component needs one more level to stay an array of one.
  rows.push_back({{"name", "Pad"}, {"components", {{{"type", "Body"}}}}});
  return {{"name", "Board"}, {"children", rows}};
}

// The types are registered before the read because the JSON names its components by type. An empty
// resolver is enough, as the board refers to no assets. Returns null, with the error logged, when
// the read fails.
std::shared_ptr<Template> BoardTemplate() {
  Body::RegisterType();
  Cell::RegisterType();
  Wobble::RegisterType();
  Row::RegisterType();
  std::string error;
  auto board = ReadTemplate(BoardJson(), "bench/board", AssetResolver{}, &error);
  if (!board) Log::Error(error);
  return board;
}

void BM_InstantiateAndDestroyBoard(benchmark::State& state) {
  const std::shared_ptr<Template> board = BoardTemplate();
  if (!board) {
    state.SkipWithError("the board template did not read");
    return;
  }
  Scene scene;
  for (auto _ : state) {
    GameObject* copy = Instantiate(*board, nullptr, &scene);
    benchmark::DoNotOptimize(copy);
    scene.Destroy(copy);
    // Freeing inside the loop makes it part of the measured cost and keeps the scene from growing
    // with each iteration.
    scene.FreeDestroyed();
  }
  state.counters["objects"] = static_cast<double>(board->scene().objectCount());
}
BENCHMARK(BM_InstantiateAndDestroyBoard)->Unit(benchmark::kMicrosecond);

void BM_ReadBoardTemplate(benchmark::State& state) {
  BoardTemplate();  // registers the types
  // Built once, outside the loop, so the figure covers reading the parsed document and freeing the
  // result, not building the JSON.
  const nlohmann::json document = BoardJson();
  for (auto _ : state) {
    std::string error;
    auto board = ReadTemplate(document, "bench/board", AssetResolver{}, &error);
    benchmark::DoNotOptimize(board);
  }
}
BENCHMARK(BM_ReadBoardTemplate)->Unit(benchmark::kMicrosecond);

// One instantiate + destroy + free of the 200-object board, for instruction counts.
bench::Scenario InstantiateScenario() {
  return [] {
    auto board = BoardTemplate();
    auto scene = std::make_shared<Scene>();
    // The outer lambda does the set-up and this one is the repeated work. It shares ownership of
    // the template and the scene, which therefore live as long as the function does.
    return std::function<void()>([board, scene] {
      GameObject* copy = Instantiate(*board, nullptr, scene.get());
      scene->Destroy(copy);
      scene->FreeDestroyed();
    });
  };
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {{"instantiate200", InstantiateScenario()}});
}
