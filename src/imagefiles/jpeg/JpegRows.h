#pragma once

#include <cstddef>
#include <vector>

#include "imagefiles/jpeg/JpegErrors.h"
#include "picture/Picture.h"

namespace dorimo {

// Every row of the picture's bottom-up surface, top row first, as the library reads or writes
// them: handed over all at once, so that it takes as many rows per call as it can use.
inline std::vector<JSAMPROW> SurfaceRows(const Picture& picture) {
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(picture.height()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = picture.bits() + (rows.size() - 1 - y) * std::size_t(picture.stride());
    }
    return rows;
}

}  // namespace dorimo
