#include "game/board/Holder.h"

#include "game/board/BoardSettings.h"
#include "game/board/ColourMark.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameManager.h"

SJ_REGISTER_COMPONENT(Holder, "Holder") {
  fields.Add("socket", &Holder::socket);
  fields.Add("needColor", &Holder::needColor);
  fields.Add("isAvailable", &Holder::isAvailable);
  fields.Operation("SetColor", &Holder::SetColor);
}

void Holder::SetColor() {
  ResourceManager* resources = ResourceManager::Instance();
  if (!resources || !socket) return;
  engine::MaterialRef material;
  if (needColor != COLOR::NONE) {
    material = ResourceManager::At(resources->socketMaterial, static_cast<int>(needColor), "socketMaterial",
                                   gameObject().path());
  } else if (BoardSettings::Game().isCreativeSocket) {
    material = resources->secondGrey;
  } else {
    material = ResourceManager::At(resources->socketMaterial, 0, "socketMaterial", gameObject().path());
  }
  // A missing table entry leaves the socket as it was authored.
  if (material.table) socket->SetMaterial(0, std::move(material));
  // The emblem sits in the socket's dark hole in the bright colour of the plug it wants.
  engine::MaterialRef ink;
  if (needColor != COLOR::NONE) {
    ink = ResourceManager::At(resources->plugMaterial, static_cast<int>(needColor), "plugMaterial", gameObject().path());
  }
  ColourMark::Show(gameObject(), *socket, needColor, std::move(ink));
}

void Holder::OnEnable() {
  isAvailable = true;
  SetColor();
}
