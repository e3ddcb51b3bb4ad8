#pragma once
// An authoring aid on a board template: while `update` is set it gathers the sockets below and
// makes a colour list of the same length, all NONE, then clears `update`.
#include <vector>

#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"

class Holder;

class SetupPad : public engine::Component {
 public:
  SJ_COMPONENT(SetupPad);

 private:
  std::vector<engine::Ref<Holder>> holder;

 public:
  std::vector<COLOR> color;
  bool update = false;

  const std::vector<engine::Ref<Holder>>& Holders() const { return holder; }

 protected:
  void Update() override;
};
