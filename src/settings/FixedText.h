#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace dorimo {

// The text into the field, cut and zero-filled as FixedText::Assign says.
bool AssignFixedText(std::span<char16_t> field, std::u16string_view text);

// A UTF-16 text in a fixed field of `units` 16-bit units, NUL-terminated inside the field, as the
// settings record stores its texts. Reading never runs past the field even when the stored units
// hold no NUL; writing cuts the text to fit and zero-fills the rest, so no remnant of an earlier,
// longer text (a password) stays behind.
template <std::size_t units>
struct FixedText {
    static_assert(units >= 1);
    static constexpr std::size_t kMaxLength = units - 1;

    std::array<char16_t, units> unit{};

    std::u16string_view View() const {
        const auto end = std::find(unit.begin(), unit.begin() + kMaxLength, u'\0');
        return {unit.data(), static_cast<std::size_t>(end - unit.begin())};
    }
    bool Empty() const { return unit[0] == u'\0'; }

    // Stores the text, cut to kMaxLength units (never inside a surrogate pair); false when it
    // had to be cut.
    bool Assign(std::u16string_view text) { return AssignFixedText(unit, text); }
    void Clear() { unit.fill(u'\0'); }
};

}  // namespace dorimo
