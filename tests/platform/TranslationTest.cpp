/*
 * Builds small catalogues with msgfmt and checks how they are parsed, which language is chosen
 * from the locale variables, and what the program's texts then show. Most tests go the same way: a
 * folder of catalogues is made, UseLanguage picks one from given variables, and constants such as
 * kYes are compared again. The chosen language is shared by the whole program, so the fixture sets
 * it back to Japanese after each test. Japanese is the source language and needs no catalogue.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Language.h"
#include "platform/MessageCatalogue.h"
#include "platform/Translation.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// A constant, yet its comparison below gives different words: it keeps the Japanese source and
// looks up the chosen language when it is read.
constexpr ScreenText kYes = Tr(u"はい");
constexpr ScreenText kDelete = Tr(u"%sを削除しますか？");

// A catalogue compiled by msgfmt, the tool the build compiles po/ with.
std::string Compiled(const fs::path& folder, std::string_view entries,
                     std::string_view charset = "UTF-8", std::string_view options = "") {
    // The same two names serve each call in a folder, so a later call overwrites the earlier
    // files. The caller gets the bytes and does not depend on them.
    const fs::path po = folder / "catalogue.po", mo = folder / "catalogue.mo";
    // The entry with the empty msgid is the header of a catalogue, and its charset line tells how
    // the texts are encoded.
    WriteHostFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" +
                          std::string(charset) + "\\n\"\n\n" + std::string(entries));
    const std::string command =
        "msgfmt " + std::string(options) + " -o '" + mo.string() + "' '" + po.string() + "'";
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // command must find msgfmt on the path.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadHostFile(mo);
}

// Five entries, of which three reach the compiled catalogue: a plain one, one with a placeholder
// and one with a plural. The untranslated and the fuzzy one are dropped.
constexpr std::string_view kEnglishEntries =
    "msgid \"はい\"\nmsgstr \"Yes\"\n\n"
    "#, c-format\nmsgid \"%sを削除しますか？\"\nmsgstr \"Delete %s?\"\n\n"
    "msgid \"未訳\"\nmsgstr \"\"\n\n"
    "#, fuzzy\nmsgid \"曖昧\"\nmsgstr \"Vague\"\n\n"
    "msgid \"ファイル\"\nmsgid_plural \"ファイル\"\nmsgstr[0] \"File\"\nmsgstr[1] \"Files\"\n";

class TranslationTest : public ::testing::Test {
  protected:
    // Without this, a test would start in the language the one before it had chosen.
    void TearDown() override { UseJapanese(); }

    // A translations folder with one catalogue of `entries` for each language named.
    fs::path FolderWith(const std::vector<std::string>& languages,
                        std::string_view entries = kEnglishEntries) {
        const fs::path folder = places.top() / "locale";
        for (const std::string& language : languages) {
            // The catalogue's folder depends on the language, so it is asked from CatalogueFile
            // instead of being spelled out here.
            fs::create_directories(CatalogueFile(folder, language).parent_path());
            WriteHostFile(CatalogueFile(folder, language), Compiled(places.top(), entries));
        }
        return folder;
    }

    TestPlaces places;
};

TEST_F(TranslationTest, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    for (const char* order : {"--endianness=little", "--endianness=big"}) {
        const auto catalogue =
            MessageCatalogue::Parse(Compiled(places.top(), kEnglishEntries, "UTF-8", order));
        ASSERT_TRUE(catalogue) << order;
        ASSERT_NE(catalogue->Find(u"はい"), nullptr);
        EXPECT_EQ(*catalogue->Find(u"はい"), u"Yes");
        EXPECT_EQ(*catalogue->Find(u"%sを削除しますか？"), u"Delete %s?");
        EXPECT_EQ(*catalogue->Find(u"ファイル"), u"File");  // the singular of a plural text
        // msgfmt leaves out what is untranslated or fuzzy.
        EXPECT_EQ(catalogue->Find(u"未訳"), nullptr);
        EXPECT_EQ(catalogue->Find(u"曖昧"), nullptr);
        // The header entry is not counted, which leaves はい, the question and the plural text.
        EXPECT_EQ(catalogue->size(), 3u);
    }
}

TEST_F(TranslationTest, RefusesWhatIsNotAWholeUtf8Catalogue) {
    const std::string good = Compiled(places.top(), kEnglishEntries);
    ASSERT_TRUE(MessageCatalogue::Parse(good));
    // Tries each shorter beginning, from 0 bytes to one byte less than the whole, so a cut at any
    // place must be noticed.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(MessageCatalogue::Parse(std::string_view(good).substr(0, length))) << length;
    }
    std::string wrongMagic = good;
    // Flips one bit of the first byte, after which the number fits neither byte order.
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(MessageCatalogue::Parse(wrongMagic));
    // The bytes C3 A9 are valid UTF-8 as well, so the charset named in the header is what must
    // lead to the refusal.
    EXPECT_FALSE(MessageCatalogue::Parse(
        Compiled(places.top(), "msgid \"yes\"\nmsgstr \"\xC3\xA9\"\n", "ISO-8859-1")));
    EXPECT_FALSE(MessageCatalogue::Read(places.top() / "missing.mo"));
}

TEST_F(TranslationTest, TheLanguagesAskedForFollowGettextsOrder) {
    struct Case {
        LocaleVariables variables;
        std::vector<std::string> requested;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG. LANGUAGE is a list split at colons
    // whose empty parts are dropped, so "::de::" gives just "de". C.UTF-8 does not count as C here
    // and lets LANGUAGE through.
    const Case cases[] = {
        {{}, {"C"}},
        {{.lang = "en_US.UTF-8"}, {"en_US.UTF-8"}},
        {{.lcMessages = "de_DE", .lang = "en_US"}, {"de_DE"}},
        {{.lcAll = "fr_FR", .lcMessages = "de_DE", .lang = "en_US"}, {"fr_FR"}},
        {{.language = "de:fr", .lang = "en_US.UTF-8"}, {"de", "fr"}},
        {{.language = "::de::", .lang = "ja_JP.UTF-8"}, {"de"}},
        // LANGUAGE counts only beside a locale other than C and POSIX, as in gettext, or alone.
        {{.language = "en"}, {"en"}},
        {{.language = "en", .lang = "C"}, {"C"}},
        {{.language = "en", .lcAll = "POSIX", .lang = "en_US"}, {"POSIX"}},
        {{.language = "en", .lang = "C.UTF-8"}, {"en"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequestedLanguages(c.variables), c.requested)
            << c.variables.language << "|" << c.variables.lcAll << "|" << c.variables.lang;
    }
}

TEST_F(TranslationTest, ChoosesJapaneseTheCataloguesOrEnglish) {
    // There is a catalogue for de_AT but none for de, so de_AT finds its own while de_DE ends at
    // English.
    const fs::path folder = FolderWith({"en", "de_AT"});
    struct Case {
        LocaleVariables variables;
        std::string chosen;
    };
    // A name is tried with less and less detail: en_GB finds en, and de_AT.UTF-8@euro loses its
    // charset and modifier. In "fr:ja" the first language has no catalogue, so the next in the
    // list is taken before English.
    const Case cases[] = {
        {{}, "ja"},
        {{.lang = "C"}, "ja"},
        {{.lang = "POSIX"}, "ja"},
        {{.lang = "C.UTF-8"}, "ja"},
        {{.lang = "ja_JP.UTF-8"}, "ja"},
        {{.lang = "ja"}, "ja"},
        {{.language = "en", .lang = "C"}, "ja"},
        {{.lang = "en_US.UTF-8"}, "en"},
        {{.lang = "en_GB"}, "en"},
        {{.language = "en", .lang = "ja_JP.UTF-8"}, "en"},
        {{.language = "ja:en", .lang = "en_US.UTF-8"}, "ja"},
        // Languages without a catalogue of their own have English.
        {{.lang = "fr_FR.UTF-8"}, "en"},
        {{.language = "fr:ja", .lang = "fr_FR.UTF-8"}, "ja"},
        {{.lang = "de_AT.UTF-8@euro"}, "de_AT"},
        {{.lang = "de_DE.UTF-8"}, "en"},
    };
    // The rows run one after another without a reset, so each choice must fully replace the one
    // before.
    for (const Case& c : cases) {
        EXPECT_EQ(UseLanguage(c.variables, folder), c.chosen)
            << c.variables.language << "|" << c.variables.lang;
        EXPECT_EQ(ShowsJapanese(), c.chosen == "ja");
        EXPECT_EQ(std::u16string_view(kYes), c.chosen == "ja" ? u"はい" : u"Yes");
    }
}

TEST_F(TranslationTest, ACatalogueDroppedInIsFoundAtTheNextChoice) {
    const fs::path folder = FolderWith({"en"});
    const LocaleVariables german{.lang = "de_DE.UTF-8"};
    EXPECT_EQ(UseLanguage(german, folder), "en");
    fs::create_directories(CatalogueFile(folder, "de").parent_path());
    WriteHostFile(CatalogueFile(folder, "de"),
                  Compiled(places.top(), "msgid \"はい\"\nmsgstr \"Ja\"\n"));
    // The same variables and folder as before give another result, so the folder is looked at
    // again on each choice and an earlier miss is not remembered.
    EXPECT_EQ(UseLanguage(german, folder), "de");
    EXPECT_EQ(kYes, u"Ja");
    // Texts the new catalogue lacks stay as the program wrote them.
    EXPECT_EQ(FillIn(kDelete, u"a.jpg"), u"a.jpgを削除しますか？");
}

TEST_F(TranslationTest, ADamagedCatalogueCountsAsNone) {
    const fs::path folder = FolderWith({"en"});
    fs::create_directories(CatalogueFile(folder, "de").parent_path());
    WriteHostFile(CatalogueFile(folder, "de"), "not a catalogue");
    EXPECT_EQ(UseLanguage({.lang = "de_DE"}, folder), "en");
    // Without even an English catalogue the program's own Japanese is what remains.
    EXPECT_EQ(UseLanguage({.lang = "en_US"}, places.top() / "nothing"), "ja");
    // A language named by a path leads nowhere but to English, not to a catalogue elsewhere.
    fs::create_directories(places.top() / "LC_MESSAGES");
    // Joining an absolute path to a folder with fs::path yields the absolute path alone. A
    // language name used that way could lead to this planted file.
    WriteHostFile(places.top() / "LC_MESSAGES" / "dorimo.mo",
                  Compiled(places.top(), "msgid \"はい\"\nmsgstr \"Outside\"\n"));
    EXPECT_EQ(UseLanguage({.language = places.top().string(), .lang = "en_US"}, folder), "en");
    EXPECT_EQ(kYes, u"Yes");
}

TEST_F(TranslationTest, ScreenTextsShowTheLanguageChosenAndKeepTheirSource) {
    const fs::path folder = FolderWith({"en"});
    // No language has been chosen yet, so the source text shows.
    EXPECT_EQ(kYes, u"はい");
    EXPECT_EQ(FillIn(kDelete, u"a.jpg"), u"a.jpgを削除しますか？");
    UseLanguage({.lang = "en_US.UTF-8"}, folder);
    EXPECT_EQ(kYes, u"Yes");
    // Source() stays Japanese whatever is chosen, while reading the constant gives the
    // translation.
    EXPECT_EQ(kYes.Source(), u"はい");
    EXPECT_EQ(FillIn(kDelete, u"a.jpg"), u"Delete a.jpg?");
    EXPECT_EQ(Tr(u"訳のない文"), u"訳のない文");
    UseJapanese();
    EXPECT_EQ(kYes, u"はい");
}

// The catalogue the build compiles from po/en.po, where the programs find it: beside bin/.
TEST_F(TranslationTest, TheBuildsEnglishCatalogueIsFoundBesideThePrograms) {
    // Uses the real translations folder instead of a made one, so the build must have compiled the
    // English catalogue before this runs.
    EXPECT_EQ(UseLanguage({.lang = "en_US.UTF-8"}, TranslationsFolder()), "en");
    EXPECT_EQ(kYes, u"Yes");
}

}  // namespace
}  // namespace dorimo
