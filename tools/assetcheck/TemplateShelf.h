#pragma once
// Every template file of the content root, loaded through the asset store, copied once into the
// checker's dormant scene and kept there for the later checks. A template that does not load
// or copy is reported under the file the store blames and left off the shelf.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetcheck/CheckedTree.h"
#include "tools/assetcheck/ContentRoot.h"
#include "tools/assetcheck/ProblemList.h"

class TemplateShelf {
 public:
  TemplateShelf(ContentRoot& root, ProblemList& problems) : root_(root), problems_(problems) {}

  // Loads and copies every ".prefab.json" under the root, in path order.
  void LoadAll();
  // The copy of the template that `path` names as the game would ask for it (any letter
  // case); null when there is no such template or it did not load.
  const CheckedTree* Find(std::string_view path);

  const std::vector<std::unique_ptr<CheckedTree>>& all() const { return trees_; }

 private:
  const CheckedTree* Add(const std::string& path);

  ContentRoot& root_;
  ProblemList& problems_;
  std::vector<std::unique_ptr<CheckedTree>> trees_;
  std::map<std::string, const CheckedTree*> byPath_;  // by the template's own path
};
