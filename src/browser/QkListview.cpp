/*
 * Keeps the rows of the file list and its single selection, and shares out the column widths.
 * Selection changes end in SetSelected, which either notifies the owner or, when the program made
 * the change through SelectQuietly, runs the refresh callback instead. Replacing or clearing the
 * rows drops the selection, so a stored index always refers to a present row.
 */
#include "browser/QkListview.h"

#include <algorithm>
#include <cstdint>

namespace dorimo {

void CQkListview::Changed() const {
    if (changed_) changed_();
}

void CQkListview::DeleteAllItems() {
    items_.clear();
    selected_.reset();
    Changed();
}

void CQkListview::SetItems(std::vector<FileListItem> items) {
    items_ = std::move(items);
    selected_.reset();
    Changed();
}

// A row past the end counts as no selection. The new row is stored before either callback runs, so
// a handler can already read it through GetSelectedName. Selecting the same row again, or clearing
// the selection, does not notify the owner.
void CQkListview::SetSelected(std::optional<std::size_t> row) {
    if (row && *row >= items_.size()) row.reset();
    const bool newlySelected = row && row != selected_;
    selected_ = row;
    if (suppressNotify_) Changed();
    if (newlySelected && !suppressNotify_ && notify_) notify_();
}

void CQkListview::SelectQuietly(std::optional<std::size_t> row) {
    suppressNotify_ = true;
    SetSelected(row);
    suppressNotify_ = false;
}

std::u16string CQkListview::GetSelectedName() const {
    if (!selected_) return {};
    const std::u16string& name = items_[*selected_].name;
    return name.substr(0, std::min(name.size(), kMaxNameLength));
}

void CQkListview::SelectByName(std::u16string_view name) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const FileListItem& item) { return item.name == name; });
    // Without a match the earlier selection stays.
    if (found != items_.end()) SelectQuietly(static_cast<std::size_t>(found - items_.begin()));
}

bool CQkListview::SelectNext() {
    const std::size_t next = selected_ ? *selected_ + 1 : 0;
    if (next >= items_.size()) return false;
    SelectQuietly(next);
    return true;
}

bool CQkListview::SelectPrevious() {
    if (!selected_ || *selected_ == 0) return false;
    SelectQuietly(*selected_ - 1);
    return true;
}

bool CQkListview::SelectFirst() {
    // An empty selection does not equal 0, so the first row is then selected.
    if (items_.empty() || selected_ == 0u) return false;
    SelectQuietly(0);
    return true;
}

bool CQkListview::SelectLast() {
    if (items_.empty() || selected_ == items_.size() - 1) return false;
    SelectQuietly(items_.size() - 1);
    return true;
}

std::array<int, 3> ListColumnWidths(int listWidth, const std::array<int, 3>& needed) {
    const int width = std::max(listWidth, 0);
    const int name = std::min(needed[0], width / 5);
    // With needs of 100, 40 and 50 in a width of 200, the name must keep 40; 130 fits, giving 110,
    // 40 and 50.
    if (needed[1] + needed[2] + name <= width) {
        return {width - needed[1] - needed[2], needed[1], needed[2]};
    }
    const std::int64_t total = std::int64_t{needed[0]} + needed[1] + needed[2];
    std::array<int, 3> shares{};
    if (total <= 0) return shares;
    for (std::size_t c = 1; c < 3; ++c) {
        // Multiplied in 64 bits to avoid overflow, and rounded down: the same needs in a width of
        // 100 give 21 and 26.
        shares[c] = static_cast<int>(std::int64_t{width} * needed[c] / total);
    }
    // The name takes the rounding remainder, 53 in that example, so the three add up to the full
    // width.
    shares[0] = width - shares[1] - shares[2];
    return shares;
}

}  // namespace dorimo
