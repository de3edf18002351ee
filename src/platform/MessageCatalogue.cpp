#include "platform/MessageCatalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/Utf8.h"

namespace dorimo {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderSize = 20;

// The file's 32-bit words, in the byte order its magic number shows.
class Words {
  public:
    explicit Words(std::string_view bytes) : bytes_(bytes) {}

    bool Known() {
        if (bytes_.size() < kHeaderSize) return false;
        swapped_ = false;
        if (At(0) == kMagic) return true;
        swapped_ = true;
        return At(0) == kMagic;
    }
    std::uint32_t At(std::size_t offset) const {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<std::uint8_t>(bytes_[offset + k]);
            word |= std::uint32_t{byte} << (swapped_ ? 8 * (3 - k) : 8 * k);
        }
        return word;
    }
    // String `index` of the table at `table`: its length and offset, checked against the file.
    std::optional<std::string_view> String(std::uint32_t table, std::uint32_t index) const {
        const std::uint64_t entry = std::uint64_t{table} + 8 * std::uint64_t{index};
        if (entry + 8 > bytes_.size()) return std::nullopt;
        const std::uint64_t length = At(entry), offset = At(entry + 4);
        if (offset + length >= bytes_.size()) return std::nullopt;  // and its closing NUL
        return bytes_.substr(offset, length);
    }

  private:
    std::string_view bytes_;
    bool swapped_ = false;
};

// The header entry's content type must name UTF-8 (msgfmt keeps the .po file's charset).
bool SaysUtf8(std::string_view header) {
    for (std::string_view name : {"charset=UTF-8", "charset=utf-8"}) {
        if (header.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return Parse(bytes);
}

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view bytes) {
    Words words(bytes);
    if (!words.Known() || words.At(4) >> 16 > 1) return std::nullopt;  // major revision 0 or 1
    const std::uint32_t count = words.At(8), sources = words.At(12), targets = words.At(16);
    MessageCatalogue catalogue;
    bool utf8 = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto source = words.String(sources, i);
        const auto target = words.String(targets, i);
        if (!source || !target) return std::nullopt;
        if (source->empty()) {
            utf8 = SaysUtf8(*target);
            continue;
        }
        // Plural texts hold their forms apart by NULs; the singular comes first.
        const std::string_view key = source->substr(0, source->find('\0'));
        const std::string_view text = target->substr(0, target->find('\0'));
        catalogue.translations_.emplace(FromUtf8(key), FromUtf8(text));
    }
    if (!utf8) return std::nullopt;
    return catalogue;
}

const std::u16string* MessageCatalogue::Find(std::u16string_view source) const {
    const auto found = translations_.find(source);
    return found == translations_.end() ? nullptr : &found->second;
}

}  // namespace dorimo
