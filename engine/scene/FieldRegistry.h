#pragma once
// Every component type that templates, copies and state dumps know about, by name and by C++
// type. A type registers once, in its own .cpp, its name, a factory and its fields:
//
//   // Holder.h, in the public part of the class
//   SJ_COMPONENT(Holder);
//   // Holder.cpp
//   SJ_REGISTER_COMPONENT(Holder, "Holder") {
//     fields.Add("socket", &Holder::socket);        // Ref<MeshRenderer>
//     fields.Add("needColor", &Holder::needColor);  // a named enum
//     fields.Operation("Release", &Holder::Release);  // a named operation (Operation.h)
//   }
//
// Nothing registers itself at static-initialisation time: a registrar object in a static
// library is dropped by the linker when nothing else uses its object file, which is exactly the
// case for a component only ever made from templates. Instead each module has one function
// that calls RegisterType() of its components (RegisterBoardComponents() calls
// Holder::RegisterType(), ...), the application calls those before loading anything, and tests
// call the ones they need. Registering the same type again under the same name does nothing.
// The registry is filled at start-up and only read afterwards, so loaders on other threads can
// read it without locks; registration itself is not thread-safe.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/ComponentType.h"

namespace engine {

class FieldRegistry {
 public:
  static FieldRegistry& Instance();
  FieldRegistry(const FieldRegistry&) = delete;
  FieldRegistry& operator=(const FieldRegistry&) = delete;

  // `describe(FieldList<T>&)` adds the fields. Null (after an error in the log) when the name
  // or the type is already registered the other way round.
  template <class T, class Describe>
  const ComponentType* Register(std::string name, Describe&& describe) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    const ComponentType* known = nullptr;
    if (!IsNew(name, std::type_index(typeid(T)), known)) return known;
    auto type = std::make_unique<ComponentType>(std::move(name), std::type_index(typeid(T)), FactoryOf<T>(),
                                                [](const GameObject& object) -> Component* {
                                                  return object.GetComponent<T>();
                                                });
    FieldList<T> fields(type->fields_, type->operations_);
    std::forward<Describe>(describe)(fields);
    return Add(std::move(type));
  }
  template <class T>
  const ComponentType* Register(std::string name) {
    return Register<T>(std::move(name), [](FieldList<T>&) {});
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  template <class T>
  const ComponentType* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of this very component (its dynamic type), or null.
  const ComponentType* TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }

 private:
  FieldRegistry() = default;

  template <class T>
  static ComponentType::Factory FactoryOf() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    } else {
      return nullptr;
    }
  }
  // False when the type is known already; `known` is then its entry, or null on a conflict.
  bool IsNew(const std::string& name, std::type_index type, const ComponentType*& known) const;
  const ComponentType* Add(std::unique_ptr<ComponentType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, const ComponentType*, std::less<>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

// Registers the engine's own component types, module by module (the scene module's is the
// Transform, so references can name it). The application calls it once before loading
// anything, then the game's own registration; each engine module that brings components adds
// its call here.
void RegisterEngineComponents();

}  // namespace engine

// In the public part of a component class: declares its registration, which may name private
// members because it is a member itself.
#define SJ_COMPONENT(Type)  \
  static void RegisterType(); \
  static void DescribeFields(::engine::FieldList<Type>& fields)

// In the component's .cpp, followed by the body that fills `fields`.
#define SJ_REGISTER_COMPONENT(Type, name)                                                     \
  void Type::RegisterType() { ::engine::FieldRegistry::Instance().Register<Type>(name, &Type::DescribeFields); } \
  void Type::DescribeFields([[maybe_unused]] ::engine::FieldList<Type>& fields)
