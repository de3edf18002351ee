#pragma once

#include <random>

#include "picture/TestBitmap.h"

// The three kinds of region a fill meets, at any size: one big region, white noise whose region
// is a web of paths a few pixels wide, and a serpentine maze of one-pixel corridors. Each comes
// with a seed inside the region of interest.
namespace dorimo::testing {

struct FillShape {
    TestBitmap bitmap;
    int seedX;
    int seedY;
};

// White with a black frame and a scatter of small black islands: one large region around them.
inline FillShape BigRegion(int size) {
    TestBitmap bitmap(size, size);
    for (int i = 0; i < size; ++i) {
        bitmap.Set(i, 0, 0);
        bitmap.Set(i, size - 1, 0);
        bitmap.Set(0, i, 0);
        bitmap.Set(size - 1, i, 0);
    }
    for (int y = 37; y < size - 4; y += 61) {
        for (int x = 23 + y % 17; x < size - 4; x += 53) {
            for (int k = 0; k < 3; ++k) bitmap.Set(x + k, y + k, 0);
        }
    }
    return {std::move(bitmap), size / 2, size / 2 + 1};
}

// Each pixel white with probability 0.65 (above the percolation threshold, so most white pixels
// form one region), otherwise black; seeded at the white pixel nearest the centre on its row.
inline FillShape Noise(int size, unsigned seed = 5) {
    TestBitmap bitmap(size, size);
    std::mt19937 random(seed);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (random() % 100 >= 65) bitmap.Set(x, y, 0);
        }
    }
    int x = size / 2;
    while (x + 1 < size && bitmap.At(x, size / 2) != 0xFFFFFF) ++x;
    return {std::move(bitmap), x, size / 2};
}

// One-pixel white corridors in the even columns between one-pixel black walls in the odd ones,
// each wall open at the top or the bottom in turn: one corridor that snakes across the picture.
inline FillShape Serpentine(int size) {
    TestBitmap bitmap(size, size);
    for (int x = 1; x < size; x += 2) {
        const int gap = (x / 2) % 2 == 0 ? size - 1 : 0;
        for (int y = 0; y < size; ++y) {
            if (y != gap) bitmap.Set(x, y, 0);
        }
    }
    return {std::move(bitmap), 0, 0};
}

}  // namespace dorimo::testing
