// The remembered component cast answers as dynamic_cast does, for every class asked in any
// order, and hands out the same pointer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class AsMarker : public Component {};
class SpecialAsMarker : public AsMarker {};
class Other : public Component {};
// Component is not the first base here, so the cast has to move the pointer.
class Mixin {
 public:
  virtual ~Mixin() = default;
  int padding[3] = {1, 2, 3};
};
class MixedAsMarker : public Mixin, public AsMarker {};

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
      &object->transform(), object->AddComponent<AsMarker>(), object->AddComponent<SpecialAsMarker>(),
      object->AddComponent<Other>(), object->AddComponent<MixedAsMarker>(), object->AddComponent<SpecialAsMarker>()};
  for (int round = 0; round < 2; ++round) {  // the second round reads what the first remembered
    ExpectSameAsDynamicCast<SpecialAsMarker>(components);
    ExpectSameAsDynamicCast<AsMarker>(components);
    ExpectSameAsDynamicCast<Other>(components);
    ExpectSameAsDynamicCast<MixedAsMarker>(components);
    ExpectSameAsDynamicCast<Transform>(components);
  }
  EXPECT_EQ(ComponentAs<AsMarker>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
