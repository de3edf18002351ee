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
    // The first row and the last; false when that one is selected already or there is none.
    bool SelectFirst();
    bool SelectLast();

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

// The list's three columns: the name, the size and the time of the last write.
struct ListColumn {
    ScreenText title;
    ListSortColumn sortedBy;
};
inline constexpr std::array<ListColumn, 3> kListColumns = {
    {{Tr(u"ファイル"), ListSortColumn::Name},
     {Tr(u"サイズ"), ListSortColumn::Size},
     {Tr(u"更新日時"), ListSortColumn::Date}}};

// The columns' widths in a list `listWidth` wide, from the width each needs to show its longest
// text whole: the size and the time whole and the name the rest, while the name keeps what it
// needs or a fifth of the list, whichever is less; in a list narrower than that every column
// gets its need's share of the width, and their texts are cut short.
std::array<int, 3> ListColumnWidths(int listWidth, const std::array<int, 3>& needed);

// The list's font: the proportional gothic face "ＭＳ Ｐ ゴシック" (IPAPGothic here), 14 pixels
// on wide screens and 12 on narrow ones.
constexpr int ListFontHeight(bool wide) {
    return wide ? 14 : 12;
}

}  // namespace dorimo
