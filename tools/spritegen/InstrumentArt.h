#pragma once
// Pictures of the eight instruments for the progress displays and the reward pop-up: each in
// its colours, or as a flat grey silhouette with faint details (the one still to be won). The
// two versions line up pixel for pixel, so a fill of the colour one over the grey one shows
// how far the player has got.
#include <string_view>

#include "tools/spritegen/Canvas.h"

namespace spritegen::instruments {

// The eight instruments by their template names: Fan, Lamp, Washing, Toaster, Blender,
// Maracas, Tambourine, Trangle.
inline constexpr std::string_view Names[8] = {"Fan", "Lamp", "Washing", "Toaster", "Blender", "Maracas", "Tambourine", "Trangle"};

// Paints instrument `index` (of Names) over the whole canvas, in colour or as a silhouette.
void Paint(Canvas& canvas, int index, bool coloured);

}  // namespace spritegen::instruments
