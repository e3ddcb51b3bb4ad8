/*
 * Gives each asset kind a fixed lower-case name; a value outside the enum comes out as plain
 * "asset".
 */
#include "engine/asset/Asset.h"

namespace engine {

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template: return "template";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::Sprite: return "sprite";
    case AssetKind::MaterialTable: return "material table";
    case AssetKind::Font: return "font";
  }
  return "asset";
}

}  // namespace engine
