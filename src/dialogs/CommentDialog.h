#pragma once

#include <string>

#include "platform/Host.h"

namespace dorimo {

// The comment dialog "コメント編集": edits the text comment of a picture file, several lines
// (Enter makes a new line). The caller rewrites the file with the text after OK.
class CommentDialog final : public DialogModel {
  public:
    static constexpr const char16_t* kTitle = u"コメント編集";
    static constexpr const char16_t* kOkText = u"保存";
    static constexpr const char16_t* kCancelText = u"キャンセル";
    static constexpr std::size_t kMaxLength = 110;
    static constexpr const char16_t* kTooLong = u"110 文字以内で入力してください。";

    CommentDialog(Host& host, std::u16string comment) : comment(std::move(comment)), host_(host) {}

    // "保存": refuses a comment longer than kMaxLength with a message; false keeps the dialog
    // open.
    bool Ok();

    std::u16string comment;

  private:
    Host& host_;
};

}  // namespace dorimo
