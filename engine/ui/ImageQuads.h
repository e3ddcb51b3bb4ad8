#pragma once
// The quads that draw one Image: its picture (a whole sprite or a sheet frame, stretched over
// the rect) or a plain colour, cut down by its fill when it is a Filled image:
//   Horizontal  the left `fillAmount` of the rect
//   Vertical    the bottom `fillAmount`
//   Radial360   a wedge from the top (12 o'clock) clockwise through fillAmount × 360°, drawn
//               as triangles fanned from the centre (quads with their last corner repeated)
// The picture's uvs are cut with it, so a fill uncovers the picture rather than squeezing it.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/ui/UiAffine.h"

namespace engine {

class Image;

// Appends the quads of `image` laid out at `rect` (screen pixels before `placement`) in
// `color`; none when there is nothing to see. Returns how many it appended.
int AppendImageQuads(const Image& image, const Rect& rect, const UiAffine& placement, Color color,
                     std::vector<UiQuad>& quads);

}  // namespace engine
