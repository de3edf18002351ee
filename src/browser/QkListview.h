#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/FileListing.h"
#include "platform/Translation.h"

namespace dorimo {

// The browser's file list: report rows with single selection. Selection changes made by the
// program run with `suppressNotify` set; a row the user newly selects notifies the owner.
class CQkListview {
  public:
    static constexpr std::size_t kMaxNameLength = 259;

    // The owner's list-selection handler; the front end's refresh of what it shows.
    void SetOwner(std::function<void()> selectionHandler) { notify_ = std::move(selectionHandler); }
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    void DeleteAllItems();
    void SetItems(std::vector<FileListItem> items);
    const std::vector<FileListItem>& items() const { return items_; }
    std::optional<std::size_t> selected() const { return selected_; }

    // The row's state changed to `selected` (the user's tap, or the program with suppressNotify
    // set); a row that becomes selected while notifications are on notifies the owner.
    void SetSelected(std::optional<std::size_t> row);

    // Column 0 of the selected row, at most 259 characters; empty when nothing is selected.
    std::u16string GetSelectedName() const;
    // Selects the first row named exactly `name` (case-sensitive); nothing when there is none.
    void SelectByName(std::u16string_view name);
    // The row after the selected one, or the first when nothing is selected; whether it moved.
    bool SelectNext();
    // The row before the selected one; false with nothing or the first row selected.
    bool SelectPrevious();

  private:
    void SelectQuietly(std::optional<std::size_t> row);
    void Changed() const;

    std::vector<FileListItem> items_;
    std::optional<std::size_t> selected_;
    bool suppressNotify_ = false;
    std::function<void()> notify_;
    std::function<void()> changed_;
};

}  // namespace dorimo

namespace dorimo {

// The list's three columns, each a share of the list's width (integer division).
struct ListColumn {
    ScreenText title;
    int percent;
    int WidthIn(int listWidth) const { return listWidth * percent / 100; }
};
inline constexpr std::array<ListColumn, 3> kListColumns = {
    {{Tr(u"ファイル"), 49}, {Tr(u"サイズ"), 15}, {Tr(u"更新日時"), 28}}};

// The list's font: the proportional gothic face "ＭＳ Ｐ ゴシック" (IPAPGothic here), 14 pixels
// on wide screens and 12 on narrow ones.
constexpr int ListFontHeight(bool wide) {
    return wide ? 14 : 12;
}

}  // namespace dorimo
