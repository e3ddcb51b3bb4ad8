/*
 * Names a tree's objects for problem messages and walks those that are its own. Both uses rest on
 * the path below the root.
 */
#include "tools/assetcheck/CheckedTree.h"

namespace {

void Visit(const engine::GameObject& object, const CheckedTree& tree,
           const std::function<void(const engine::GameObject&)>& visit) {
  // Returning before the children are reached drops a whole included subtree along with its top
  // object.
  if (InsideIncluded(tree.Relative(object), tree.included)) return;
  visit(object);
  for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject(), tree, visit);
}

}  // namespace

std::string CheckedTree::RootName() const {
  if (!copy) return "";
  std::string name = copy->name();
  constexpr std::string_view kClone = "(Clone)";
  // "Shop(Clone)" becomes "Shop"; a scene root without the ending keeps its full name.
  if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
  return name;
}

std::string CheckedTree::Relative(const engine::GameObject& object) const { return BelowRoot(object.path()); }

std::string CheckedTree::Where(const engine::GameObject& object) const {
  const std::string relative = Relative(object);
  return "object '" + RootName() + (relative.empty() ? "" : "/" + relative) + "'";
}

void CheckedTree::ForEachOwnObject(const std::function<void(const engine::GameObject&)>& visit) const {
  if (copy) Visit(*copy, *this, visit);
}
