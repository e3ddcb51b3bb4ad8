// The remembered component cast answers as dynamic_cast does, for every class asked in any
// order, and hands out the same pointer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Marker : public Component {};
class SpecialMarker : public Marker {};
class Other : public Component {};
// Component is not the first base here, so the cast has to move the pointer.
class Mixin {
 public:
  virtual ~Mixin() = default;
  int padding[3] = {1, 2, 3};
};
class MixedMarker : public Mixin, public Marker {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& components) {
  for (Component* component : components) {
    EXPECT_EQ(ComponentAs<T>(component), dynamic_cast<T*>(component)) << typeid(*component).name();
    const Component* constant = component;
    EXPECT_EQ(ComponentAs<T>(constant), dynamic_cast<const T*>(constant));
  }
}

TEST(ComponentAs, AnswersAsDynamicCastForEveryClassAskedTwice) {
  Scene scene;
  GameObject* object = scene.CreateObject("Object");
  const std::vector<Component*> components = {
      &object->transform(), object->AddComponent<Marker>(), object->AddComponent<SpecialMarker>(),
      object->AddComponent<Other>(), object->AddComponent<MixedMarker>(), object->AddComponent<SpecialMarker>()};
  for (int round = 0; round < 2; ++round) {  // the second round reads what the first remembered
    ExpectSameAsDynamicCast<SpecialMarker>(components);
    ExpectSameAsDynamicCast<Marker>(components);
    ExpectSameAsDynamicCast<Other>(components);
    ExpectSameAsDynamicCast<MixedMarker>(components);
    ExpectSameAsDynamicCast<Transform>(components);
  }
  EXPECT_EQ(ComponentAs<Marker>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
