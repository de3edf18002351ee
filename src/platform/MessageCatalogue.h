#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dorimo {

// The translations of one compiled gettext catalogue (a .mo file as msgfmt writes it), read
// whole at start. Only UTF-8 catalogues are taken; of a text with plural forms the first form
// counts, since the interface has none.
class MessageCatalogue {
  public:
    // Nothing when the file cannot be read, is not a catalogue, is cut short or is not UTF-8.
    static std::optional<MessageCatalogue> Read(const std::filesystem::path& file);
    static std::optional<MessageCatalogue> Parse(std::string_view bytes);

    // The translation of a source text; null when the catalogue has none.
    const std::u16string* Find(std::u16string_view source) const;
    std::size_t size() const { return translations_.size(); }

  private:
    std::map<std::u16string, std::u16string, std::less<>> translations_;
};

// The catalogue every ScreenText is shown from from now on; null for the source texts. Each
// catalogue stays until the program ends, so the texts already shown from it stay valid.
void ShowTextsFrom(std::unique_ptr<const MessageCatalogue> catalogue);

}  // namespace dorimo
