/*
 * Asks for content by the same paths the game builds and reports what is absent or lacks the
 * component the game takes from it. Templates come from the shelf, while sounds are loaded through
 * the content root. Content that has a file but fails to load is told apart from content with no
 * file, so that the two get different treatment. The four passes share the problem list, and none
 * uses what another found.
 */
#include "tools/assetcheck/CodePathCheck.h"

#include <cctype>
#include <set>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/core/Const.h"
#include "game/core/Enums.h"
#include "game/effects/AudioManager.h"
#include "game/effects/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "tools/assetcheck/FailureReason.h"

namespace {

// The component the UI manager takes from each screen, on its root or (for the shop's skin
// panels) below it. The input blocker needs none: it only catches touches.
struct ScreenNeed {
  // A screen may have several rows, as "Shop" does, and each row is checked by itself.
  std::string_view screen;
  std::string_view component;
  // When false, the component must sit on the root itself; when true, the search covers the root
  // and everything under it.
  bool below;
};
constexpr ScreenNeed kScreenNeeds[] = {
    {"Loading", "UILoading", false},          {"Menu", "UIMenu", false},
    {"MenuCreative", "UIMenu", false},        {"GameplayCreative", "UIGameplayMove", false},
    {"GameplayTimeTrial", "UIGameplay", false}, {"Gameplay", "UIGameplay", false},
    {"Tutorial", "UITutorial", false},        {"Shop", "UIShop", false},
    {"Shop", "BoardSkin", true},              {"Shop", "WireSkin", true},
    {"Shop", "PatternSkin", true},            {"Settings", "UISettings", false},
    {"Result", "UIResult", false},            {"ResultTime", "UIResultTime", false},
    {"Lose", "UILose", false},                {"GetInstrument", "UIGetInstrument", false},
    {"Leave", "UILeave", false},              {"Transition", "UITransition", false},
};
constexpr std::string_view kInputBlocker = "Raycast";

// Searches depth-first, testing the object before its children. A type name the registry does not
// know counts as not carried, so a misspelt row in the table shows up as a problem with the
// screen.
bool Carries(const engine::GameObject& object, std::string_view typeName, bool below) {
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find(typeName);
  if (!type) return false;
  if (type->FindOn(object)) return true;
  if (!below) return false;
  for (const engine::Transform* child : object.transform().children()) {
    if (Carries(child->gameObject(), typeName, true)) return true;
  }
  return false;
}

// "Prefabs/Instruments/washing" → "Prefabs/Instruments/Washing".
std::string WithCapitalName(std::string path) {
  // Without a slash the whole path is the name; with a slash at the very end there is no letter to
  // change and the path comes back as it was.
  const std::size_t slash = path.rfind('/');
  const std::size_t first = slash == std::string::npos ? 0 : slash + 1;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  if (first < path.size()) path[first] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[first])));
  return path;
}

}  // namespace

// The two counters are not reset here, so a second run on the same object would add to the first.
void CodePathCheck::Run() {
  Screens();
  SoundEffects();
  ParticleEffects();
  Instruments();
}

const CheckedTree* CodePathCheck::Need(const std::string& path, const std::string& askedBy) {
  if (const CheckedTree* found = shelf_.Find(path)) return found;
  // Asks the index for a file instead of trying a load, which is what separates a missing template
  // from an unreadable one.
  if (!root_.FileFor(path, engine::AssetKind::Template)) {
    problems_.Add(ContentRoot::ExpectedFile(path, engine::AssetKind::Template), "", "missing: " + askedBy);
  }
  return nullptr;  // there but unreadable: reported under its own file already
}

void CodePathCheck::Screens() {
  for (const std::string& name : UIManager::ScreenTemplateNames()) {
    const std::string path = std::string(Const::UI_PATH) + name;
    const CheckedTree* screen = Need(path, "the UI manager loads this screen at start-up");
    if (!screen) continue;
    // Counted before the component checks, so a screen with problems still counts as found.
    ++screens_;
    for (const ScreenNeed& need : kScreenNeeds) {
      // The name is compared first, so the tree is searched just for the rows that belong to this
      // screen.
      if (need.screen != name || Carries(*screen->copy, need.component, need.below)) continue;
      problems_.Add(screen->file, screen->Where(*screen->copy),
                    "the screen carries no " + std::string(need.component) + (need.below ? " below its root" : ""));
    }
    if (name == kInputBlocker) {
      const engine::Graphic* catcher = screen->copy->GetComponent<engine::Graphic>();
      // A graphic further down the tree does not satisfy this, and neither does one on the root
      // with its raycastTarget switched off.
      if (!catcher || !catcher->raycastTarget) {
        problems_.Add(screen->file, screen->Where(*screen->copy),
                      "the input blocker needs a graphic on its root that catches touches");
      }
    }
  }
}

void CodePathCheck::SoundEffects() {
  const std::vector<std::string>& names = AudioManager::ClipNames();
  // A wrong count belongs to no single clip, so it is reported against the folder; the clips that
  // are named are still checked below.
  if (static_cast<int>(names.size()) != Const::TOTAL_SFX) {
    problems_.Add(std::string(Const::SFX_PATH), "",
                  "the audio manager names " + std::to_string(names.size()) + " effects for " +
                      std::to_string(Const::TOTAL_SFX) + " slots");
  }
  for (const std::string& name : names) {
    const std::string path = std::string(Const::SFX_PATH) + name;
    std::string why;
    // The clip is really loaded, not just looked up, so a file that exists but cannot be read is
    // caught too.
    if (root_.Load<engine::AudioClip>(path, &why)) {
      ++clips_;
      continue;
    }
    const std::string expected = ContentRoot::ExpectedFile(path, engine::AssetKind::AudioClip);
    bool anyFile = false;
    // A file of another kind under the same path means the name is not simply missing, and then
    // the store's own reason tells more.
    for (engine::AssetKind kind : {engine::AssetKind::AudioClip, engine::AssetKind::Template, engine::AssetKind::Sprite,
                                   engine::AssetKind::MaterialTable}) {
      anyFile = anyFile || root_.FileFor(path, kind).has_value();
    }
    if (!anyFile) {
      problems_.Add(expected, "", "missing: the audio manager loads this effect at start-up");
    } else {
      // The problem goes to the file the reason names: "cannot load Audio/SFX/Coin.wav: bad
      // header" gives that .wav file and "bad header". A reason that names no file is kept whole
      // under the expected one.
      const FailureReason blamed = FailureReason::Split(why, expected);
      problems_.Add(blamed.file, "", blamed.what);
    }
  }
}

void CodePathCheck::ParticleEffects() {
  for (const char* name : {ParticleManager::UNPLUG_EFFECT, ParticleManager::PLUG_EFFECT}) {
    const std::string path = std::string(Const::PARTICLE_PATH) + name;
    const CheckedTree* effect = Need(path, "a plug shows this effect when it leaves or enters a socket");
    // The particle system may sit anywhere in the effect's tree, not just on its root.
    if (effect && effect->copy->GetComponentsInChildren<engine::ParticleSystem>(true).empty()) {
      problems_.Add(effect->file, effect->Where(*effect->copy), "the effect has no ParticleSystem");
    }
  }
}

// First gathers every path asked for with the instrument type expected there, then checks them in
// one loop.
void CodePathCheck::Instruments() {
  struct Asked {
    std::string path;
    INSTRUMENT type;
    std::string why;
  };
  // Listed first, so if an instrument's own path leads to the same expected file, the missing
  // report gives this reason.
  std::vector<Asked> asked{{LevelController::LockedInstrumentPath(), INSTRUMENT::FAN,
                            "set-up puts this in place of a locked instrument"}};
  for (const engine::EnumEntry<INSTRUMENT>& entry : engine::EnumEntries<INSTRUMENT>()) {
    const std::string camel = LevelController::EditorInstrumentPath(entry.value);
    const std::string why = "the " + std::string(entry.name) + " instrument, asked for as " + camel + " in editor mode";
    asked.push_back({WithCapitalName(camel), entry.value, why});
    asked.push_back({camel, entry.value, why});
  }
  // Keyed by the expected file, so ".../washing" and ".../Washing" missing together make one
  // report: both expect ".../Washing.prefab.json".
  std::set<std::string> reported;
  for (const Asked& each : asked) {
    const CheckedTree* instrument = shelf_.Find(each.path);
    if (!instrument) {
      const std::string expected = ContentRoot::ExpectedFile(WithCapitalName(each.path), engine::AssetKind::Template);
      // The set is touched just when no file exists, so a template that has a file but is not on
      // the shelf passes without a "missing" report.
      if (!root_.FileFor(each.path, engine::AssetKind::Template) && reported.insert(expected).second) {
        problems_.Add(expected, "", "missing: " + each.why);
      }
      continue;
    }
    const LightBulb* bulb = instrument->copy->GetComponent<LightBulb>();
    if (!bulb) {
      problems_.Add(instrument->file, instrument->Where(*instrument->copy), "an instrument needs a LightBulb on its root");
    } else if (bulb->instrumentType != each.type) {
      problems_.Add(instrument->file, instrument->Where(*instrument->copy) + ", LightBulb.instrumentType",
                    "is " + std::string(engine::EnumName(bulb->instrumentType)) + ", but the template is asked for as " +
                        std::string(engine::EnumName(each.type)));
    }
  }
}
