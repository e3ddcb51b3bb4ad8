#pragma once
// A level map in memory: the three members of the map file and, once the templates are
// registered (TemplateTable.h), the `ds` table parsed into `dicts`.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/level/E_Object.h"

struct LevelControllerEnvironment {
  std::string l;                 // the map's label; the game does not read it
  std::vector<E_Object> objs;    // the objects to build, in build order
  std::string ds;                // "key;path|key;path…", see TemplateTable.h
  std::map<std::int32_t, std::string> dicts;  // key to template path, as written (untrimmed)

  const std::string& Level() const { return l; }
  void SetLevel(std::string level) { l = std::move(level); }
  std::vector<E_Object>& Objects() { return objs; }
  const std::vector<E_Object>& Objects() const { return objs; }
  void SetObjects(std::vector<E_Object> objects) { objs = std::move(objects); }
};
