/*
 * Composes a message file from a small fixed mail and a three-byte picture, then checks what is on
 * disk and which messages the host was shown. Each composition gets its own folders and host, so a
 * test can spoil one input without touching another. The first test covers success, up to removal
 * of the file; the second runs a table of bad inputs.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mail/MessageFile.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using ::testing::StartsWith;

// The fourth value, 0, is the weekday, Sunday. The small numbers test zero padding: 5, 9, 5, 7
// become "05 Mar" and "09:05:07", and the offset of 32400 seconds becomes "+0900".
constexpr LocalTime kSunday{2006, 3, 5, 0, 9, 5, 7, 9 * 3600};

// One composition in a folder of its own.
struct Composition {
    // Members are initialised in order of declaration, so places must stay above picture, which is
    // built from it.
    TestPlaces places;
    ScriptedHost host;
    std::filesystem::path picture = places.top() / "photo.jpg";
    std::u16string messageFile = MessageFilePath();
    MailContent content{.attachmentName = u"\\photo.jpg",
                        .subject = u"s",
                        .body = u"b",
                        .from = u"me@example.jp",
                        .to = u"you@example.jp",
                        .cc = {}};

    // MessageFilePath() has already run as a member initialiser when this body sets
    // XDG_RUNTIME_DIR. That works because the device path depends on the process id; the variable
    // has to be set before the path is turned into a host path.
    Composition() {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(picture, "abc");
    }
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> texts;
        for (const auto& message : host.messages()) texts.push_back(message.text);
        return texts;
    }
};

TEST(MessageFile, IsOwnerOnlyInTheRuntimeFolderUnderANameOfThisProcess) {
    EXPECT_EQ(MessageFilePath(),
              u"\\windows\\qkmltemp-" + FromUtf8(std::to_string(getpid())) + u".dat");
    Composition c;
    const std::u16string& messageFile = c.messageFile;
    ASSERT_TRUE(ComposeMessageFile(c.host, c.content, c.picture, kSunday, messageFile));
    const auto file = devicepaths::ToHost(messageFile);
    EXPECT_TRUE(devicepaths::InRuntimeFolder(file));
    EXPECT_EQ(PermissionsOf(file), 0600u);
    EXPECT_THAT(ReadHostFile(file), StartsWith("Date: Sun, 05 Mar 2006 09:05:07 +0900\r\n"));
    EXPECT_TRUE(c.host.messages().empty());
    { MessageFileCleanup cleanup(messageFile); }
    // The cleanup object's scope has ended by now, and its destructor has removed the file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(MessageFile, FailuresSayWhyAndLeaveNoFile) {
    // change is a plain function pointer, so its lambdas can't capture and must reach everything
    // through the Composition they are given.
    struct Case {
        const char* name;
        void (*change)(Composition&);
        std::u16string_view shown;
    };
    // CR LF, a lone LF and NUL in an address all give the same message. The NUL case passes the
    // length 3 because a string built from the bare literal would stop after "a".
    const Case cases[] = {
        {"missing picture", [](Composition& t) { t.picture = t.places.top() / "none.jpg"; },
         kAttachmentFailed},
        {"picture is a folder", [](Composition& t) { t.picture = t.places.top(); },
         kAttachmentFailed},
        {"CR LF in To", [](Composition& t) { t.content.to = u"a@b\r\nRCPT TO:<c@d>"; },
         kLineBreakInAddress},
        {"LF in Cc", [](Composition& t) { t.content.cc = u"a@b\nX: y"; }, kLineBreakInAddress},
        {"NUL in From", [](Composition& t) { t.content.from = std::u16string(u"a\0b", 3); },
         kLineBreakInAddress},
        {"message file in a missing folder",
         [](Composition& t) { t.messageFile = u"\\no such folder\\m.dat"; }, kMessageFileFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition copy;
        c.change(copy);
        EXPECT_FALSE(
            ComposeMessageFile(copy.host, copy.content, copy.picture, kSunday, copy.messageFile));
        // Comparing with a one-element list also fails if a second message is shown.
        EXPECT_EQ(copy.Shown(), std::vector<std::u16string>{std::u16string(c.shown)});
        EXPECT_FALSE(FileExists(copy.messageFile));
    }
}

}  // namespace
}  // namespace dorimo
