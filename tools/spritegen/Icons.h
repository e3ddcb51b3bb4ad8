#pragma once
// The game's icons. Plain icons are one shape, drawn white and tinted by the UI; each is
// designed in a 100 x 100 box and placed with Place. A few are painted in their own colours
// (the coin, the lock, the tutorial hand, the game's plug) straight onto a canvas.
#include "tools/spritegen/Canvas.h"
#include "tools/spritegen/Shape.h"

namespace spritegen::icons {

// `shape` (made in the 100-unit box) centred on `centre`, `size` units across.
Shape Place(const Shape& shape, Point centre, float size);

Shape Home();
Shape Retry();
Shape Gear();
Shape Bag();
Shape Play();
Shape Video();
Shape Check();
Shape Close();
Shape Sound();
Shape Vibrate();
Shape Clock();
Shape Moves();
Shape Board();
Shape Star();
Shape Note();
Shape Heart();
Shape Bolt();
Shape Gem();
Shape Plug();
// A wavy wire with a plug end.
Shape Cable();

void PaintCoin(Canvas& canvas, Point centre, float size);
void PaintLock(Canvas& canvas, Point centre, float size);
void PaintHand(Canvas& canvas, Point centre, float size);
// The game's mark: a blue plug on its cable.
void PaintLogo(Canvas& canvas, Point centre, float size);

}  // namespace spritegen::icons
