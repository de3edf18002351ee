#pragma once

#include <string>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The comment dialog "コメント編集": edits the text comment of a picture file, several lines
// (Enter makes a new line). The caller rewrites the file with the text after OK.
class CommentDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"コメント編集");
    static constexpr ScreenText kOkText = Tr(u"保存");
    static constexpr ScreenText kCancelText = Tr(u"キャンセル");
    static constexpr std::size_t kMaxLength = 110;
    static constexpr ScreenText kTooLong = Tr(u"110 文字以内で入力してください。");

    CommentDialog(Host& host, std::u16string comment) : comment(std::move(comment)), host_(host) {}

    // "保存": refuses a comment longer than kMaxLength with a message; false keeps the dialog
    // open.
    bool Ok();

    std::u16string comment;

  private:
    Host& host_;
};

}  // namespace dorimo
