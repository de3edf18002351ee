#include "support/ScriptedHost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace dorimo {
namespace {

// The two models differ in type, and that type is what the host uses to pick a handler.
struct RenameModel : DialogModel {
    std::u16string name;
};
struct MoveModel : DialogModel {
    int index = -1;
};

// Notes the host's clock with each timer id, so a test can compare times and order at once.
struct RecordingClient : TimerClient, CloseClient {
    std::vector<std::pair<std::uint64_t, int>> fired;
    // Must be set before a timer fires, as OnTimer reads the clock through it. A test that uses
    // closes alone can leave it null.
    const ScriptedHost* host = nullptr;
    std::function<void(int)> onTimer;
    int closes = 0;

    void OnTimer(int timerId) override {
        // Recorded before the hook runs, so a hook that changes timers cannot disturb the entry.
        fired.emplace_back(host->Now(), timerId);
        if (onTimer) onTimer(timerId);
    }
    void OnCloseRequest() override { ++closes; }
};

TEST(ScriptedHostTest, AnswersQuestionsInOrderAndRecordsEveryBox) {
    ScriptedHost host;
    // Two answers for three boxes: the plain OK box in the middle uses none. Had it taken the
    // queued Ok, the third box would find the queue empty.
    host.QueueAnswer(MessageAnswer::No);
    host.QueueAnswer(MessageAnswer::Ok);
    EXPECT_EQ(host.ShowMessage(u"保存しますか?", MessageButtons::YesNo, MessageIcon::Question),
              MessageAnswer::No);
    EXPECT_EQ(host.ShowMessage(u"notice", MessageButtons::Ok), MessageAnswer::Ok);  // takes none
    EXPECT_EQ(host.ShowMessage(u"sure?", MessageButtons::OkCancel, MessageIcon::Warning, u"cap"),
              MessageAnswer::Ok);
    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[0].text, u"保存しますか?");
    EXPECT_EQ(host.messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(host.messages()[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(host.messages()[2].caption, u"cap");
    EXPECT_EQ(host.messages()[2].answer, MessageAnswer::Ok);
    EXPECT_EQ(host.unexpectedQuestions(), 0);
}

TEST(ScriptedHostTest, AnUnscriptedQuestionFailsTheTestAndDeclines) {
    ScriptedHost host;
    // Starts as Yes, so the No below must have come from the call.
    MessageAnswer answer = MessageAnswer::Yes;
    // This gtest macro expects the statement to fail the test once with the given text, and
    // swallows that failure.
    EXPECT_NONFATAL_FAILURE(answer = host.ShowMessage(u"delete?", MessageButtons::YesNo),
                            "unscripted question: delete?");
    EXPECT_EQ(answer, MessageAnswer::No);
    host.QueueAnswer(MessageAnswer::Yes);  // not offered by an OK/Cancel box
    EXPECT_NONFATAL_FAILURE(answer = host.ShowMessage(u"q", MessageButtons::OkCancel),
                            "unscripted");
    EXPECT_EQ(answer, MessageAnswer::Cancel);
    EXPECT_EQ(host.unexpectedQuestions(), 2);
}

TEST(ScriptedHostTest, RunsDialogsByModelType) {
    ScriptedHost host;
    host.OnDialog<RenameModel>([](RenameModel& model) {
        model.name = u"new.jpg";
        return DialogResult::Ok;
    });
    RenameModel rename;
    MoveModel move;
    EXPECT_EQ(host.RunModal(rename), DialogResult::Ok);
    EXPECT_EQ(rename.name, u"new.jpg");
    // No handler is registered for this type, so the host cancels, marks the record as unhandled
    // and counts it.
    EXPECT_EQ(host.RunModal(move), DialogResult::Cancel);
    ASSERT_EQ(host.dialogs().size(), 2u);
    EXPECT_EQ(host.dialogs()[0].model, typeid(RenameModel));
    EXPECT_TRUE(host.dialogs()[0].handled);
    EXPECT_EQ(host.dialogs()[1].model, typeid(MoveModel));
    EXPECT_FALSE(host.dialogs()[1].handled);
    EXPECT_EQ(host.unhandledDialogs(), 1);
}

TEST(ScriptedHostTest, ClockFiresDueTimersInOrderRepeatedly) {
    ScriptedHost host;
    RecordingClient client;
    client.host = &host;
    host.SetTimer(client, 2, 7000);
    host.SetTimer(client, 1, 100);
    host.AdvanceClock(99);
    EXPECT_TRUE(client.fired.empty());
    // 99 + 301 = 400, so this one step passes four due times of timer 1. The handler sees 100,
    // 200, 300 and 400 on the clock, not the end time four times.
    host.AdvanceClock(301);
    const std::vector<std::pair<std::uint64_t, int>> expected = {
        {100, 1}, {200, 1}, {300, 1}, {400, 1}};
    EXPECT_EQ(client.fired, expected);
    EXPECT_EQ(host.Now(), 400u);

    host.KillTimer(client, 1);
    EXPECT_FALSE(host.HasTimer(client, 1));
    // 400 + 6600 = 7000, the first due time of timer 2. Timer 1 was killed and adds nothing.
    host.AdvanceClock(6600);
    EXPECT_EQ(client.fired.back(), std::make_pair(std::uint64_t{7000}, 2));
}

TEST(ScriptedHostTest, HandlersMaySetAndKillTimers) {
    ScriptedHost host;
    RecordingClient client;
    client.host = &host;
    client.onTimer = [&](int timerId) {
        if (timerId == 1) {
            host.KillTimer(client, 1);
            // Set at 50 with interval 0, it fires at 60 and 70, so the minimum interval is 10.
            host.SetTimer(client, 3, 0);  // counts as the minimum interval
        }
    };
    host.SetTimer(client, 1, 50);
    host.SetTimer(client, 2, 50);  // due with timer 1, set later: fires after it
    host.AdvanceClock(70);
    const std::vector<std::pair<std::uint64_t, int>> expected = {
        {50, 1}, {50, 2}, {60, 3}, {70, 3}};
    EXPECT_EQ(client.fired, expected);

    // Set again at 70 with 100, it is due at 170. The clock stops at 160, where timer 3 fires
    // last.
    host.SetTimer(client, 2, 100);  // setting again restarts the interval
    host.AdvanceClock(90);
    EXPECT_EQ(client.fired.back().second, 3);
}

TEST(ScriptedHostTest, PostedClosesWaitForThePump) {
    ScriptedHost host;
    RecordingClient client;
    host.PostClose(client);
    EXPECT_EQ(client.closes, 0);
    EXPECT_EQ(host.PendingCloses(), 1u);
    host.PumpMessages();
    EXPECT_EQ(client.closes, 1);
    host.PostClose(client);
    host.DeliverPosted();
    EXPECT_EQ(client.closes, 2);
    // Nothing is waiting any more, so the count stays at 2: a close is delivered once.
    host.DeliverPosted();
    EXPECT_EQ(client.closes, 2);
}

TEST(ScriptedHostTest, TasksPostedFromAnotherThreadRunOnTheTestsThreadWhenDelivered) {
    ScriptedHost host;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            host.PostFromAnyThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // Joined before anything is checked, so the three tasks are surely queued. They run later on
    // this thread, and ranOn therefore needs no lock.
    poster.join();
    ASSERT_TRUE(host.WaitForPostedTask(std::chrono::milliseconds(0)));
    EXPECT_EQ(host.PendingTasks(), 3u);
    EXPECT_TRUE(ranOn.empty());
    host.PumpMessages();
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    EXPECT_FALSE(host.WaitForPostedTask(std::chrono::milliseconds(0)));
}

TEST(ScriptedHostTest, TheTickCountIsTheManualClock) {
    ScriptedHost host;
    EXPECT_EQ(host.TickCount(), 0u);
    host.AdvanceClock(1234);
    EXPECT_EQ(host.TickCount(), 1234u);
}

}  // namespace
}  // namespace dorimo
