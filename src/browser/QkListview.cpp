/*
 * Holds the file list's rows and at most one selected row, and tells two listeners about changes.
 * Changes made by the program go through SelectQuietly into SetSelected and reach changed_, while
 * a user's new selection reaches notify_. Replacing or clearing the rows drops the selection, so
 * selected_ indexes an existing row.
 */
#include "browser/QkListview.h"

#include <algorithm>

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

void CQkListview::SetSelected(std::optional<std::size_t> row) {
    // A row past the end counts as no selection.
    if (row && *row >= items_.size()) row.reset();
    // Compared before selected_ is overwritten; selecting the same row again therefore does not
    // notify.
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
    // Without a match the old selection stays.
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

}  // namespace dorimo
