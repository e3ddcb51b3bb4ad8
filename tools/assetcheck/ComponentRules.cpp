/*
 * Walks the objects a tree owns and tests each component against what the game indexes or looks up
 * in it. A component goes first to the rules for its class, found by dynamic cast, and then
 * through a table of list sizes that reads fields by name from the registry. Rules add to a shared
 * problem list and do not stop one another, so one run can report several problems for the same
 * component. The skin counts set how long the indexed material tables must be.
 */
#include "tools/assetcheck/ComponentRules.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Animator.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/LightBulb.h"
#include "game/board/ResourceManager.h"
#include "game/core/Const.h"
#include "game/core/Enums.h"
#include "game/shop/ShopSupport.h"
#include "game/shop/SkinButton.h"
#include "game/shop/SkinPanel.h"
#include "game/ui/CoinShower.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"

namespace {

// Gives "0 entries", "1 entry", "2 entries".
std::string Entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// Holds references to the tree, the counts and the problem list, so it must not outlive them; one
// is made for each tree.
class TreeRules {
 public:
  TreeRules(const CheckedTree& tree, const SkinCounts& skins, bool labelSprites, ProblemList& problems)
      : tree_(tree), skins_(skins), labelSprites_(labelSprites), problems_(problems) {}

  // These are separate tests and not an else chain because a component can fall under several
  // rules: a UIResult has both a reward label and rows in the list size table.
  void Check(const engine::Component& component) {
    if (const auto* resources = dynamic_cast<const ResourceManager*>(&component)) Resources(*resources);
    if (const auto* bulb = dynamic_cast<const LightBulb*>(&component)) Instrument(*bulb);
    if (const auto* panel = dynamic_cast<const SkinPanel*>(&component)) Panel(*panel);
    if (labelSprites_) LabelSprites(component);
    ListSizes(component);
  }

 private:
  // With a field the place reads "object 'Shop/Tabs', skin[2]"; with an empty one it ends after
  // the object.
  void Problem(const engine::Component& component, const std::string& field, const std::string& what) {
    problems_.Add(tree_.file, tree_.Where(component.gameObject()) + (field.empty() ? "" : ", " + field), what);
  }

  // A longer list passes. A list of 3 where 5 are needed reads "3 entries, needs 5", followed by
  // the reason in brackets.
  template <class List>
  void AtLeast(const engine::Component& owner, const char* field, const List& list, std::size_t size,
               const std::string& why) {
    if (list.size() < size) Problem(owner, field, Entries(list.size()) + ", needs " + std::to_string(size) + " (" + why + ")");
  }

  void Resources(const ResourceManager& table) {
    // Counted from the enum's own entries, so a colour added there raises the needed length of the
    // three tables below.
    const std::size_t colours = engine::EnumEntries<COLOR>().size();
    const std::string byColour = "one per colour, NONE included";
    AtLeast(table, "ResourceManager.backgroundColor", table.backgroundColor, Const::TOTAL_BGCOLOR,
            "the background colour cycle");
    AtLeast(table, "ResourceManager.socketMaterial", table.socketMaterial, colours, byColour);
    AtLeast(table, "ResourceManager.plugMaterial", table.plugMaterial, colours, byColour);
    AtLeast(table, "ResourceManager.instrumentMaterial", table.instrumentMaterial, colours, byColour);
    // Wire skin s of colour c is entry s * TOTAL_COLOR + c, c up to TOTAL_COLOR.
    const std::size_t ropes = static_cast<std::size_t>(skins_.wire) * Const::TOTAL_COLOR + 1;
    // The extra entry comes from the highest index. With 3 wire skins and a TOTAL_COLOR of 8, for
    // example, the last index is 2 * 8 + 8 = 24, so 25 entries are needed.
    const std::string byWire = std::to_string(skins_.wire) + " wire skins of " + std::to_string(Const::TOTAL_COLOR) +
                               " colours, and colour NONE";
    AtLeast(table, "ResourceManager.ropeMaterial", table.ropeMaterial, ropes, byWire);
    AtLeast(table, "ResourceManager.ropeNoShadowMaterial", table.ropeNoShadowMaterial, ropes, byWire);
    AtLeast(table, "ResourceManager.instrumentPadMaterial", table.instrumentPadMaterial,
            static_cast<std::size_t>(skins_.board), "one per board skin");
  }

  // An unset animator or renderer is passed over here; this rule looks just at what a set
  // reference contains.
  void Instrument(const LightBulb& bulb) {
    if (const engine::Animator* anim = bulb.anim.get()) {
      // Each state is looked up by itself, so an animator lacking both gives two problems.
      for (const char* state : {"Play", "Normal"}) {
        if (!anim->states.Find(state)) {
          Problem(bulb, "LightBulb.anim", "the animator has no state \"" + std::string(state) + "\"");
        }
      }
    }
    if (const engine::MeshRenderer* body = bulb.skinnedMeshRenderer.get(); body && body->materials().empty()) {
      Problem(bulb, "LightBulb.skinnedMeshRenderer", "the renderer has no material slot for the set's colour");
    }
  }

  // The length is skinTotal plus one because tiles are counted from index 0: a skinTotal of 8 asks
  // for 9 tiles, 0 to 8.
  void Panel(const SkinPanel& panel) {
    const std::size_t skins = static_cast<std::size_t>(panel.kind().skinTotal) + 1;
    AtLeast(panel, "skin", panel.skin, skins, "a tile for every skin of the panel");
    // Runs over the whole list and not just the required length, so spare tiles need the same
    // parts.
    for (std::size_t i = 0; i < panel.skin.size(); ++i) {
      const engine::GameObject* tile = panel.skin[i].get();
      // An empty slot still counts towards the length above, but has no parts to check.
      if (!tile) continue;
      const std::string field = "skin[" + std::to_string(i) + "]";
      if (!tile->GetComponent<engine::Image>()) Problem(panel, field, "the tile has no Image for its frame");
      if (!tile->GetComponent<engine::Toggle>()) Problem(panel, field, "the tile has no Toggle");
      if (!tile->GetComponent<SkinButton>()) Problem(panel, field, "the tile has no SkinButton");
      // The highlight is found by position, so the order of a tile's children matters. The count
      // is tested first so that child 1 is fetched just when it exists.
      const bool highlight = tile->transform().childCount() > 1 &&
                             tile->transform().GetChild(1)->gameObject().GetComponent<engine::Image>();
      if (!highlight) Problem(panel, field, "the tile's second child has no Image for the highlight");
    }
  }

  // Labels are checked as components of their own, but a reward label need not have the coin in
  // its own text, so it is reached through the screen that refers to it.
  void LabelSprites(const engine::Component& component) {
    if (const auto* label = dynamic_cast<const engine::Text*>(&component)) InlineSprites(*label);
    if (const auto* result = dynamic_cast<const UIResult*>(&component)) RewardLabel(*result, "UIResult", result->rewardText);
    if (const auto* trial = dynamic_cast<const UIResultTime*>(&component)) {
      RewardLabel(*trial, "UIResultTime", trial->rewardText);
    }
  }

  // Every "<sprite=N>" of the label's own text is a frame of its sheet.
  void InlineSprites(const engine::Text& label) {
    const std::string& text = label.text();
    constexpr std::string_view kTag = "<sprite=";
    // Searching again from one past the last match finds further tags in the same text, so a label
    // with three sprites is checked three times.
    for (std::size_t at = text.find(kTag); at != std::string::npos; at = text.find(kTag, at + 1)) {
      // The number ends at the first character that is not a digit, so "<sprite=28>" gives 28.
      const int frame = std::atoi(text.c_str() + at + kTag.size());
      Frame(label, "Text", frame);
    }
  }

  void RewardLabel(const engine::Component& screen, const char* type, const engine::Ref<engine::Text>& label) {
    // A label whose own text shows the coin is checked with its inline sprites.
    if (!label || label->text().find("<sprite=") != std::string::npos) return;
    if (!label->spriteSheet) {
      Problem(screen, std::string(type) + ".rewardText",
              "the label has no sprite sheet for the coin (sprite " + std::to_string(ComponentRules::kRewardCoinSprite) +
                  ")");
      return;
    }
    // Frames count from 0, so showing sprite 28 takes at least 29 frames; a sheet of exactly 28 is
    // reported.
    if (label->spriteSheet->frameCount() <= ComponentRules::kRewardCoinSprite) {
      Problem(screen, std::string(type) + ".rewardText",
              "its sprite sheet " + label->spriteSheet->path() + " has " + std::to_string(label->spriteSheet->frameCount()) +
                  " frames, the coin is sprite " + std::to_string(ComponentRules::kRewardCoinSprite));
    }
  }

  // The missing sheet is handled first because the other branch reads from it. A sheet of 20
  // frames holds 0 to 19, so frame 20 is already out of range.
  void Frame(const engine::Text& label, const char* field, int frame) {
    if (!label.spriteSheet) {
      Problem(label, field, "the text shows sprite " + std::to_string(frame) + " but the label has no sprite sheet");
    } else if (frame >= label.spriteSheet->frameCount()) {
      Problem(label, field,
              "the text shows sprite " + std::to_string(frame) + " but " + label.spriteSheet->path() + " has " +
                  std::to_string(label.spriteSheet->frameCount()) + " frames");
    }
  }

  // Reads the lists through the field registry, so a new size rule needs just a row in the table
  // and no code for its class.
  void ListSizes(const engine::Component& component) {
    const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(component);
    if (!type) return;
    for (const ListSizeRule& rule : ComponentRules::ListSizes()) {
      // Matches the component's exact type name, not its base classes, which is why the three skin
      // panels each have their own rows.
      if (rule.type != type->name()) continue;
      const engine::FieldBase* field = type->FindField(rule.field);
      if (!field) continue;
      // Writing the field out as JSON gives one way to count entries whatever the list's element
      // type; a value that is not an array counts as empty.
      const nlohmann::json value = field->Write(component, engine::FieldWriter(tree_.copy));
      const std::size_t size = value.is_array() ? value.size() : 0;
      // Seven entries pass a rule of at least 6 but fail one of exactly 6.
      const bool fits = rule.exact ? size == rule.size : size >= rule.size;
      if (fits) continue;
      Problem(component, type->name() + "." + std::string(rule.field),
              Entries(size) + ", needs " + (rule.exact ? "exactly " : "") + std::to_string(rule.size) + " (" +
                  std::string(rule.why) + ")");
    }
  }

  const CheckedTree& tree_;
  const SkinCounts& skins_;
  bool labelSprites_;
  ProblemList& problems_;
};

}  // namespace

// The rules object is captured by reference, which holds because the walk finishes before this
// function returns.
void ComponentRules::Run(const CheckedTree& tree) {
  TreeRules rules(tree, skins_, labelSprites_, problems_);
  tree.ForEachOwnObject([&rules](const engine::GameObject& object) {
    for (const auto& component : object.components()) rules.Check(*component);
  });
}

// The table is built on the first call and kept for the rest of the program, so the returned
// reference stays valid.
const std::vector<ListSizeRule>& ComponentRules::ListSizes() {
  static const std::size_t icons = static_cast<std::size_t>(CoinShower::ICONS);
  // NORMAL_FRAME is used as an index, so the list must be one longer than its value.
  static const std::size_t frames = static_cast<std::size_t>(shop_support::NORMAL_FRAME) + 1;
  // A size is the highest index used plus one, even where the low ones go unused: UIGetInstrument
  // opens with 1 to 3 and still needs 4. The coin icons are the rows that demand an exact length.
  static const std::vector<ListSizeRule> rules = {
      {"UIMenu", "progressionBar", 6, false, "five level steps and the instrument slot"},
      {"UIMenu", "currentStageBar", 5, false, "a marker for each of the five level steps"},
      {"UIMenu", "progressionBarSpr", 2, false, "a step not reached and a step reached"},
      {"UIMenu", "instrumentSpr", 4, false, "the instruments of levels 1 to 20, indices 0 to 3"},
      {"UIResult", "instrumentBG", 4, false, "the instruments shown after levels 1 to 20, indices 0 to 3"},
      {"UIResult", "instrumentFill", 4, false, "the instruments shown after levels 1 to 20, indices 0 to 3"},
      {"UIResult", "getCoin", icons, true, "the coin shower's icons"},
      {"UIResultTime", "getCoin", icons, true, "the coin shower's icons"},
      {"UILose", "instrumentBG", 7, false, "the instruments shown on the lose screen, indices 0 to 6"},
      {"UILose", "instrumentFill", 7, false, "the instruments shown on the lose screen, indices 0 to 6"},
      {"UILose", "getCoin", icons, true, "the coin shower's icons"},
      {"UIGetInstrument", "instrumentFill", 4, false, "the instruments the reward opens with, indices 1 to 3"},
      {"UIShop", "tabSpr", 3, false, "one per tab: board, wire, pattern"},
      {"PatternSkin", "skinSpr", frames, false, "the selected and the normal tile frame"},
      {"WireSkin", "skinSpr", frames, false, "the selected and the normal tile frame"},
      {"BoardSkin", "skinSpr", frames, false, "the selected and the normal tile frame"},
      {"PatternSkin", "getCoin", icons, true, "the coin shower's icons"},
      {"WireSkin", "getCoin", icons, true, "the coin shower's icons"},
      {"BoardSkin", "getCoin", icons, true, "the coin shower's icons"},
  };
  return rules;
}
