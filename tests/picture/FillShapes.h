#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "picture/TestBitmap.h"

// The kinds of region a fill meets, at any size: one big region, white noise whose region is a
// web of paths a few pixels wide, serpentine mazes of one-pixel corridors running up and down or
// across, and the largest region of one colour in a dithered photo. Each comes with a seed
// inside the region of interest.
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

// The serpentine turned on its side: corridors in the even rows, walls in the odd ones.
inline FillShape HorizontalSerpentine(int size) {
    TestBitmap bitmap(size, size);
    for (int y = 1; y < size; y += 2) {
        const int gap = (y / 2) % 2 == 0 ? size - 1 : 0;
        for (int x = 0; x < size; ++x) {
            if (x != gap) bitmap.Set(x, y, 0);
        }
    }
    return {std::move(bitmap), 0, 0};
}

// A smooth colour picture of a few overlapping waves, Floyd–Steinberg dithered to the eight
// colours whose channels are 40 or 200, seeded in the largest 4-connected region of one colour:
// a region as ragged as a dithered photo's, with holes and dots of every size.
inline FillShape DitheredPhoto(int size) {
    TestBitmap bitmap(size, size);
    const double scale = 6.0 / size;
    std::vector<float> error(static_cast<std::size_t>(size + 2) * 3 * 2, 0.0f);
    for (int y = 0; y < size; ++y) {
        float* here = &error[static_cast<std::size_t>(y % 2) * (size + 2) * 3];
        float* below = &error[static_cast<std::size_t>((y + 1) % 2) * (size + 2) * 3];
        std::fill(below, below + (size + 2) * 3, 0.0f);
        for (int x = 0; x < size; ++x) {
            const double u = x * scale, v = y * scale;
            const double wave[3] = {std::sin(u) * std::cos(0.7 * v) + 0.3 * std::sin(3.1 * u + v),
                                    std::sin(0.8 * u + 1.3 * v) + 0.2 * std::cos(4.0 * v),
                                    std::cos(1.1 * u - 0.5 * v) * std::sin(0.9 * v + 1.0)};
            std::uint8_t level[3];
            for (int c = 0; c < 3; ++c) {
                const float wanted = static_cast<float>(120 + 90 * wave[c]) + here[(x + 1) * 3 + c];
                level[c] = wanted < 120 ? 40 : 200;
                const float e = wanted - level[c];
                here[(x + 2) * 3 + c] += e * 7 / 16;
                below[x * 3 + c] += e * 3 / 16;
                below[(x + 1) * 3 + c] += e * 5 / 16;
                below[(x + 2) * 3 + c] += e / 16;
            }
            bitmap.Set(x, y, MakeColour(level[0], level[1], level[2]));
        }
    }
    // The largest region: every region found once by a stack walk over a visited mask.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(size) * size, 0);
    std::vector<int> stack;
    std::size_t largest = 0;
    int seed = 0;
    for (int start = 0; start < size * size; ++start) {
        if (seen[start]) continue;
        const COLORREF colour = bitmap.At(start % size, start / size);
        std::size_t count = 0;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++count;
            const int x = i % size, y = i / size;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                const int j = ny * size + nx;
                if (nx < 0 || ny < 0 || nx >= size || ny >= size || seen[j] ||
                    bitmap.At(nx, ny) != colour) {
                    continue;
                }
                seen[j] = 1;
                stack.push_back(j);
            }
        }
        if (count > largest) largest = count, seed = start;
    }
    return {std::move(bitmap), seed % size, seed / size};
}

}  // namespace dorimo::testing
