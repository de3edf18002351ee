/*
 * Trains 256 colours on a picture of three-byte samples, then gives each sample the index of its
 * nearest colour. RunPlainNeuQuant learns in integers at 16 times byte scale, scales the units
 * back to bytes, copies them into colourMap, and only then sorts them by c1 and builds netindex.
 * PlainSearch needs both the sorted network and netindex, so it can only run once those steps are
 * done. The order of visits and the rounding decide ties and last digits, so reordering steps
 * changes the result.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// A second, deliberately plain reading of the NeuQuant reference (later release, sampling factor
// 1, the small-picture guards), written line by line after its description without any regard
// for speed, so that the fast network can be checked against it on any picture.
namespace dorimo::testing {

struct PlainNeuQuantResult {
    std::vector<std::uint8_t> colourMap;  // 256 entries of c0, c1, c2 by colour index
    std::vector<int> indices;             // the search's answer for every sample
    int network[256][4];                  // sorted by c1, with the colour index
    // For each c1 value, the position in the sorted network where the search starts.
    int netindex[256];
};

// inxsearch
inline int PlainSearch(const PlainNeuQuantResult& result, int b, int g, int r) {
    const int netsize = 256;
    const int(*network)[4] = result.network;
    const int* netindex = result.netindex;
    // 1000 is above the greatest possible distance, 3 * 255 = 765, so the first entry visited is
    // taken and -1 does not survive a search for byte values.
    int bestd = 1000, best = -1;
    // The same accumulation on both walks, from the green difference `dist`.
    const auto consider = [&](const int* p, int dist) {
        if (dist < 0) dist = -dist;
        int a = p[0] - b;
        if (a < 0) a = -a;
        dist += a;
        // The sum only grows, so an entry is dropped as soon as its partial sum reaches the best.
        // The strict comparison keeps the earlier entry on a tie, which makes the order of the
        // walks part of the answer.
        if (dist < bestd) {
            a = p[2] - r;
            if (a < 0) a = -a;
            dist += a;
            if (dist < bestd) {
                bestd = dist;
                best = p[3];
            }
        }
    };
    // Two walks leave the starting position, one towards greater c1 and one towards smaller,
    // taking turns with the upward one first.
    int up = netindex[g], dn = up - 1;
    while (up < netsize || dn >= 0) {
        if (up < netsize) {
            const int* p = network[up];
            const int dist = p[1] - g;
            // Entries are sorted by c1, so once the c1 difference alone reaches bestd nothing
            // further along can win, and the walk is ended by moving its position out of range.
            // The difference is negative here when g is above the greatest c1; consider takes its
            // absolute value.
            if (dist >= bestd) {
                up = netsize;
            } else {
                up++;
                consider(p, dist);
            }
        }
        if (dn >= 0) {
            const int* p = network[dn];
            const int dist = g - p[1];
            if (dist >= bestd) {
                dn = -1;
            } else {
                dn--;
                consider(p, dist);
            }
        }
    }
    return best;
}

// The picture must consist of whole three-byte samples, or the sampling walk below loses its
// alignment. An empty picture skips learning and gives the grey ramp, entry k being (k, k, k),
// with no indices.
inline PlainNeuQuantResult RunPlainNeuQuant(const std::vector<std::uint8_t>& picture) {
    const int netsize = 256;
    PlainNeuQuantResult result;
    int(&network)[256][4] = result.network;
    int(&netindex)[256] = result.netindex;
    int bias[256];
    int freq[256];
    int radpower[32];

    const int lengthcount = static_cast<int>(picture.size());
    for (int i = 0; i < netsize; i++) {
        // Units start as an even grey ramp at 16 times byte scale, so unit 10 starts at 160.
        network[i][0] = network[i][1] = network[i][2] = (i << 12) / netsize;
        freq[i] = 65536 / netsize;
        bias[i] = 0;
    }

    // learn
    const int alphadec = 30;
    const int samplepixels = lengthcount / 3;
    int delta = samplepixels / 100;
    // Without this, a picture of fewer than 100 samples would divide by zero in i % delta; with
    // it, the rates decay after every sample.
    if (delta == 0) delta = 1;
    int alpha = 1024;
    int radius = 2048;
    int rad = radius >> 6;
    if (rad <= 1) rad = 0;
    // The weight falls off with the square of the distance from the winner. At i = 0 it is alpha *
    // 256, at most 262144, the divisor used for neighbours. The first rad is 2048 >> 6 = 32, which
    // just fills the array.
    for (int i = 0; i < rad; i++) radpower[i] = alpha * (((rad * rad - i * i) * 256) / (rad * rad));
    int step;
    // Below 1509 bytes the samples are taken in order. Otherwise the step is three times a prime
    // that does not divide the length, so the walk reaches every sample once before repeating.
    if (lengthcount < 1509)
        step = 3;
    else if (lengthcount % 499 != 0)
        step = 3 * 499;
    else if (lengthcount % 491 != 0)
        step = 3 * 491;
    else if (lengthcount % 487 != 0)
        step = 3 * 487;
    else
        step = 3 * 503;

    int pos = 0;
    int i = 0;
    while (i < samplepixels) {
        const int b = picture[pos] << 4;
        const int g = picture[pos + 1] << 4;
        const int r = picture[pos + 2] << 4;

        // contest
        int bestd = 0x7FFFFFFF, bestbiasd = 0x7FFFFFFF, bestpos = -1, bestbiaspos = -1;
        for (int k = 0; k < netsize; k++) {
            int dist = network[k][0] - b;
            if (dist < 0) dist = -dist;
            int a = network[k][1] - g;
            if (a < 0) a = -a;
            dist += a;
            a = network[k][2] - r;
            if (a < 0) a = -a;
            dist += a;
            if (dist < bestd) {
                bestd = dist;
                bestpos = k;
            }
            // Each win lowers the unit's bias by 65536, which is 16 after the shift, so a frequent
            // winner looks 16 further away per win and others get their turn.
            const int biasdist = dist - ((bias[k]) >> 12);
            if (biasdist < bestbiasd) {
                bestbiasd = biasdist;
                bestbiaspos = k;
            }
            // The decay and the win below keep bias[k] equal to 1024 * (256 - freq[k]); changing
            // one without the other breaks that balance.
            const int betafreq = freq[k] >> 10;
            freq[k] -= betafreq;
            bias[k] += betafreq << 10;
        }
        // The closest unit is charged for the win, but the unit with the best biased distance is
        // the one that moves.
        freq[bestpos] += 64;
        bias[bestpos] -= 65536;
        const int j = bestbiaspos;

        // altersingle
        network[j][0] -= (alpha * (network[j][0] - b)) / 1024;
        // Division rounds towards zero for both signs, where a right shift would turn -5 / 1024
        // into -1 instead of 0.
        network[j][1] -= (alpha * (network[j][1] - g)) / 1024;
        network[j][2] -= (alpha * (network[j][2] - r)) / 1024;

        // alterneigh
        if (rad) {
            int lo = j - rad;
            // lo and hi are both exclusive, so -1 still lets the walk reach unit 0.
            if (lo < -1) lo = -1;
            int hi = j + rad;
            if (hi > netsize) hi = netsize;
            int up = j + 1, dn = j - 1, m = 1;
            while (up < hi || dn > lo) {
                // Units at the same distance on either side share a weight. m starts at 1 because
                // the winner has already moved, and ends at rad - 1 at most.
                const int a = radpower[m++];
                if (up < hi) {
                    int* p = network[up++];
                    p[0] -= (a * (p[0] - b)) / 262144;
                    p[1] -= (a * (p[1] - g)) / 262144;
                    p[2] -= (a * (p[2] - r)) / 262144;
                }
                if (dn > lo) {
                    int* p = network[dn--];
                    p[0] -= (a * (p[0] - b)) / 262144;
                    p[1] -= (a * (p[1] - g)) / 262144;
                    p[2] -= (a * (p[2] - r)) / 262144;
                }
            }
        }

        pos += step;
        // One subtraction is enough because the step is never longer than the picture.
        if (pos >= lengthcount) pos -= lengthcount;
        i++;
        if (i % delta == 0) {
            // The first decay takes alpha from 1024 to 990 and radius from 2048 to 1980, so rad
            // drops from 32 to 30. The weights depend on both and are rebuilt.
            alpha -= alpha / alphadec;
            radius -= radius / 30;
            rad = radius >> 6;
            if (rad <= 1) rad = 0;
            for (int k = 0; k < rad; k++) {
                radpower[k] = alpha * (((rad * rad - k * k) * 256) / (rad * rad));
            }
        }
    }

    // unbiasnet, rounding and clamping
    for (int k = 0; k < netsize; k++) {
        for (int c = 0; c < 3; c++) {
            int v = (network[k][c] + 8) >> 4;
            if (v > 255) v = 255;
            network[k][c] = v;
        }
        // The sort below moves whole rows, so the colour index has to travel with its colour.
        network[k][3] = k;
    }
    // Copied before the sort, so that entry k is still colour index k.
    result.colourMap.resize(768);
    for (int k = 0; k < netsize; k++) {
        for (int c = 0; c < 3; c++) result.colourMap[3 * k + c] = std::uint8_t(network[k][c]);
    }

    // inxbuild
    int previouscol = 0, startpos = 0;
    for (int k = 0; k < netsize; k++) {
        int* p = network[k];
        int smallpos = k, smallval = p[1];
        for (int j = k + 1; j < netsize; j++) {
            if (network[j][1] < smallval) {
                smallpos = j;
                smallval = network[j][1];
            }
        }
        int* q = network[smallpos];
        if (k != smallpos) {
            for (int c = 0; c < 4; c++) {
                const int t = q[c];
                q[c] = p[c];
                p[c] = t;
            }
        }
        if (smallval != previouscol) {
            // A finished run of equal c1 gets its middle position, and values in the gap get the
            // start of the next run. With c1 of 5, 5, 5, 9 at positions 0 to 3, netindex[5]
            // becomes (0 + 3) >> 1 = 1 and netindex[6] to [8] become 3.
            netindex[previouscol] = (startpos + k) >> 1;
            for (int j = previouscol + 1; j < smallval; j++) netindex[j] = k;
            previouscol = smallval;
            startpos = k;
        }
    }
    // The last run has no successor to close it, so it is closed here with 255 as its end.
    netindex[previouscol] = (startpos + 255) >> 1;
    for (int j = previouscol + 1; j < 256; j++) netindex[j] = 255;

    for (int s = 0; s + 2 < lengthcount; s += 3) {
        result.indices.push_back(PlainSearch(result, picture[s], picture[s + 1], picture[s + 2]));
    }

    return result;
}

}  // namespace dorimo::testing
