#pragma once
// Copies of object trees, from a dormant template or from live objects, into a scene.
//
// The copy's root is named after the original plus "(Clone)"; children keep their names. Local
// position, rotation and scale are copied as they are, so under a parent the copy sits at the
// original's local placement relative to that parent (not at the original's world placement).
// Components are made through the FieldRegistry and get their registered fields and enabled
// flag; references into the copied tree point at the copy, references outside it are kept. A
// component type that is not registered cannot be copied: it is left out, with an error.
//
// Lifecycle: the whole tree is built and wired first, then put under `parent`, and only then do
// Awake and OnEnable run, depth-first, for the active objects, so a component's Awake already
// sees its referenced siblings filled in.
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// Into `parent`'s scene when there is a parent, else into `into`. Null (after an error in the
// log) when there is no scene to go into or the original is being destroyed.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, Scene* into = Scene::Current());

// Copies several trees in one go, keeping their names; references between them point at the
// copies. Scene files and templates that include other templates are built this way.
std::vector<GameObject*> InstantiateTrees(const std::vector<const GameObject*>& originals, Transform* parent,
                                          Scene& into);

}  // namespace engine
