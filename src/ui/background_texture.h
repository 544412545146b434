// The grey texture tiled over the main window's background.
#pragma once

#include <QImage>

namespace pagerprog::ui {

inline constexpr int kTextureSize = 100;

// A 100 x 100 pixel tile in the four greys C5C5C5, D5D5D5, CDCDCD and DEDEDE. It tiles
// seamlessly: its pattern repeats within the tile.
QImage background_texture();

}  // namespace pagerprog::ui
