/*
 * Checks how a pattern_set becomes pen file bytes, which damaged files decoding refuses, and what
 * the host shows when a set is loaded, saved or exported. The decoding tests take a valid file
 * from GoodFile, spoil it in one way and compare the target set byte for byte. The disk tests
 * share a fixture that writes below a temporary root and collects the messages of a scripted host.
 * A failed load must leave the caller's set as it was, while saving and exporting update its
 * widths in place. The last part compares the structure text with literal strings.
 */
#include "pens/PenFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A set whose every byte differs from the built-in set, so a copy is plain to see.
pattern_set DistinctSet() {
    pattern_set set;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&set);
    // Writing through the raw bytes leaves none of the set uninitialised, which the memcmp
    // comparisons below depend on. Values wrap at 256: byte 36 is 255 and byte 37 is 262 - 256 =
    // 6.
    for (std::size_t i = 0; i < sizeof set; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return set;
}

// Uses the real encoder, so the tests built on it rest on the layout test below. The result is a
// vector because the edits shorten and lengthen it.
Bytes GoodFile(const pattern_set& set) {
    const auto encoded = EncodePenFile(set);
    return Bytes(encoded.begin(), encoded.end());
}

// Compares raw storage, so a difference in a width counts as much as one in a cell.
bool SameSet(const pattern_set& a, const pattern_set& b) {
    return std::memcmp(&a, &b, sizeof(pattern_set)) == 0;
}

TEST(EncodePenFile, LaysOutMagicNulReservedAndSet) {
    const pattern_set set = DistinctSet();
    const Bytes file = GoodFile(set);
    // A 64-byte header followed by the 8832 bytes of the set.
    ASSERT_EQ(file.size(), 8896u);
    const char* magic = "QKPENDATA100";
    // Each character takes two bytes, low byte first: 'K' is at offset 2 and its zero high byte at
    // offset 3.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(file[2 * i], magic[i]);
        EXPECT_EQ(file[2 * i + 1], 0);
    }
    // Starts at 24 rather than 26 so that it covers the two-byte terminating NUL as well as the
    // reserved bytes.
    for (int i = 24; i < 64; ++i) EXPECT_EQ(file[i], 0) << i;
    EXPECT_EQ(std::memcmp(file.data() + 64, &set, sizeof set), 0);
}

// One way to change a valid file. The edits capture nothing, which lets the lambdas convert to a
// plain function pointer.
struct DecodeCase {
    const char* name;
    void (*edit)(Bytes&);
    PenFileStatus expected;
};

// The cases pin the borders of each result. With fewer than 64 bytes there is no full header, so
// the file is Unsupported; a good header with 64 to 8895 bytes gives ReadFailed; from 8896 bytes
// on it is Ok and the surplus is ignored. Bytes 0 to 25 must match exactly, while 26 to 63 may
// hold anything.
const DecodeCase kDecodeCases[] = {
    {"good", [](Bytes&) {}, PenFileStatus::Ok},
    {"reservedHeaderBytes", [](Bytes& f) { std::fill(f.begin() + 26, f.begin() + 64, 0xEE); },
     PenFileStatus::Ok},
    {"longer", [](Bytes& f) { f.insert(f.end(), 1000, 0x55); }, PenFileStatus::Ok},
    {"oneByteShort", [](Bytes& f) { f.pop_back(); }, PenFileStatus::ReadFailed},
    {"headerOnly", [](Bytes& f) { f.resize(64); }, PenFileStatus::ReadFailed},
    {"shorterThanHeader", [](Bytes& f) { f.resize(63); }, PenFileStatus::Unsupported},
    {"empty", [](Bytes& f) { f.clear(); }, PenFileStatus::Unsupported},
    {"thirteenthCharacterNotNul", [](Bytes& f) { f[24] = '!'; }, PenFileStatus::Unsupported},
    {"nulHighByteSet", [](Bytes& f) { f[25] = 1; }, PenFileStatus::Unsupported},
    {"firstCharacter", [](Bytes& f) { f[0] = 'q'; }, PenFileStatus::Unsupported},
    {"highByteOfACharacter", [](Bytes& f) { f[3] = 0x30; }, PenFileStatus::Unsupported},
};

class DecodePenFileCase : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodePenFileCase, AcceptsOrRejects) {
    const pattern_set wanted = DistinctSet();
    Bytes file = GoodFile(wanted);
    GetParam().edit(file);
    // Starts from a set that differs from the wanted one, so both a decode that copies nothing and
    // a rejected file that still overwrites part of the target are noticed.
    pattern_set into = BuiltInPatternSet();
    EXPECT_EQ(DecodePenFile(file, into), GetParam().expected);
    EXPECT_TRUE(
        SameSet(into, GetParam().expected == PenFileStatus::Ok ? wanted : BuiltInPatternSet()));
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, DecodePenFileCase, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodePenFile, AcceptsAnyCellValuesAndWidths) {
    pattern_set odd{};
    std::memset(&odd, 0xFF, sizeof odd);
    pattern_set into{};
    ASSERT_EQ(DecodePenFile(GoodFile(odd), into), PenFileStatus::Ok);
    // Decoding keeps the stored width even when it cannot fit a 19 by 19 tip; only the write and
    // export paths recompute it.
    EXPECT_EQ(into.pattern[5].width, 0xFF);
}

// Files on disk below a temporary storage root.
class PenFiles : public ::testing::Test {
  protected:
    // A file put here as "good.pen" is the one the host opens as "\good.pen". The length is passed
    // explicitly because the bytes contain zeros.
    void Put(const char* name, const Bytes& bytes) {
        WriteHostFile(places_.root() / name,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    Bytes Get(const char* name) {
        const std::string bytes = ReadHostFile(places_.root() / name);
        return Bytes(bytes.begin(), bytes.end());
    }
    // Keeps the order of the messages, so comparing the whole vector checks their number as well
    // as their wording.
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> texts;
        for (const auto& message : host_.messages()) texts.push_back(message.text);
        return texts;
    }

    TestPlaces places_;
    ScriptedHost host_;
};

TEST_F(PenFiles, LoadReplacesTheSetSilently) {
    Put("good.pen", GoodFile(DistinctSet()));
    pattern_set set = BuiltInPatternSet();
    EXPECT_TRUE(LoadPenFile(host_, u"\\good.pen", set, kCanvasPenFileMessages));
    EXPECT_TRUE(SameSet(set, DistinctSet()));
    EXPECT_TRUE(host_.messages().empty());
}

// A load that must fail. A null file means that nothing is written to disk, which produces the
// cannot-open case.
struct LoadFailure {
    const char* name;
    Bytes (*file)();
    const PenFileMessages* messages;
    const char16_t* shown;
};

// Each kind of failure appears once with the canvas messages and once with the editor messages, as
// the wording differs. The 'Q' file has the full 8896 bytes, so only its header can be the reason
// for refusal: its second byte should be zero.
const LoadFailure kLoadFailures[] = {
    {"missingCanvas", nullptr, &kCanvasPenFileMessages, u"ペンファイルを開けません"},
    {"missingEditor", nullptr, &kEditorPenFileMessages, u"ファイルを開けません"},
    {"badMagicCanvas", [] { return Bytes(8896, 'Q'); }, &kCanvasPenFileMessages,
     u"ペンファイルが未サポートの形式です"},
    {"badMagicEditor", [] { return Bytes(10, 0); }, &kEditorPenFileMessages,
     u"ファイルが未サポートの形式です"},
    {"shortCanvas",
     [] {
         Bytes f = GoodFile(DistinctSet());
         f.pop_back();
         return f;
     },
     &kCanvasPenFileMessages, u"ペンデータの読み込みに失敗しました"},
    {"shortEditor",
     [] {
         Bytes f = GoodFile(DistinctSet());
         // Leaves the header whole and 36 bytes of the set, so the failure comes from reading the
         // data, not from the format check.
         f.resize(100);
         return f;
     },
     &kEditorPenFileMessages, u"データの読み込みに失敗しました"},
};

class PenFileLoadFailure : public PenFiles, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(PenFileLoadFailure, ShowsOneMessageAndKeepsTheSet) {
    if (GetParam().file != nullptr) Put("x.pen", GetParam().file());
    pattern_set set = BuiltInPatternSet();
    EXPECT_FALSE(LoadPenFile(host_, u"\\x.pen", set, *GetParam().messages));
    EXPECT_TRUE(SameSet(set, BuiltInPatternSet()));
    // Equality with a one-element vector also fails if a second message follows the first.
    EXPECT_EQ(Shown(), std::vector<std::u16string>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(Files, PenFileLoadFailure, ::testing::ValuesIn(kLoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenFiles, WriteRecomputesWidthsAndReadsBack) {
    pattern_set set = BlankPatternSet();
    set.pattern[2].At(9, 9) = 0;
    // This cell lies nine rows from the centre cell (9, 9), so the width becomes 9 + 1 = 10.
    set.pattern[2].At(0, 4) = 9;  // only cell in row 0
    std::memset(&set.pattern[7], 0, sizeof(PenTip));
    // A stale value that the write must replace; with no cell set, the width falls back to 1
    // rather than 0.
    set.pattern[7].width = 5;  // all zero: width 1
    ASSERT_TRUE(WritePenFile(host_, u"\\custompen.pen", set));
    EXPECT_EQ(Shown(), std::vector<std::u16string>{u"保存しました"});
    EXPECT_EQ(set.pattern[2].width, 10);
    EXPECT_EQ(set.pattern[7].width, 1);

    const Bytes file = Get("custompen.pen");
    // The set was already updated by the write, so this equality proves that the new widths, not
    // the stale 5, reached the file.
    EXPECT_EQ(file, GoodFile(set));
    pattern_set back{};
    EXPECT_TRUE(LoadPenFile(host_, u"\\custompen.pen", back, kEditorPenFileMessages));
    EXPECT_TRUE(SameSet(back, set));
}

// Both functions report the failure themselves, with the same text, hence two equal messages for
// two calls.
TEST_F(PenFiles, WriteIntoAMissingFolderFails) {
    pattern_set set = BlankPatternSet();
    EXPECT_FALSE(WritePenFile(host_, u"\\no such folder\\a.pen", set));
    EXPECT_FALSE(ExportPenStructure(host_, u"\\no such folder\\penstructure.txt", set));
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"ファイル作成に失敗しました",
                                                    u"ファイル作成に失敗しました"}));
}

TEST_F(PenFiles, ExportWritesTheTextAfterRecomputingWidths) {
    pattern_set set = BlankPatternSet();
    // A blank tip has only its centre cell set, so the recomputed width is 1 and the 9 must
    // disappear.
    set.pattern[0].width = 9;
    ASSERT_TRUE(ExportPenStructure(host_, u"\\penstructure.txt", set));
    EXPECT_EQ(set.pattern[0].width, 1);
    const std::string text = PenStructureText(set);
    EXPECT_EQ(Get("penstructure.txt"), Bytes(text.begin(), text.end()));
    EXPECT_EQ(Shown(), std::vector<std::u16string>{u"保存しました"});
}

// Written out by hand from the format: the first tip of a blank set with two cells changed.
constexpr const char* kTip0 =
    "pattern_set penpat = {\r\n"
    "\t{\r\n"
    "\t\t{\r\n"
    "\t\t\t{ //penpat.pattern[0].p\r\n"
    "\t\t\t\t{0xab,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0xff,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00},\r\n"
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x0f}\r\n"
    "\t\t\t},10 //width\r\n"
    "\t\t},\r\n"
    "\t\t{\r\n"
    "\t\t\t{ //penpat.pattern[1].p\r\n";

// The end of the last tip, where the final row, the tip and the outer braces all close without a
// comma. The width is 1 because this tip stays blank.
constexpr const char* kLastTipEnd =
    "\t\t\t\t{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,"
    "0x00,0x00}\r\n"
    "\t\t\t},1 //width\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "}\r\n";

TEST(PenStructureText, MatchesTheHandWrittenText) {
    pattern_set set = BlankPatternSet();
    set.pattern[0].At(0, 0) = 0xAB;
    set.pattern[0].At(18, 18) = 0x0F;
    // The changed cells are opposite corners, nine cells from the centre, so tip 0 gets width 10
    // as kTip0 expects.
    RecomputeWidths(set);
    const std::string text = PenStructureText(set);
    // kTip0 runs on into the heading of the second tip, so the comma between two tips is checked
    // too.
    EXPECT_EQ(text.substr(0, std::strlen(kTip0)), kTip0);
    EXPECT_EQ(text.substr(text.size() - std::strlen(kLastTipEnd)), kLastTipEnd);
    EXPECT_NE(text.find("\t\t\t{ //penpat.pattern[23].p\r\n"), std::string::npos);
    // 28 header + 24 × 2010 per tip + 38 index digits + 1 two-digit width - 1 last comma + 7.
    EXPECT_EQ(text.size(), 48313u);
}

}  // namespace
}  // namespace dorimo
