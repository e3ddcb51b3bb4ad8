#pragma once
// The UI's own pieces, mostly white so one sprite serves every tint: buttons with a lip under
// their face, cards, pills, bars, switches, badges, the level-progress pips, the shop's tiles
// and tab tracks, a glow and a starburst.
#include "tools/spritegen/Canvas.h"

namespace spritegen::ui {

// A raised button filling the canvas: a face with a darker lip below it. `round` makes it a disc.
void PaintButton(Canvas& canvas, bool round);
// A flat rounded panel filling the canvas, corner radius in design units.
void PaintCard(Canvas& canvas, float radius);
// A fully rounded bar filling the canvas.
void PaintPill(Canvas& canvas);
// A title banner with folded ends.
void PaintRibbon(Canvas& canvas);
void PaintKnob(Canvas& canvas);
void PaintDisc(Canvas& canvas);
void PaintGlow(Canvas& canvas);
void PaintBurst(Canvas& canvas);
// An upward triangle: the marker under the level being played.
void PaintMarker(Canvas& canvas);
void PaintStep(Canvas& canvas, bool reached);
// A top-to-bottom gradient over the whole canvas, edge to edge, for a full-screen backdrop.
void PaintCurtain(Canvas& canvas);

// Shop tile frames: the resting outline, the selected one (green, with a tick), the face
// behind a tile's picture, and the highlight that jumps between locked tiles.
void PaintTileNormal(Canvas& canvas);
void PaintTileSelected(Canvas& canvas);
void PaintTileFace(Canvas& canvas);
void PaintTileHighlight(Canvas& canvas);
// The tab track with slot `active` (0 pattern, 1 wire, 2 board) raised, blank for the tab's word.
void PaintTabTrack(Canvas& canvas, int active);

}  // namespace spritegen::ui
