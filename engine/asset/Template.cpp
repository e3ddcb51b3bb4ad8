/*
 * Takes the first root of a template's dormant scene as its tree and copies it through the
 * GameObject overload; an empty template logs an error and gives null.
 */
#include "engine/asset/Template.h"

#include "engine/base/Log.h"
#include "engine/scene/Instantiate.h"

namespace engine {

GameObject* Template::root() const {
  return scene_.roots().empty() ? nullptr : &scene_.roots().front()->gameObject();
}

GameObject* Instantiate(const Template& original, Transform* parent, Scene* into) {
  GameObject* root = original.root();
  if (!root) {
    Log::Error("Instantiate: template '" + original.path() + "' is empty");
    return nullptr;
  }
  return Instantiate(*root, parent, into);
}

}  // namespace engine
