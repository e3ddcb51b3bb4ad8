/*
 * Builds the list of single sprites and the one glyph sheet. Each entry pairs a path and a size
 * with a closure that paints on a canvas handed to it later, so making the lists draws nothing.
 * Sizes are in design units, and the scale turns them into pixels. In the sheet, names, shapes,
 * tints and instrument numbers are matched by frame number alone, so a glyph that is added or
 * moved must change in all of them together.
 */
#include "tools/spritegen/Catalog.h"

#include <array>
#include <utility>

#include "tools/spritegen/Icons.h"
#include "tools/spritegen/InstrumentArt.h"
#include "tools/spritegen/Palette.h"
#include "tools/spritegen/SkinArt.h"
#include "tools/spritegen/UiArt.h"

namespace spritegen {
namespace {

using Paint = std::function<void(Canvas&)>;

// A white icon on a 100-unit canvas, tinted by whatever shows it.
Paint WhiteIcon(Shape (*icon)()) {
  // Keeps only the function pointer; the shape is built when the sprite is painted. It is laid
  // down unscaled in its own 100-unit coordinates, which is why these icons need a 100 x 100
  // canvas.
  return [icon](Canvas& canvas) { canvas.Fill(icon(), palette::White); };
}

void Add(std::vector<SpriteRecipe>& list, std::string path, float width, float height, float scale, Paint paint) {
  list.push_back({std::move(path), width, height, scale, std::move(paint)});
}

}  // namespace

// The names go in unescaped, so they must hold no quotes or backslashes. Only names after the
// first get a comma in front, so two names give ["star", "heart"] and an empty list gives [].
std::string SheetRecipe::SheetJson() const {
  std::string json = "{\n  \"grid\": {\"width\": " + std::to_string(cell) + ", \"height\": " + std::to_string(cell) +
                     ", \"count\": " + std::to_string(names.size()) + "},\n  \"names\": [";
  for (std::size_t i = 0; i < names.size(); ++i) json += (i ? ", \"" : "\"") + names[i] + "\"";
  return json + "]\n}\n";
}

std::vector<SpriteRecipe> Sprites() {
  std::vector<SpriteRecipe> list;
  // Buttons and panels, white so one sprite serves every tint.
  Add(list, "UI/ButtonWide", 640, 200, 0.5f, [](Canvas& c) { ui::PaintButton(c, false); });
  // At half a pixel per unit, 460 x 150 units become 230 x 75 pixels.
  Add(list, "UI/ButtonMedium", 460, 150, 0.5f, [](Canvas& c) { ui::PaintButton(c, false); });
  Add(list, "UI/ButtonSmall", 300, 120, 0.5f, [](Canvas& c) { ui::PaintButton(c, false); });
  Add(list, "UI/ButtonRound", 150, 150, 0.5f, [](Canvas& c) { ui::PaintButton(c, true); });
  Add(list, "UI/Pill", 150, 48, 1, [](Canvas& c) { ui::PaintPill(c); });
  Add(list, "UI/Card", 230, 295, 1, [](Canvas& c) { ui::PaintCard(c, 26); });
  Add(list, "UI/Dialog", 215, 190, 1, [](Canvas& c) { ui::PaintCard(c, 24); });
  Add(list, "UI/ShopCard", 245, 325, 1, [](Canvas& c) { ui::PaintCard(c, 26); });
  Add(list, "UI/Ribbon", 380, 75, 1, [](Canvas& c) { ui::PaintRibbon(c); });
  Add(list, "UI/Bar", 320, 24, 1, [](Canvas& c) { ui::PaintPill(c); });
  Add(list, "UI/SwitchTrack", 90, 45, 1, [](Canvas& c) { ui::PaintPill(c); });
  Add(list, "UI/Knob", 40, 40, 1, [](Canvas& c) { ui::PaintKnob(c); });
  Add(list, "UI/Disc", 64, 64, 1, [](Canvas& c) { ui::PaintDisc(c); });
  Add(list, "UI/Glow", 64, 64, 1, [](Canvas& c) { ui::PaintGlow(c); });
  Add(list, "UI/Burst", 128, 128, 1, [](Canvas& c) { ui::PaintBurst(c); });
  Add(list, "UI/Marker", 40, 30, 1, [](Canvas& c) { ui::PaintMarker(c); });
  // Two pixels per unit make this small picture 100 x 36 pixels.
  Add(list, "UI/StepOff", 50, 18, 2, [](Canvas& c) { ui::PaintStep(c, false); });
  // The transition curtain's backdrop: the game's blue deepening into its purple, stretched over
  // any screen shape.
  Add(list, "UI/Curtain", 32, 256, 1, [](Canvas& c) { ui::PaintCurtain(c); });
  Add(list, "UI/StepOn", 50, 18, 2, [](Canvas& c) { ui::PaintStep(c, true); });

  // Icons.
  const std::array<std::pair<const char*, Shape (*)()>, 16> white = {{{"Home", icons::Home},
                                                                       {"Retry", icons::Retry},
                                                                       {"Gear", icons::Gear},
                                                                       {"Bag", icons::Bag},
                                                                       {"Play", icons::Play},
                                                                       {"Video", icons::Video},
                                                                       {"Check", icons::Check},
                                                                       {"Close", icons::Close},
                                                                       {"Sound", icons::Sound},
                                                                       {"Vibrate", icons::Vibrate},
                                                                       {"Clock", icons::Clock},
                                                                       {"Moves", icons::Moves},
                                                                       {"Board", icons::Board},
                                                                       {"Star", icons::Star},
                                                                       {"Note", icons::Note},
                                                                       {"Cable", icons::Cable}}};
  // The first half of each pair ends the sprite's path, so renaming one renames the sprite. A
  // scale of 0.64 makes each icon 64 pixels square.
  for (const auto& [name, icon] : white) Add(list, std::string("Icons/") + name, 100, 100, 0.64f, WhiteIcon(icon));
  // Icons with several colours paint themselves instead of going through WhiteIcon. They take a
  // centre and a size: 96 on a 100-unit canvas leaves 2 units free on each side.
  Add(list, "Icons/Coin", 100, 100, 0.64f, [](Canvas& c) { icons::PaintCoin(c, c.centre(), 96); });
  Add(list, "Icons/Lock", 100, 100, 0.64f, [](Canvas& c) { icons::PaintLock(c, c.centre(), 92); });
  // The hand and the logo use the same 100 units at larger scales, giving 128 and 256 pixels.
  Add(list, "Icons/Hand", 100, 100, 1.28f, [](Canvas& c) { icons::PaintHand(c, c.centre(), 86); });
  Add(list, "Icons/Logo", 100, 100, 2.56f, [](Canvas& c) { icons::PaintLogo(c, c.centre(), 92); });

  // Shop tiles and tabs.
  Add(list, "Shop/TileNormal", 130, 130, 1, [](Canvas& c) { ui::PaintTileNormal(c); });
  Add(list, "Shop/TileSelected", 130, 130, 1, [](Canvas& c) { ui::PaintTileSelected(c); });
  Add(list, "Shop/TileFace", 130, 130, 1, [](Canvas& c) { ui::PaintTileFace(c); });
  Add(list, "Shop/TileHighlight", 130, 130, 1, [](Canvas& c) { ui::PaintTileHighlight(c); });
  // The three tracks have the same size and differ only in the index passed to the painter.
  Add(list, "Shop/TabPattern", 490, 65, 1, [](Canvas& c) { ui::PaintTabTrack(c, 0); });
  Add(list, "Shop/TabWire", 490, 65, 1, [](Canvas& c) { ui::PaintTabTrack(c, 1); });
  Add(list, "Shop/TabBoard", 490, 65, 1, [](Canvas& c) { ui::PaintTabTrack(c, 2); });
  // The closures run after this loop has ended, so `k` must be captured by value; a reference
  // would be left dangling.
  for (int k = 0; k < 6; ++k) {
    Add(list, "Shop/Pattern" + std::to_string(k), 100, 100, 1, [k](Canvas& c) { skins::PaintPattern(c, k); });
    Add(list, "Shop/Board" + std::to_string(k), 100, 100, 1, [k](Canvas& c) { skins::PaintBoard(c, k); });
  }
  for (int k = 0; k < 3; ++k) Add(list, "Shop/Wire" + std::to_string(k), 100, 100, 1, [k](Canvas& c) { skins::PaintWire(c, k); });

  // The instruments, in colour and as the grey silhouette still to be won.
  for (int k = 0; k < 8; ++k) {
    // The same index picks the name and the drawing, so the order of Names must match the order
    // instruments::Paint uses, and it must hold at least eight entries. Each instrument gives two
    // sprites of 160 x 160 pixels.
    const std::string name(instruments::Names[k]);
    Add(list, "Instruments/" + name, 100, 100, 1.6f, [k](Canvas& c) { instruments::Paint(c, k, true); });
    Add(list, "Instruments/" + name + "Shadow", 100, 100, 1.6f, [k](Canvas& c) { instruments::Paint(c, k, false); });
  }
  return list;
}

std::vector<SheetRecipe> Sheets() {
  // The inline pictures of rich-text labels ("<sprite=28> 300" shows the coin).
  SheetRecipe glyphs;
  glyphs.path = "UI/Glyphs";
  // With 8 columns the 32 names fill (32 + 7) / 8 = 4 rows.
  glyphs.cell = 48;
  glyphs.columns = 8;
  // A name's position is its frame number, the number that labels use, so inserting one in the
  // middle would shift the pictures of labels already written.
  glyphs.names = {"star", "heart", "note", "bolt", "clock", "moves", "board", "plug",
                  "home", "retry", "gear", "bag", "play", "video", "lock", "check",
                  "close", "sound", "vibrate", "hand", "gem", "cable", "fan", "lamp",
                  "washing", "toaster", "blender", "maracas", "coin", "tambourine", "trangle", "logo"};
  glyphs.paint = [](Canvas& c, int frame) {
    // Covers frames 0 to 21. The null entries at 14 and 19 keep the later shapes in step with
    // their names; those frames are the lock and the hand, which return before this table is
    // called.
    Shape (*const shapes[])() = {icons::Star, icons::Heart, icons::Note,  icons::Bolt,  icons::Clock,  icons::Moves,
                                 icons::Board, icons::Plug,  icons::Home,  icons::Retry, icons::Gear,   icons::Bag,
                                 icons::Play, icons::Video, nullptr,      icons::Check, icons::Close,  icons::Sound,
                                 icons::Vibrate, nullptr,   icons::Gem,   icons::Cable};
    const Rgba tints[] = {palette::Yellow, palette::Red, palette::Ink, palette::Orange};
    // These four tests must come before the instrument range below: frame 28 would find -1 in its
    // table, and frame 31 would read index 9, past its nine entries.
    if (frame == 14) return icons::PaintLock(c, c.centre(), 92);
    if (frame == 19) return icons::PaintHand(c, c.centre(), 86);
    if (frame == 28) return icons::PaintCoin(c, c.centre(), 96);
    if (frame == 31) return icons::PaintLogo(c, c.centre(), 92);
    if (frame >= 22) {
      static const int instrumentOf[] = {0, 1, 2, 3, 4, 5, -1, 6, 7};  // frames 22..30, 28 is the coin
      // Past the coin the instruments are one behind the frames: frame 27 is instrument 5, while
      // frame 29 reads index 7 and gives instrument 6.
      return instruments::Paint(c, instrumentOf[frame - 22], true);
    }
    // `tints` has entries for the first four frames only, so the range test must guard the lookup.
    // The gem at 20 is purple and the remaining shapes are ink.
    const Rgba tint = frame < 4 ? tints[frame] : frame == 20 ? palette::Purple : palette::Ink;
    // The shape is not scaled to the cell, so the canvas must measure 100 design units across,
    // whatever its size in pixels.
    c.Fill(shapes[frame](), tint);
  };
  return {glyphs};
}

}  // namespace spritegen
