/*
 * Runs the pen editor's commands against a scripted host: New, Open, Save, Save Struct, Exit,
 * dropped files and closing. File dialogs and questions are answered by handlers and queued
 * answers set up before the command, and files are written to and read from a temporary storage
 * root. The results are then read from the editor's state, the recorded messages and dialogs, the
 * drawn pixels and the files. A thread through the tests is the modified flag: which commands ask
 * because of it, which clear it and which leave it.
 */
#include <cstring>
#include <functional>

#include "EditorTestSupport.h"
#include "peneditor/FileDialogModel.h"
#include "pens/PenFile.h"

namespace dorimo::testing {
namespace {

constexpr std::u16string_view kDiscard = u"変更内容を破棄しますか？";
constexpr std::u16string_view kDiscardForNew = u"変更内容を破棄して新規に作成ますか？";
constexpr std::u16string_view kSaved = u"保存しました";
constexpr const char* kPenFilter = "Pen Files (*.pen)|*.pen|All Files (*.*)|*.*||";

// Compares the whole struct, so the tip widths count as well as the cells.
bool SameSet(const pattern_set& a, const pattern_set& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Narrows each unit to a char so that the test framework can print the text. Comparisons pass both
// sides through the same conversion or use ASCII literals.
std::string Text(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class EditorCommands : public EditorTest {
  protected:
    // Every file dialog answers OK with `path`, and remembers what it was asked.
    void AnswerFileDialogs(std::u16string path) {
        host_.OnDialog<FileDialogModel>([this, path](FileDialogModel& dialog) {
            // The copy is taken before the path is overwritten, so asked_ keeps the name the
            // editor offered and not the answer.
            asked_.push_back(dialog);
            dialog.path = path;
            return DialogResult::Ok;
        });
    }
    // A pen file in the storage root whose tip 3 is a single cell of 42 at the top left.
    pattern_set WriteOtherPenFile(const char* name) {
        pattern_set set = BlankPatternSet();
        set.pattern[3].At(0, 0) = 42;
        const auto bytes = EncodePenFile(set);
        // places_.root() is the host side of the device's root, so the file is reached as "\\"
        // followed by `name`.
        WriteHostFile(places_.root() / name,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return set;
    }
    // Exactly one file dialog came, offering these.
    void ExpectAskedOnce(FileDialogModel::Mode mode, const char* extension, const char* name,
                         const char* filter) {
        // Stops here if no dialog came, as the lines below index the first one.
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].mode, mode);
        EXPECT_EQ(Text(asked_[0].defaultExtension), extension);
        EXPECT_EQ(Text(asked_[0].path), name);
        EXPECT_EQ(Text(asked_[0].filter), filter);
        EXPECT_TRUE(asked_[0].overwritePrompt);
    }
    // Exactly one message box came, showing `text`.
    void ExpectOnlyMessage(std::u16string_view text) {
        ASSERT_EQ(host_.messages().size(), 1u);
        EXPECT_EQ(Text(host_.messages()[0].text), Text(std::u16string(text)));
    }
    // The click on the top-left cell counts as a change. Tests compare with the set as it stands
    // after this call.
    void MakeModified() {
        ClickCell(0, 0);
        ASSERT_TRUE(state().modified);
    }

    std::vector<FileDialogModel> asked_;
};

// --- The questions before discarding changes.

enum class Command { New, Open, Exit, Drop };

struct QuestionCase {
    Command command;
    bool modified;
    MessageAnswer answer;  // ignored when nothing is modified: no question may come
};

class DiscardQuestion : public EditorCommands, public ::testing::WithParamInterface<QuestionCase> {
  protected:
    void Run(Command command) {
        switch (command) {
            case Command::New:
                editor_.New();
                break;
            case Command::Open:
                editor_.Open();
                break;
            case Command::Exit:
                editor_.Exit();
                break;
            case Command::Drop: {
                // With several files dropped the last one is loaded: the test expects other.pen,
                // and ignored.pen is never created.
                const std::u16string dropped[] = {u"\\ignored.pen", u"\\other.pen"};
                editor_.DropFiles(dropped);
                break;
            }
        }
    }
};

// Runs each command with and without changes. A question may come only with changes, No has to
// leave set and path untouched, and Yes has to act as if there had been no changes.
TEST_P(DiscardQuestion, IsAskedOnlyWhenModifiedAndNoKeepsEverything) {
    const auto [command, modified, answer] = GetParam();
    const pattern_set other = WriteOtherPenFile("other.pen");
    // Only Open shows a file dialog here; a drop brings its own path.
    AnswerFileDialogs(u"\\other.pen");
    if (modified) {
        MakeModified();
        // Queued only when a question is due. The check for pending answers below then shows that
        // it was really asked.
        host_.QueueAnswer(answer);
    }
    const pattern_set before = state().set;
    Run(command);
    // Carries out whatever the command posted instead of doing at once, before the state is
    // examined.
    host_.DeliverPosted();

    EXPECT_EQ(host_.PendingAnswers(), 0u);
    ASSERT_EQ(host_.messages().size(), modified ? 1u : 0u);
    if (modified) {
        EXPECT_EQ(Text(host_.messages()[0].text),
                  Text(std::u16string(command == Command::New ? kDiscardForNew : kDiscard)));
        EXPECT_EQ(host_.messages()[0].buttons, MessageButtons::YesNo);
    }
    const bool goesAhead = !modified || answer == MessageAnswer::Yes;
    // Holds for Exit as well: agreeing to discard clears the flag there too.
    EXPECT_EQ(state().modified, !goesAhead);
    switch (command) {
        case Command::New:
            EXPECT_TRUE(SameSet(state().set, goesAhead ? BlankPatternSet() : before));
            break;
        case Command::Open:
        case Command::Drop:
            EXPECT_TRUE(SameSet(state().set, goesAhead ? other : before));
            EXPECT_EQ(Text(state().penPath), goesAhead ? "\\other.pen" : "custompen.pen");
            break;
        case Command::Exit:
            EXPECT_EQ(window_.closeRequests, goesAhead ? 1 : 0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DiscardQuestion,
                         ::testing::Values(QuestionCase{Command::New, false, MessageAnswer::Yes},
                                           QuestionCase{Command::New, true, MessageAnswer::No},
                                           QuestionCase{Command::New, true, MessageAnswer::Yes},
                                           QuestionCase{Command::Open, false, MessageAnswer::Yes},
                                           QuestionCase{Command::Open, true, MessageAnswer::No},
                                           QuestionCase{Command::Open, true, MessageAnswer::Yes},
                                           QuestionCase{Command::Exit, false, MessageAnswer::Yes},
                                           QuestionCase{Command::Exit, true, MessageAnswer::No},
                                           QuestionCase{Command::Exit, true, MessageAnswer::Yes},
                                           QuestionCase{Command::Drop, true, MessageAnswer::No},
                                           QuestionCase{Command::Drop, true, MessageAnswer::Yes}));

TEST_F(EditorCommands, ClosingWithEnterOrEscAsksLikeExit) {
    // No answer is queued at this point: without changes, closing is allowed without a question.
    EXPECT_TRUE(editor_.MayClose());
    MakeModified();
    host_.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(editor_.MayClose());
    // The refusal left the changes in place, so the second attempt asks again.
    host_.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(editor_.MayClose());
}

TEST_F(EditorCommands, NewStartsFromTheBlankSetWithPenModeAndTheFirstTip) {
    ChooseMode(1);
    // The tip buttons are 22 pixels apart with eight to a row, so the first one in the second row
    // is tip 8.
    editor_.LeftButtonUp(440, 40);  // tip 8
    ASSERT_EQ(state().currentTip, 8);
    editor_.New();
    EXPECT_EQ(state().currentTip, 0);
    EXPECT_EQ(state().eraserMode, 0);
    // The grid shows the blank tip: only its centre is black.
    EXPECT_EQ(Pixel(205, 205), kBlack);
    EXPECT_EQ(Pixel(185, 205), kWhite);
}

// --- Open.

TEST_F(EditorCommands, OpenOffersThePenFileNameWithItsFilter) {
    host_.OnDialog<FileDialogModel>([this](FileDialogModel& dialog) {
        asked_.push_back(dialog);
        return DialogResult::Cancel;
    });
    // The handler cancels, which has to end the command quietly, without an error message.
    editor_.Open();
    ExpectAskedOnce(FileDialogModel::Mode::Open, "pen", "custompen.pen", kPenFilter);
    EXPECT_TRUE(host_.messages().empty());
}

TEST_F(EditorCommands, OpenResetsTipAndModeAndShowsTheLoadedSet) {
    const pattern_set other = WriteOtherPenFile("other.pen");
    AnswerFileDialogs(u"\\other.pen");
    ChooseMode(1);
    editor_.LeftButtonUp(440 + 22 * 3, 20);  // tip 3
    editor_.Open();
    EXPECT_TRUE(SameSet(state().set, other));
    EXPECT_EQ(state().currentTip, 0);
    EXPECT_EQ(state().eraserMode, 0);
    // Opening went back to tip 0, so tip 3 has to be chosen again before its cell can be seen in
    // the grid.
    editor_.LeftButtonUp(440 + 22 * 3, 20);
    // A higher cell value is drawn darker: 42 appears as grey 213, and 0 as white.
    EXPECT_EQ(Pixel(11 + 15, 11 + 15), Grey(255 - 42));  // tip 3's top-left cell
}

TEST_F(EditorCommands, AFailedOpenKeepsTheSetThePathAndTheChanges) {
    // The text is written as single bytes, so the loader rejects the file as an unsupported
    // format.
    WriteHostFile(places_.root() / "broken.pen", "QKPENDATA100 but not in UTF-16");
    AnswerFileDialogs(u"\\broken.pen");
    MakeModified();
    const pattern_set before = state().set;
    // Answers the question about discarding. That question is message 0 and the load error is
    // message 1.
    host_.QueueAnswer(MessageAnswer::Yes);
    editor_.Open();
    ASSERT_EQ(host_.messages().size(), 2u);
    EXPECT_EQ(Text(host_.messages()[1].text), Text(u"ファイルが未サポートの形式です"));
    EXPECT_TRUE(SameSet(state().set, before));
    EXPECT_EQ(Text(state().penPath), "custompen.pen");
    // Agreeing to discard is not enough to lose the changes; the flag is cleared only once a file
    // has been loaded.
    EXPECT_TRUE(state().modified);
}

// --- Save and Save Struct.

TEST_F(EditorCommands, ASavedPenFileLoadsInThePainterWithWidthsRecomputed) {
    ChoosePaintValue(200);
    editor_.LeftButtonUp(440 + 22 * 2, 20);  // tip 2, width 2
    ClickCell(0, 18);                        // now reaches the edge: width 10
    ChooseMode(1);
    // Erases the centre cell, so the file must carry a removed cell as well as a painted one.
    ClickCell(9, 9);
    AnswerFileDialogs(u"\\mine.pen");
    editor_.Save();

    ExpectAskedOnce(FileDialogModel::Mode::Save, "pen", "custompen.pen", kPenFilter);
    ExpectOnlyMessage(kSaved);
    EXPECT_FALSE(state().modified);
    EXPECT_EQ(Text(state().penPath), "\\mine.pen");

    // Starts blank, so the cells compared below can only have come from the file.
    pattern_set loaded = BlankPatternSet();
    ASSERT_TRUE(LoadPenFile(host_, u"\\mine.pen", loaded, kCanvasPenFileMessages));
    for (int i = 0; i < pattern_set::kTipCount; ++i) {
        const PenTip& want = state().set.pattern[i];
        const PenTip& got = loaded.pattern[i];
        EXPECT_EQ(std::memcmp(got.p, want.p, sizeof got.p), 0) << "tip " << i;
        EXPECT_EQ(got.width, TipWidth(got)) << "tip " << i;
    }
    EXPECT_EQ(loaded.pattern[2].At(0, 18), 200);
    EXPECT_EQ(loaded.pattern[2].At(9, 9), 0);
    // Cell (0, 18) lies 9 cells from the centre (9, 9), and the centre itself counts as one, which
    // makes 10. Built-in tip 1 reaches one cell out and has width 2 by the same count.
    EXPECT_EQ(loaded.pattern[2].width, 10);
}

TEST_F(EditorCommands, AFailedSaveKeepsTheChanges) {
    MakeModified();
    // The folder does not exist, so the file cannot be created.
    AnswerFileDialogs(u"\\no such folder\\mine.pen");
    editor_.Save();
    ExpectOnlyMessage(u"ファイル作成に失敗しました");
    EXPECT_TRUE(state().modified);
}

TEST_F(EditorCommands, CancellingTheSaveDialogWritesNothing) {
    MakeModified();
    editor_.Save();  // no handler: the dialog ends with Cancel
    EXPECT_TRUE(host_.messages().empty());
    EXPECT_TRUE(state().modified);
    EXPECT_EQ(Text(state().penPath), "custompen.pen");
}

// Tip 1 of the built-in set as the export writes it, checked by hand against the format.
#define ZERO_CELLS "0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00"
// One row of 19 empty cells, written as 9 + 1 + 9.
#define ZERO_ROW "\t\t\t\t{" ZERO_CELLS ",0x00," ZERO_CELLS "},\r\n"
// Nine empty rows, the two rows with values, seven more empty rows and a last one without the
// trailing comma: 19 in all.
constexpr std::string_view kBuiltInTip1 =
    "\t\t{\r\n"
    "\t\t\t{ //penpat.pattern[1].p\r\n" ZERO_ROW ZERO_ROW ZERO_ROW ZERO_ROW ZERO_ROW ZERO_ROW
        ZERO_ROW ZERO_ROW ZERO_ROW "\t\t\t\t{" ZERO_CELLS
    ",0x7f,0x7f,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00},\r\n"
    "\t\t\t\t{" ZERO_CELLS
    ",0x7f,0x62,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00},\r\n" ZERO_ROW ZERO_ROW ZERO_ROW ZERO_ROW
        ZERO_ROW ZERO_ROW ZERO_ROW "\t\t\t\t{" ZERO_CELLS ",0x00," ZERO_CELLS
    "}\r\n"
    "\t\t\t},2 //width\r\n"
    "\t\t},\r\n";
#undef ZERO_ROW
#undef ZERO_CELLS

TEST_F(EditorCommands, SaveStructExportsTheBuiltInSetAndLeavesTheChangeFlag) {
    AnswerFileDialogs(u"\\set.txt");
    editor_.SaveStruct();
    ExpectAskedOnce(FileDialogModel::Mode::Save, "txt", "penstructure.txt",
                    "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(Text(state().exportPath), "\\set.txt");
    ExpectOnlyMessage(kSaved);
    EXPECT_FALSE(state().modified);

    const std::string text = ReadHostFile(places_.root() / "set.txt");
    // 28 bytes of opening, 2011 for tip 0, then tip 1; widths of the built-in set are 1 digit.
    EXPECT_EQ(text.substr(0, 28), "pattern_set penpat = {\r\n\t{\r\n");
    // A tip with a one-digit index and width takes 2011 bytes: 5 for the opening brace, 28 for the
    // commented line, 18 rows of 103, a last row of 102 without its comma, 16 for the width and 6
    // for the end.
    EXPECT_EQ(text.substr(28 + 2011, kBuiltInTip1.size()), kBuiltInTip1);
    EXPECT_EQ(text.size(), 48312u);
    // The export is exactly the generated text, with nothing added or converted when it is
    // written.
    EXPECT_EQ(text, PenStructureText(BuiltInPatternSet()));

    // Unlike Save, the export does not count as saving the pen file, so pending changes remain
    // marked.
    MakeModified();
    editor_.SaveStruct();
    EXPECT_TRUE(state().modified);
}

}  // namespace
}  // namespace dorimo::testing
