/*
 * Checks which message boxes ShowLibraryMessages() opens for a picture result: one for each line
 * of the JPEG library, one for a missing surface, and none for a plain result or a file that was
 * not found.
 */
#include "dialogs/PictureMessages.h"

#include <gtest/gtest.h>

#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

TEST(PictureMessages, TheLibrarysWordsInItsBoxesAndABitmapErrorForNoPixels) {
    ScriptedHost host;
    ShowLibraryMessages(host, PictureResult(PictureFault::Damaged)
                                  .WithLibraryMessages({u"Premature end of JPEG file",
                                                        u"Corrupt JPEG data: bad Huffman code"}));
    ShowLibraryMessages(host, PictureResult());
    ShowLibraryMessages(host, PictureResult(PictureFault::NotFound));
    ShowLibraryMessages(host, PictureResult(PictureFault::NoSurface));
    // Four calls give three boxes: two from the damaged picture and one from NoSurface.
    ASSERT_EQ(host.messages().size(), 3u);
    // Only the first two boxes carry library lines; of the third just the text is checked.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(host.messages()[i].caption, u"JPEG Library Error");
        EXPECT_EQ(host.messages()[i].icon, MessageIcon::Error);
        EXPECT_EQ(host.messages()[i].buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(host.messages()[0].text, u"Premature end of JPEG file");
    EXPECT_EQ(host.messages()[1].text, u"Corrupt JPEG data: bad Huffman code");
    EXPECT_EQ(host.messages()[2].text, u"Bitmap Error");
}

}  // namespace
}  // namespace dorimo
