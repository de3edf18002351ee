#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// A text of the interface. The program's own texts are Japanese and are the catalogue's source
// texts; a ScreenText turns into the text of the language chosen at start where it is used, so
// constants of the core keep their names and are translated only when they reach the screen.
// Write one as Tr(u"…"): that mark is what scripts/translations extracts for the catalogue, and
// Tr accepts only a literal, so every text shown can be found in the sources.
class ScreenText {
  public:
    constexpr ScreenText() = default;

    // The text in the language chosen; the source text where the catalogue has none.
    std::u16string_view Shown() const;
    operator std::u16string_view() const { return Shown(); }
    // The Japanese source text, whatever the language.
    constexpr std::u16string_view Source() const { return source_; }

    friend bool operator==(const ScreenText& text, std::u16string_view other) {
        return text.Shown() == other;
    }

  private:
    friend consteval ScreenText Tr(std::u16string_view source);
    constexpr explicit ScreenText(std::u16string_view source) : source_(source) {}

    std::u16string_view source_;
};

consteval ScreenText Tr(std::u16string_view source) {
    return ScreenText(source);
}

// A text with a "%s" place, shown with `argument` in it. The catalogue's tools check that every
// translation of a text with "%s" keeps it.
std::u16string FillIn(const ScreenText& format, std::u16string_view argument);

}  // namespace dorimo
