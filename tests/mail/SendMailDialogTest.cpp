/*
 * Drives the mail window from its question to its final status, with dial-up, sockets, message
 * boxes and modal dialogs replaced by scripted ones. A test builds the window with Dialog, sets up
 * the session with Serve and queues the answer to the question, all before Send, which runs the
 * whole exchange in one call. Afterwards it compares the messages, status changes and dial-up
 * calls that were recorded. The later tests cover the settings dialogs and the real nmcli wrapper,
 * which runs against a shell script.
 */
#include "mail/SendMailDialog.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "mail/DialupSettingsDialog.h"
#include "mail/MailJob.h"
#include "mail/MailSettingsDialog.h"
#include "mail/MailStatusDialog.h"
#include "mail/MailTextDialog.h"
#include "mail/MessageFile.h"
#include "mail/NetworkManagerDialup.h"
#include "platform/DevicePaths.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::ScriptedServer;
using testing::ServerScript;

// Dial-up that records what it is asked.
struct FakeDialup : Dialup {
    std::vector<std::u16string> entries = {u"Office", u"Home"};
    std::vector<std::u16string> active;
    bool dialWorks = true;
    // One list for all four methods, so that a test can check their order, such as query, dial,
    // hang up.
    std::vector<std::u16string> calls;

    std::optional<std::vector<std::u16string>> Entries() override {
        calls.push_back(u"entries");
        return entries;
    }
    std::optional<std::vector<std::u16string>> ActiveConnections() override {
        calls.push_back(u"active");
        return active;
    }
    bool Dial(const std::u16string& entry) override {
        calls.push_back(u"dial " + entry);
        return dialWorks;
    }
    void HangUp(const std::u16string& entry) override { calls.push_back(u"hang up " + entry); }
};

// A server that takes exactly one message: each verb has a single reply, and a second use of a
// verb would get no answer.
ServerScript Smtp() {
    ServerScript script;
    script.replies = {{"", {"220 ready\r\n"}},  {"EHLO", {"250 hi\r\n"}}, {"MAIL", {"250 ok\r\n"}},
                      {"RCPT", {"250 ok\r\n"}}, {"DATA", {"354 go\r\n"}}, {".", {"250 queued\r\n"}},
                      {"QUIT", {"221 bye\r\n"}}};
    return script;
}

class SendMail : public ::testing::Test {
  protected:
    TestPlaces places;
    ScriptedHost host;
    FakeDialup dialup;
    SettingsRecord record;
    // Built from places, which therefore has to be declared above it.
    std::filesystem::path picture = places.top() / "photo.jpg";
    std::vector<std::u16string> statuses;
    std::vector<bool> enabledDuringSession;
    std::unique_ptr<ScriptedServer> server;

    void SetUp() override {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(picture, "jpeg bytes");
        ResetToDefaults(record);
    }
    // The least that passes the checks before a direct send; tests spoil or add just what they are
    // about.
    MailSettings Complete() {
        MailSettings mail;
        mail.smtpServer = u"smtp.example.jp";
        mail.mailFrom = u"me@example.jp";
        mail.mailTo = u"you@example.jp";
        return mail;
    }
    // The session runs against a scripted server.
    void Serve(ServerScript script, SendMailDialog& dialog) {
        // Held by the fixture, because tests read the received message after the session has
        // ended.
        server = std::make_unique<ScriptedServer>(host, std::vector<ServerScript>{script});
        // Runs in place of the modal session, inside Send. It holds a reference to the dialog,
        // which must therefore outlive the sending.
        host.OnDialog<MailStatusDialog>([this, &dialog](MailStatusDialog& session) {
            enabledDuringSession.push_back(dialog.buttonsEnabled());
            session.Open();
            // Runs past the reply timeout, so that a session which ends only by timing out is
            // closed by now as well as one that succeeds at once.
            server->Run(MailSession::kReplyTimeoutMs + 300);
            EXPECT_TRUE(session.closed());
            // Cancel is returned even when the mail went out, and the window still shows 送信完了; its
            // status does not rest on this result.
            return DialogResult::Cancel;
        });
    }
    std::unique_ptr<SendMailDialog> Dialog(MailSettings mail) {
        auto dialog = std::make_unique<SendMailDialog>(host, record, std::move(mail), picture,
                                                       u"\\photo.jpg", dialup);
        // The raw pointer stays good when the unique_ptr is returned, since the dialog itself does
        // not move. The callback may come again with the same status, so only a change is kept and
        // the list reads as the steps of the send.
        dialog->SetChanged([this, d = dialog.get()] {
            if (statuses.empty() || statuses.back() != d->status()) statuses.push_back(d->status());
        });
        dialog->Open();
        return dialog;
    }
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> texts;
        for (const auto& m : host.messages()) texts.push_back(m.text);
        return texts;
    }
};

TEST_F(SendMail, ASuccessfulSendShowsDeliveredAndLeavesNoMessageFile) {
    auto dialog = Dialog(Complete());
    EXPECT_EQ(dialog->status(), u"待機中");
    EXPECT_EQ(dialog->RecipientText(), u"宛先：you@example.jp");
    Serve(Smtp(), *dialog);
    // Queued first, because Send asks its question before it returns.
    host.QueueAnswer(MessageAnswer::Ok);
    dialog->Send();
    EXPECT_EQ(Shown(), std::vector<std::u16string>{u"メール送信を実行しますか？"});
    EXPECT_THAT(statuses, ElementsAre(u"待機中", u"接続中", u"メール作成中", u"送信完了"));
    // One entry also proves that the session was opened exactly once, with the buttons off; they
    // are on again after Send.
    EXPECT_EQ(enabledDuringSession, std::vector<bool>{false});
    EXPECT_TRUE(dialog->buttonsEnabled());
    EXPECT_THAT(server->message(0), ::testing::HasSubstr("To: you@example.jp\r\n"));
    EXPECT_FALSE(std::filesystem::exists(devicepaths::ToHost(MessageFilePath())));
    EXPECT_TRUE(dialup.calls.empty()) << "without モデム経由 no dial-up call at all";
}

TEST_F(SendMail, ARejectedRecipientShowsSmtpToErrAfterTheTimeout) {
    auto dialog = Dialog(Complete());
    ServerScript script = Smtp();
    // Replaces the accepting reply instead of queueing behind it, so 550 is the answer to the
    // first RCPT.
    script.replies["RCPT"] = {"550 no such user\r\n"};
    Serve(script, *dialog);
    host.QueueAnswer(MessageAnswer::Ok);
    dialog->Send();
    EXPECT_EQ(dialog->status(), u"SMTP To Err");
}

TEST_F(SendMail, MissingSettingsAreAskedForInOrder) {
    struct Case {
        void (*change)(MailSettings&);
        std::u16string_view shown;
    };
    // The first two cases lack two settings each, which shows the order: the server is asked for
    // before the recipient, and the recipient before the sender. The last three are filled in but
    // malformed: no domain after the @, a ">" that would end the address early in an SMTP command,
    // and a control character.
    const Case cases[] = {
        {[](MailSettings& m) {
             m.smtpServer.clear();
             m.mailTo.clear();
         },
         u"SMTPサーバーを設定して下さい"},
        {[](MailSettings& m) {
             m.mailTo.clear();
             m.mailFrom.clear();
         },
         u"宛先を入れてください"},
        {[](MailSettings& m) { m.mailFrom.clear(); }, u"差出人を入れてください"},
        {[](MailSettings& m) { m.viaModem = true; }, u"接続先を設定して下さい"},
        {[](MailSettings& m) { m.mailFrom = u"me@"; }, u"差出人のアドレスが正しくありません"},
        {[](MailSettings& m) { m.mailTo = u"a@b> SIZE=1 <x"; },
         u"宛先のアドレスが正しくありません"},
        {[](MailSettings& m) { m.mailCc = u"c\x1b@example.jp"; },
         u"Ccのアドレスが正しくありません"},
    };
    for (const Case& c : cases) {
        // A host of its own for each case, so that the count of one message covers this case
        // alone.
        ScriptedHost fresh;
        MailSettings mail = Complete();
        c.change(mail);
        SendMailDialog dialog(fresh, record, mail, picture, u"\\photo.jpg", dialup);
        dialog.Open();
        // No answer is queued: the one message is the complaint, and the question whether to send
        // is not reached.
        dialog.Send();
        ASSERT_EQ(fresh.messages().size(), 1u);
        EXPECT_EQ(fresh.messages()[0].text, c.shown);
        EXPECT_TRUE(fresh.dialogs().empty());
    }
}

TEST_F(SendMail, CancellingTheQuestionSendsNothing) {
    auto dialog = Dialog(Complete());
    host.QueueAnswer(MessageAnswer::Cancel);
    dialog->Send();
    EXPECT_TRUE(host.dialogs().empty());
    EXPECT_EQ(dialog->status(), u"待機中");
}

struct DialCase {
    // Becomes part of the test's name, so GoogleTest needs it to be unique and made of letters and
    // digits.
    const char* name;
    std::vector<std::u16string> active;
    bool noCheck;
    bool dialWorks;
    // The exact calls in order, both after the send and after the window closes.
    std::vector<std::u16string> calls;
    std::u16string status;
};

class SendMailDialling : public SendMail, public ::testing::WithParamInterface<DialCase> {};

TEST_P(SendMailDialling, DialsOnlyWhenOffline) {
    const DialCase& c = GetParam();
    dialup.active = c.active;
    dialup.dialWorks = c.dialWorks;
    MailSettings mail = Complete();
    mail.viaModem = true;
    mail.dialEntry = u"Office";
    mail.noConnectionCheck = c.noCheck;
    auto dialog = Dialog(mail);
    Serve(Smtp(), *dialog);
    host.QueueAnswer(MessageAnswer::Ok);
    dialog->Send();
    EXPECT_EQ(host.messages()[0].text, u"Officeで接続しメール送信しますか？");
    EXPECT_EQ(dialup.calls, c.calls);
    EXPECT_EQ(dialog->status(), c.status);
    // Three calls mean query, dial and hang up. Cases with fewer calls are judged by their call
    // list and final status alone.
    if (c.calls.size() > 2) {
        EXPECT_THAT(statuses, Contains(u"モデム接続中"));
        EXPECT_THAT(statuses, Contains(u"モデム切断中"));
    }
    // Closing the window must not hang up a line that the send has already given back.
    dialog->Closing();
    EXPECT_EQ(dialup.calls, c.calls) << "nothing is hung up twice";
}

// A connection in backquotes does not count as being online, so `system` alone still leads to
// dialling. With noCheck the query is left out altogether. When dialling fails nothing is hung up,
// as no line was opened, and the window returns to idle without a session.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendMailDialling,
    ::testing::Values(
        DialCase{"AlreadyOnline", {u"Wired connection 1"}, false, true, {u"active"}, u"送信完了"},
        DialCase{"OnlySystemConnectionsActive",
                 {u"`system`"},
                 false,
                 true,
                 {u"active", u"dial Office", u"hang up Office"},
                 u"送信完了"},
        DialCase{"NoCheckDialsAnyway",
                 {u"Wired connection 1"},
                 true,
                 true,
                 {u"dial Office", u"hang up Office"},
                 u"送信完了"},
        DialCase{"DialFails", {}, false, false, {u"active", u"dial Office"}, u"待機中"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendMail, AFailedCompositionHangsUpAndStaysIdle) {
    MailSettings mail = Complete();
    mail.viaModem = true;
    mail.dialEntry = u"Office";
    // Changed before Dialog, which hands the path to the window. The missing file lets the send
    // get through the question and the dialling and fail only when the message is composed.
    picture = places.top() / "gone.jpg";
    auto dialog = Dialog(mail);
    host.QueueAnswer(MessageAnswer::Ok);
    dialog->Send();
    EXPECT_THAT(Shown(), Contains(u"添付データの作成に失敗しました"));
    // The line was dialled before composing, so it has to be given back although no session ever
    // opened.
    EXPECT_EQ(dialup.calls,
              (std::vector<std::u16string>{u"active", u"dial Office", u"hang up Office"}));
    EXPECT_EQ(dialog->status(), u"待機中");
    EXPECT_TRUE(host.dialogs().empty());
}

// The window reads the picture as the command line does: a regular file that holds what its size
// says, of at most 16 MiB.
TEST_F(SendMail, OnlyARegularFileOfAtMost16MiBIsAttached) {
    const auto fifo = places.top() / "fifo.jpg";
    // Opening a FIFO for plain reading blocks until a writer comes, and none does here; a reader
    // that did not check the file type would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto large = places.top() / "large.jpg";
    WriteHostFile(large, "");
    // One byte over the limit; resize_file fills up with zeros, so the test need not write them.
    std::filesystem::resize_file(large, kLargestAttachment + 1);
    // /dev/zero is a device whose data never ends. The two /proc files count as regular but report
    // size 0, so what they hold does not agree with their size.
    const std::pair<std::filesystem::path, std::u16string_view> cases[] = {
        {fifo, kAttachmentFailed},
        {"/dev/zero", kAttachmentFailed},
        {"/proc/self/status", kAttachmentFailed},
        {"/proc/self/mem", kAttachmentFailed},
        {large, kAttachmentTooLarge},
    };
    for (const auto& [file, shown] : cases) {
        ScriptedHost fresh;
        SendMailDialog dialog(fresh, record, Complete(), file, u"\\photo.jpg", dialup);
        dialog.Open();
        fresh.QueueAnswer(MessageAnswer::Ok);
        dialog.Send();
        // The question comes first and the failure second, so the picture is judged only after the
        // user has agreed.
        ASSERT_EQ(fresh.messages().size(), 2u) << file;
        EXPECT_EQ(fresh.messages()[1].text, shown) << file;
        EXPECT_TRUE(fresh.dialogs().empty()) << file;
        EXPECT_EQ(dialog.status(), u"待機中");
    }
}

// The To history: OK remembers a new address first; one already there keeps its place; the
// eleventh pushes out the oldest; "履歴C" clears it at once, even when the dialog is cancelled.
TEST_F(SendMail, TheToHistoryFollowsTheSettingsDialog) {
    auto dialog = Dialog(Complete());
    std::u16string next;
    // Reads next by reference, so one handler serves every edit below with a new address.
    host.OnDialog<MailSettingsDialog>([&](MailSettingsDialog& settings) {
        settings.to = next;
        return DialogResult::Ok;
    });
    for (int i = 0; i < 11; ++i) {
        // The eleventh address is "a:@example.jp", since the character after '9' is ':'.
        next = u"a" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"@example.jp";
        dialog->EditMailSettings();
    }
    // Eleven addresses went in and ten stayed: "a0" fell out, "a1" is now the oldest at index 9
    // and "a:" the newest at index 0.
    EXPECT_EQ(record.toHistoryCount, 10);
    EXPECT_EQ(record.toHistory[0].View(), u"a:@example.jp");
    EXPECT_EQ(record.toHistory[9].View(), u"a1@example.jp");
    EXPECT_EQ(dialog->RecipientText(), u"宛先：a:@example.jp");
    next = u"a8@example.jp";  // third
    dialog->EditMailSettings();
    // The list begins a:, a9, a8. Choosing a8 again leaves it at index 2 instead of moving it to
    // the front.
    EXPECT_EQ(record.toHistory[2].View(), u"a8@example.jp");
    EXPECT_EQ(record.toHistory[0].View(), u"a:@example.jp");

    std::vector<std::u16string> offered;
    host.OnDialog<MailSettingsDialog>([&](MailSettingsDialog& settings) {
        // Copied before ClearHistory empties the list, to show that the dialog had offered all
        // ten.
        offered = settings.history();
        settings.ClearHistory();
        EXPECT_TRUE(settings.history().empty());
        return DialogResult::Cancel;
    });
    dialog->EditMailSettings();
    EXPECT_EQ(offered.size(), 10u);
    EXPECT_EQ(record.toHistoryCount, 0);
    EXPECT_TRUE(record.toHistory[0].Empty());
    // Clearing the history leaves the current recipient alone: it is still the one from the last
    // dialog closed with OK.
    EXPECT_EQ(dialog->mail().mailTo, u"a8@example.jp");
}

TEST_F(SendMail, RefusingPlainConnectionsIsASettingOfTheMailSettingsDialog) {
    auto dialog = Dialog(Complete());
    host.OnDialog<MailSettingsDialog>([](MailSettingsDialog& settings) {
        EXPECT_FALSE(settings.requireTls);
        settings.requireTls = true;
        return DialogResult::Ok;
    });
    dialog->EditMailSettings();
    EXPECT_TRUE(dialog->mail().requireTls);
    // Follows the setting on into the job that the session works from, in both positions, since a
    // flag that stopped at the dialog would have no effect.
    EXPECT_TRUE(PrepareMailJob(dialog->mail(), u"\\windows\\m.dat").refusePlain);
    MailSettings plain = dialog->mail();
    plain.requireTls = false;
    EXPECT_FALSE(PrepareMailJob(plain, u"\\windows\\m.dat").refusePlain);
}

TEST(MailSettingsDialogLimits, ToHoldsWhatTheRecordHolds) {
    // Compared with literal numbers, so that changing a limit fails here until the test is changed
    // too.
    EXPECT_EQ(MailSettingsDialog::kToLimit, 255u);
    EXPECT_EQ(MailTextDialog::kSubjectLimit, 254u);
    EXPECT_EQ(MailTextDialog::kBodyLimit, 1024u);
}

TEST(MailTextDialogHelp, ShowsTheDateCodes) {
    ScriptedHost host;
    MailTextDialog::ShowHelp(host);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages()[0].text.starts_with(u"半角の「%」との組み合わせで"));
}

TEST(DialupSettings, SelectsTheSavedEntryExactlyThenByPrefixThenTheFirst) {
    FakeDialup dialup;
    dialup.entries = {u"Office", u"office 2", u"Home`", u"Mobile"};
    // The index counts the list as shown, where the name with a backquote is left out: Mobile is
    // 2, not 3. "office 2" is found exactly although Office comes first, "OFF" matches the start
    // of Office whatever the case, an empty name takes the first entry, and an unknown one selects
    // nothing.
    const std::pair<std::u16string, int> cases[] = {
        {u"office 2", 1}, {u"OFF", 0}, {u"", 0}, {u"Mob", 2}, {u"none", -1}};
    for (const auto& [saved, index] : cases) {
        DialupSettingsDialog dialog(dialup, saved, true);
        EXPECT_EQ(dialog.entries(),
                  (std::vector<std::u16string>{u"Office", u"office 2", u"Mobile"}));
        // Cutting each char16_t down to char loses nothing, as the saved names here are ASCII.
        EXPECT_EQ(dialog.selected, index) << std::string(saved.begin(), saved.end());
        EXPECT_TRUE(dialog.noConnectionCheck);
    }
    DialupSettingsDialog none(dialup, u"none", false);
    EXPECT_EQ(none.SelectedEntry(), u"");
}

TEST(DialupSettings, TakesTheFirstTwentyEntries) {
    FakeDialup dialup;
    dialup.entries.clear();
    // The limit applies before names with a backquote are dropped: of the first 20 entries, number
    // 3 goes, which leaves 19. Dropping first would give 20.
    for (int i = 0; i < 25; ++i) dialup.entries.push_back(i == 3 ? u"a`b" : u"e");
    DialupSettingsDialog dialog(dialup, u"", false);
    EXPECT_EQ(dialog.entries().size(), 19u);
}

// A stand-in nmcli on PATH answers as NetworkManager would.
class StandInNmcli : public ::testing::Test {
  protected:
    TestPlaces places;
    void Install(const std::string& script) {
        const auto bin = places.top() / "bin";
        std::filesystem::create_directories(bin);
        WriteHostFile(bin / "nmcli", "#!/bin/sh\n" + script);
        chmod((bin / "nmcli").c_str(), 0755);
        // Created empty, so that Calls can read it even if the script never ran.
        WriteHostFile(places.top() / "calls", "");
        // The new folder stands first and hides an installed nmcli; the system folders stay for
        // commands such as sleep.
        places.SetEnvironment("PATH", bin.string() + ":/usr/bin:/bin");
    }
    std::string Calls() { return ReadHostFile(places.top() / "calls"); }
};

TEST_F(StandInNmcli, ListsConnectionsDialsAndHangsUp) {
    // The shell takes the first pattern that fits, so --active must stand before show, which the
    // same command line also contains. After C++ and printf have each removed a layer of
    // backslashes, the second name is printed as "Home\:2", the way nmcli's terse output escapes a
    // colon inside a field.
    Install("echo \"$@\" >> " + (places.top() / "calls").string() +
            "\n"
            "case \"$*\" in\n"
            "  *--active*) printf 'lo:loopback\\nvirbr0:bridge\\n' ;;\n"
            "  *show*) printf 'Office:gsm\\nHome\\\\:2:wifi\\n`sys`:vpn\\n' ;;\n"
            "  *'up id Office'*) exit 0 ;;\n"
            "  *) exit 10 ;;\n"
            "esac\n");
    NetworkManagerDialup dialup;
    // The escaped colon is part of the name and does not end the field. The name in backquotes is
    // still listed here; the settings dialog is what drops it.
    EXPECT_EQ(dialup.Entries(), (std::vector<std::u16string>{u"Office", u"Home:2", u"`sys`"}));
    // An empty list, not a missing one: the command worked, but neither connection counts as being
    // online.
    EXPECT_EQ(dialup.ActiveConnections(), std::vector<std::u16string>{})
        << "loopback and bridges do not count";
    EXPECT_TRUE(dialup.Dial(u"Office"));
    // No pattern fits this name, so the script exits with 10, which has to come back as failure.
    EXPECT_FALSE(dialup.Dial(u"Home:2"));
    dialup.HangUp(u"Office");
    // Pins the exact arguments and their order. The word id makes nmcli take what follows as a
    // connection name.
    EXPECT_EQ(Calls(),
              "-t -f NAME,TYPE connection show\n-t -f NAME,TYPE connection show --active\n"
              "connection up id Office\nconnection up id Home:2\nconnection down id Office\n");

    DialupSettingsDialog dialog(dialup, u"home", false);
    EXPECT_EQ(dialog.entries(), (std::vector<std::u16string>{u"Office", u"Home:2"}));
    // The saved "home" finds "Home:2" by its beginning, without regard to case.
    EXPECT_EQ(dialog.SelectedEntry(), u"Home:2");
}

// A slow nmcli does not stop the window: its messages are handled while the run waits.
TEST_F(StandInNmcli, TheWindowKeepsAnsweringWhileNmcliRuns) {
    Install("sleep 0.3\nprintf 'Office:gsm\\n'\n");
    ScriptedHost host;
    // The callback is run while nmcli is being waited for. It refers to host, so host is declared
    // first and outlives it.
    NetworkManagerDialup dialup([&host] { host.PumpMessages(); });
    EXPECT_EQ(dialup.Entries(), std::vector<std::u16string>{u"Office"});
    EXPECT_GT(host.pumpCount(), 0);
}

TEST_F(StandInNmcli, NetworkManagerMissingFailsEveryCall) {
    Install("exit 8\n");
    NetworkManagerDialup dialup;
    // Failure is a missing value, not an empty list, so callers can tell it from having no
    // connections.
    EXPECT_FALSE(dialup.Entries());
    EXPECT_FALSE(dialup.ActiveConnections());
    EXPECT_FALSE(dialup.Dial(u"Office"));
    // Here the program itself does not exist, which must end the same way as one that runs and
    // fails.
    NetworkManagerDialup absent({}, places.top() / "no-nmcli");
    EXPECT_FALSE(absent.Entries());
}

}  // namespace
}  // namespace dorimo
