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

TEST(ComponentAs, AnObjectsLookupsFindWhatDynamicCastFinds) {
  // GetComponent and its kin ask by remembered answer for component classes and by
  // dynamic_cast for other bases (Mixin); a class first seen after a lookup still counts.
  Scene scene;
  GameObject* object = scene.CreateObject("Object");
  object->AddComponent<Other>();
  EXPECT_EQ(object->GetComponent<AsMarker>(), nullptr);
  EXPECT_EQ(object->GetComponent<Mixin>(), nullptr);
  MixedAsMarker* mixed = object->AddComponent<MixedAsMarker>();
  SpecialAsMarker* special = object->AddComponent<SpecialAsMarker>();
  EXPECT_EQ(object->GetComponent<AsMarker>(), static_cast<AsMarker*>(mixed));
  EXPECT_EQ(object->GetComponent<Mixin>(), static_cast<Mixin*>(mixed));
  EXPECT_EQ(object->GetComponent<SpecialAsMarker>(), special);
  EXPECT_EQ(object->GetComponents<AsMarker>(), (std::vector<AsMarker*>{mixed, special}));
  GameObject* child = scene.CreateObject("Child", &object->transform());
  AsMarker* below = child->AddComponent<AsMarker>();
  EXPECT_EQ(object->GetComponentsInChildren<AsMarker>(), (std::vector<AsMarker*>{mixed, special, below}));
  EXPECT_EQ(object->GetComponentsInChildren<Mixin>(), (std::vector<Mixin*>{mixed}));
}

}  // namespace
