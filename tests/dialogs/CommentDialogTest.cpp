/*
 * Checks which comments Ok() lets through: an empty text, line breaks and exactly 110 characters
 * pass, while 111 are refused with one message.
 */
#include "dialogs/CommentDialog.h"

#include <gtest/gtest.h>

#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

TEST(CommentDialogTest, OkTakesUpTo110CharactersOverSeveralLines) {
    struct Case {
        std::u16string comment;
        bool accepted;
    };
    const Case cases[] = {
        {u"", true},
        {u"一行目\r\n二行目", true},
        {std::u16string(110, u'x'), true},
        {std::u16string(111, u'x'), false},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        CommentDialog dialog(host, c.comment);
        EXPECT_EQ(dialog.Ok(), c.accepted);
        EXPECT_EQ(dialog.comment, c.comment);  // a refusal keeps the text for more editing
        // An ASSERT, since the check below reads messages()[0], which exists only after a refusal.
        ASSERT_EQ(host.messages().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(host.messages()[0].text, CommentDialog::kTooLong);
        }
    }
}

}  // namespace
}  // namespace dorimo
