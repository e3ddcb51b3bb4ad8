/*
 * Maps the places where a template's JSON copies in other templates, and answers whether an object
 * path falls inside one. Walk descends through "children", building paths by name and stopping at
 * each include.
 */
#include "tools/assetcheck/TemplateIncludes.h"

#include <memory>

#include "engine/asset/Template.h"
#include "tools/assetcheck/ContentRoot.h"

namespace {

void Walk(const nlohmann::json& node, const std::string& here, ContentRoot& root, IncludedObjects& out) {
  const auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return;
  for (const nlohmann::json& child : *children) {
    if (!child.is_object()) continue;
    std::string name;
    if (const auto given = child.find("name"); given != child.end() && given->is_string()) name = *given;
    const auto include = child.find("template");
    const bool included = include != child.end() && include->is_string();
    // An include without a name takes that of the template's root, so the template must be loaded
    // to learn the path. If that fails the child is skipped and the load error is dropped here.
    if (included && name.empty()) {
      std::string ignored;
      const auto made = root.Load<engine::Template>(include->get<std::string>(), &ignored);
      if (made && made->root()) name = made->root()->name();
    }
    if (name.empty()) continue;
    const std::string path = here.empty() ? name : here + "/" + name;
    if (included) {
      // No descent below an include: InsideIncluded covers what lies under it by prefix.
      out[path] = include->get<std::string>();
    } else {
      Walk(child, path, root, out);
    }
  }
}

}  // namespace

IncludedObjects IncludedObjectPaths(const nlohmann::json& tree, ContentRoot& root) {
  IncludedObjects out;
  if (tree.is_object()) Walk(tree, "", root, out);
  return out;
}

std::string BelowRoot(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(slash + 1);
}

const std::string* InsideIncluded(const std::string& path, const IncludedObjects& included) {
  for (const auto& [each, templatePath] : included) {
    // The slash test keeps the match on whole names: "Instruments/Fan" covers
    // "Instruments/Fan/Blade" but not "Instruments/Fan2".
    if (path == each || (path.size() > each.size() && path.starts_with(each) && path[each.size()] == '/')) {
      return &templatePath;
    }
  }
  return nullptr;
}
