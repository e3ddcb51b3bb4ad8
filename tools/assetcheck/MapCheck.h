#pragma once
// The campaign's level maps: map n is Data/Map/default/n.txt for n = 1 … TOTAL_LEVEL, read with
// the game's own map parser and template table. Every map must parse, every ds entry must be
// well formed and name a template that exists, every object's key must be in the table, and
// every map must build a board (an object whose template carries a LevelController).
#include <set>
#include <string>

#include "tools/assetcheck/ContentRoot.h"
#include "tools/assetcheck/ProblemList.h"
#include "tools/assetcheck/TemplateShelf.h"

class MapCheck {
 public:
  MapCheck(ContentRoot& root, TemplateShelf& shelf, ProblemList& problems)
      : root_(root), shelf_(shelf), problems_(problems) {}

  void Run();

  int mapsRead() const { return mapsRead_; }
  // The templates the maps build their boards from, by the templates' own paths.
  const std::set<std::string>& boards() const { return boards_; }

  // "Data/Map/default/7.txt": map `number` under the content root.
  static std::string MapFile(int number);

 private:
  void CheckMap(int number);

  ContentRoot& root_;
  TemplateShelf& shelf_;
  ProblemList& problems_;
  int mapsRead_ = 0;
  std::set<std::string> boards_;
};
