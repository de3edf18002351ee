#include "imagefiles/gif/GifLzwEncoder.h"

#include <algorithm>
#include <cstring>

namespace dorimo {

namespace {

constexpr int kMaxCodes = 4096;
// 256-way child tables for the strings that branch; the rest keep their children in a list.
constexpr int kChildTables = 512;
constexpr std::uint16_t kNone = 0;  // no code: every string code is above the clear code
// The most packed-code buffer kept for the next picture: enough for the handheld's screens, while
// the room a huge picture needed goes back at once.
constexpr std::size_t kMaxKeptPackedBytes = std::size_t{1} << 20;

}  // namespace

// The dictionary as a tree of strings: node c is the string of code c, one byte longer than its
// parent. A node's children are in a linked list until it gains its second child; then it is
// given a direct 256-way table while the pool lasts (counted afresh after every clear code).
struct GifLzwEncoder::Dictionary {
    struct Node {
        std::uint16_t firstChild;
        std::uint16_t nextSibling;
        std::int16_t table;  // index of its child table, or -1: its children are in the list
        std::uint8_t byte;   // the last byte of its string
    };
    Node nodes[kMaxCodes];
    std::uint16_t children[kChildTables][256];
    int tablesUsed = 0;

    void Reset(int literals) {
        for (int i = 0; i < literals; ++i) nodes[i] = {kNone, kNone, -1, std::uint8_t(i)};
        tablesUsed = 0;
    }

    std::uint16_t Find(unsigned node, std::uint8_t next) const {
        const Node& n = nodes[node];
        if (n.table >= 0) return children[n.table][next];
        for (std::uint16_t c = n.firstChild; c != kNone; c = nodes[c].nextSibling) {
            if (nodes[c].byte == next) return c;
        }
        return kNone;
    }

    void Add(unsigned node, std::uint8_t next, std::uint16_t code) {
        Node& n = nodes[node];
        nodes[code] = {kNone, kNone, -1, next};
        if (n.table < 0 && n.firstChild != kNone && tablesUsed < kChildTables) {
            const int t = tablesUsed++;
            std::fill_n(children[t], 256, kNone);
            for (std::uint16_t c = n.firstChild; c != kNone; c = nodes[c].nextSibling) {
                children[t][nodes[c].byte] = c;
            }
            n.table = static_cast<std::int16_t>(t);
        }
        if (n.table >= 0) {
            children[n.table][next] = code;
        } else {
            nodes[code].nextSibling = n.firstChild;
            n.firstChild = code;
        }
    }
};

namespace {

// Packs codes least significant bit first into a buffer sized for the worst case.
class CodePacker {
  public:
    explicit CodePacker(std::uint8_t* out) : out_(out) {}

    void Put(unsigned code, int width) {
        bits_ |= std::uint64_t{code} << pending_;
        pending_ += width;
        if (pending_ >= 32) {
            const auto word = static_cast<std::uint32_t>(bits_);
            std::memcpy(out_ + bytes_, &word, 4);
            bytes_ += 4;
            bits_ >>= 32;
            pending_ -= 32;
        }
    }
    std::size_t CompleteBytes() const { return bytes_ + pending_ / 8; }
    // Completes the last byte with zero bits; returns the number of bytes.
    std::size_t Finish() {
        for (; pending_ > 0; pending_ -= std::min(pending_, 8)) {
            out_[bytes_++] = static_cast<std::uint8_t>(bits_);
            bits_ >>= 8;
        }
        return bytes_;
    }

  private:
    std::uint8_t* out_;
    std::uint64_t bits_ = 0;
    int pending_ = 0;
    std::size_t bytes_ = 0;
};

void AppendSubBlock(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t length) {
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), data, data + length);
}

// Cuts the packed bytes into sub-blocks as an encoder does that sends 255 bytes whenever more
// than 255 complete bytes wait after a code, and at the end, after the last string's code, sends
// 252 bytes first when more than 252 wait. `beforeEnd` is the number of complete bytes at that
// point; the end code and the last partial byte follow it.
void AppendSubBlocks(std::vector<std::uint8_t>& out, const std::uint8_t* packed,
                     std::size_t beforeEnd, std::size_t total) {
    // Sending whenever more than 255 wait leaves between 1 and 255 waiting after every code.
    const std::size_t fullBlocks = beforeEnd == 0 ? 0 : (beforeEnd - 1) / 255;
    std::size_t at = 0;
    for (std::size_t i = 0; i < fullBlocks; ++i, at += 255) AppendSubBlock(out, packed + at, 255);
    if (beforeEnd - at > 252) {
        AppendSubBlock(out, packed + at, 252);
        at += 252;
    }
    AppendSubBlock(out, packed + at, total - at);
}

}  // namespace

GifLzwEncoder::GifLzwEncoder() : dictionary_(std::make_unique<Dictionary>()) {}
GifLzwEncoder::~GifLzwEncoder() = default;

bool GifLzwEncoder::Encode(const std::uint8_t* indices, std::size_t count, int dataWidth,
                           std::vector<std::uint8_t>& out) {
    if (dataWidth < 1 || dataWidth > 8 || count == 0) return false;
    const int literalWidth = std::max(dataWidth, 2);
    const unsigned clearCode = 1u << literalWidth;
    const unsigned endCode = clearCode + 1;
    const int firstWidth = literalWidth + 1;
    const std::uint8_t literalMask = static_cast<std::uint8_t>(clearCode - 1);

    // At most one code per index, a clear code per 3838 codes, and the first, last and end codes.
    const std::size_t worstCase = count * 2 + 64;
    if (packedCapacity_ < worstCase) {
        packed_.reset(new std::uint8_t[worstCase]);  // left uninitialised: every byte is written
        packedCapacity_ = worstCase;
    }
    CodePacker packer(packed_.get());
    Dictionary& dictionary = *dictionary_;
    dictionary.Reset(static_cast<int>(clearCode));
    unsigned nextFree = clearCode + 2;
    int width = firstWidth;

    packer.Put(clearCode, width);
    unsigned current = indices[0] & literalMask;
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint8_t next = indices[i] & literalMask;
        const std::uint16_t extended = dictionary.Find(current, next);
        if (extended != kNone) {
            current = extended;
            continue;
        }
        dictionary.Add(current, next, static_cast<std::uint16_t>(nextFree));
        packer.Put(current, width);
        if (nextFree == (1u << width)) ++width;
        if (++nextFree == kMaxCodes) {
            packer.Put(clearCode, width);
            dictionary.Reset(static_cast<int>(clearCode));
            nextFree = clearCode + 2;
            width = firstWidth;
        }
        current = next;
    }
    packer.Put(current, width);
    const std::size_t beforeEnd = packer.CompleteBytes();
    packer.Put(endCode, width);
    const std::size_t total = packer.Finish();
    AppendSubBlocks(out, packed_.get(), beforeEnd, total);
    if (packedCapacity_ > kMaxKeptPackedBytes) {
        packed_.reset();
        packedCapacity_ = 0;
    }
    return true;
}

}  // namespace dorimo
