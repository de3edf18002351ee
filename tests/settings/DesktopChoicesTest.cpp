/*
 * Exercises the desktop choices as a key=value text file, first at the default place, where a
 * remembered choice must turn up in a later Load, then with a hand-written file holding lines that
 * do not parse. Contents reads the file raw, so the exact text on disk is checked and not only
 * what Load makes of it.
 */
#include "settings/DesktopChoices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestPlaces.h"

namespace dorimo {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopChoicesTest, KeepsKeyValueLinesInTheProgramsFolderApartFromTheSettings) {
    TestPlaces places;
    EXPECT_EQ(DesktopChoices::Load().Get("list-order"), std::nullopt);  // no file yet
    RememberDesktopChoice("list-order", "size descending");
    RememberDesktopChoice("browser-window", "2 AdnQyw==");
    // The second value for this key replaces the first on its own line, ahead of browser-window,
    // and is cut at the line break, which would otherwise start a line of its own.
    RememberDesktopChoice("list-order", "name\nwith a line break");
    const auto file = places.config() / "dorimo" / "desktop.conf";
    EXPECT_EQ(DesktopChoices::FilePath(), file);
    EXPECT_EQ(Contents(file), "list-order=name\nbrowser-window=2 AdnQyw==\n");
    EXPECT_EQ(DesktopChoices::Load().Get("browser-window"), "2 AdnQyw==");
}

TEST(DesktopChoicesTest, LinesThatAreNoChoicesArePassedOver) {
    TestPlaces places;
    const auto file = places.top() / "choices";
    // The first equals sign parts key from value, so "key=a=b" gives "a=b".
    std::ofstream(file) << "# a comment\n=no key\nplain\nkey=a=b\nempty=\n";
    const DesktopChoices choices = DesktopChoices::Load(file);
    EXPECT_EQ(choices.Get("key"), "a=b");
    EXPECT_EQ(choices.Get("empty"), "");
    EXPECT_EQ(choices.Get("plain"), std::nullopt);
    EXPECT_EQ(choices.Get(""), std::nullopt);
    EXPECT_EQ(DesktopChoices::Load(places.top() / "missing").Get("key"), std::nullopt);
}

}  // namespace
}  // namespace dorimo
