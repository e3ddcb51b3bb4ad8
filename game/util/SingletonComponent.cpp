/*
 * Names a component type for the manager base's carrier object and tells from the scene's root and
 * object counts whether it is being unloaded.
 */
#include "game/util/SingletonComponent.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "engine/scene/FieldRegistry.h"

namespace singleton_detail {

std::string TypeName(std::type_index type) {
  if (const engine::ComponentType* known = engine::FieldRegistry::Instance().Find(type)) return known->name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as deleter.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(type.name());
}

bool IsClosing(const engine::Scene& scene) { return scene.roots().empty() && scene.objectCount() > 0; }

}  // namespace singleton_detail
