// A test image whose every byte differs from its neighbours, so a codec that touches a
// byte it should not is seen at once.
#pragma once

#include <cstddef>

#include "image/pager_image.h"

namespace pagerprog::testing {

inline PagerImage patterned_image() {
    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(0x5B + 37 * i);
    }
    return image;
}

}  // namespace pagerprog::testing
