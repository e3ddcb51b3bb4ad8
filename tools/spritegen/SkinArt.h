#pragma once
// The pictures on the shop's tiles: the six plug patterns (the board's plug shapes: rounded
// block, cylinder, block, capsule, ball, cone), the three wire skins and the six board skins.
#include "tools/spritegen/Canvas.h"

namespace spritegen::skins {

void PaintPattern(Canvas& canvas, int skin);
void PaintWire(Canvas& canvas, int skin);
void PaintBoard(Canvas& canvas, int skin);

}  // namespace spritegen::skins
