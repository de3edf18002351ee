/*
 * Keeps the catalogue that screen texts are translated from in one atomic pointer, null while the
 * Japanese sources are shown. ShowTextsFrom sets it, and ScreenText looks its source up afresh at
 * each use.
 */
#include "platform/Translation.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Language.h"
#include "platform/MessageCatalogue.h"

namespace dorimo {
namespace {

std::atomic<const MessageCatalogue*> shownFrom{nullptr};

// Catalogues stay until the program ends, because Shown returns views into their strings that may
// outlive a switch.
void Keep(std::unique_ptr<const MessageCatalogue> catalogue) {
    static std::mutex guard;
    static std::vector<std::unique_ptr<const MessageCatalogue>> kept;
    const std::lock_guard lock(guard);
    kept.push_back(std::move(catalogue));
}

}  // namespace

void ShowTextsFrom(std::unique_ptr<const MessageCatalogue> catalogue) {
    // Taken first, as the move empties `catalogue`.
    const MessageCatalogue* shown = catalogue.get();
    if (catalogue) Keep(std::move(catalogue));
    shownFrom = shown;
}

bool ShowsJapanese() {
    return shownFrom == nullptr;
}

std::u16string_view ScreenText::Shown() const {
    const MessageCatalogue* catalogue = shownFrom;
    if (!catalogue) return source_;
    const std::u16string* translation = catalogue->Find(source_);
    return translation ? std::u16string_view(*translation) : source_;
}

std::u16string FillIn(const ScreenText& format, std::u16string_view argument) {
    std::u16string text(format.Shown());
    const std::size_t place = text.find(u"%s");
    // Only the first "%s" is filled; without one, `argument` is dropped.
    if (place != std::u16string::npos) text.replace(place, 2, argument);
    return text;
}

}  // namespace dorimo
