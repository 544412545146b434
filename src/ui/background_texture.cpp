#include "ui/background_texture.h"

#include <array>
#include <cstdint>

namespace pagerprog::ui {

QImage background_texture() {
    static constexpr std::array<QRgb, 4> kGreys{0xFFC5C5C5u, 0xFFD5D5D5u, 0xFFCDCDCDu, 0xFFDEDEDEu};
    QImage tile(kTextureSize, kTextureSize, QImage::Format_RGB32);
    // A fine brushed-metal grain: a small deterministic hash per pixel chooses the grey,
    // biased to the two middle tones so the surface reads as an even light grey. Every
    // input wraps at the tile size, so the tile joins its neighbours without a seam.
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                              static_cast<std::uint32_t>(y / 2) * 668265263u;
            h = (h ^ (h >> 13)) * 1274126177u;
            h ^= h >> 16;
            const unsigned pick = h % 8u;
            // 0,1 -> C5; 2,3,4 -> CD; 5,6 -> D5; 7 -> DE
            const int index = pick < 2 ? 0 : pick < 5 ? 2 : pick < 7 ? 1 : 3;
            tile.setPixel(x, y, kGreys[static_cast<std::size_t>(index)]);
        }
    }
    return tile;
}

}  // namespace pagerprog::ui
