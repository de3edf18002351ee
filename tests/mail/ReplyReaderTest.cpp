/*
 * Pins how server bytes are cut into whole replies, and how a whole reply is then read for its
 * code, its success or the server's offers. The reader tests feed text that breaks off inside
 * lines, line ends and codes, so each Feed must hold its unfinished rest for the next call. The
 * remaining tests pass complete replies to free functions and need no reader.
 */
#include "mail/ReplyReader.h"

#include "mail/ServerOffers.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

TEST(ReplyReader, GathersSmtpRepliesWholeAcrossReads) {
    ReplyReader reader(ReplyReader::Protocol::Smtp);
    EXPECT_TRUE(reader.Feed("250-mail.example").empty());
    // Still nothing: this piece stops between CR and LF, and the hyphen after 250 says that more
    // lines follow.
    EXPECT_TRUE(reader.Feed(".jp\r\n250-SIZE 1000\r").empty());
    // One read ends the three-line reply, brings a whole second one and leaves "25" behind, which
    // the next read turns into "250\r\n".
    EXPECT_EQ(reader.Feed("\n250 OK\r\n354 go\r\n25"),
              (std::vector<std::string>{"250-mail.example.jp\r\n250-SIZE 1000\r\n250 OK\r\n",
                                        "354 go\r\n"}));
    EXPECT_EQ(reader.Feed("0\r\n"), std::vector<std::string>{"250\r\n"});
}

TEST(ReplyReader, TakesEachPopLineAsAReply) {
    ReplyReader reader(ReplyReader::Protocol::Pop);
    EXPECT_EQ(reader.Feed("+OK a\r\n-ERR b\r\n+O"),
              (std::vector<std::string>{"+OK a\r\n", "-ERR b\r\n"}));
    EXPECT_EQ(reader.Feed("K\n"), std::vector<std::string>{"+OK\n"});
}

TEST(ReplyReader, GathersAMultiLinePopReplyWhenOneIsExpected) {
    ReplyReader reader(ReplyReader::Protocol::Pop);
    reader.ExpectMultiLine();
    EXPECT_TRUE(reader.Feed("+OK Capability list follows\r\nUSER\r\nST").empty());
    EXPECT_EQ(reader.Feed("LS\r\n.\r\n+OK next\r\n"),
              (std::vector<std::string>{"+OK Capability list follows\r\nUSER\r\nSTLS\r\n.\r\n",
                                        "+OK next\r\n"}));
    // The earlier expectation was used up by one reply, so it is set again. A negative reply ends
    // with its first line; waiting for the lone dot would hold it back for good.
    reader.ExpectMultiLine();
    EXPECT_EQ(reader.Feed("-ERR no CAPA\r\n"), std::vector<std::string>{"-ERR no CAPA\r\n"});
}

TEST(ServerOffers, StlsIsALineOfAPositiveCapaReply) {
    EXPECT_TRUE(PopOffersStls("+OK\r\nUSER\r\nstls\r\n.\r\n"));
    EXPECT_FALSE(PopOffersStls("+OK STLS\r\nUSER\r\n.\r\n"));
    EXPECT_FALSE(PopOffersStls("-ERR\r\nSTLS\r\n"));
    EXPECT_FALSE(PopOffersStls("+OK\r\nSTLS-NOT\r\n.\r\n"));
    const SmtpOffers offers = ParseSmtpOffers("250-mail\r\n250-STARTTLS\r\n250 AUTH=LOGIN\r\n");
    EXPECT_TRUE(offers.startTls);
    EXPECT_TRUE(offers.authLogin);
    EXPECT_FALSE(offers.authPlain);
}

TEST(ReplyReader, CutsALineThatNeverEnds) {
    ReplyReader reader(ReplyReader::Protocol::Smtp);
    const std::string endless(ReplyReader::kMaxReply, '2');
    EXPECT_EQ(reader.Feed(endless).size(), 1u);
    // The overlong line came out as one piece and left nothing buffered, so this reply is not
    // glued to it.
    EXPECT_EQ(reader.Feed("220 ok\r\n"), std::vector<std::string>{"220 ok\r\n"});
}

TEST(SmtpReplyCode, IsTheCodeOfTheLastLine) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"250 ok\r\n", 250},
        {"250\r\n", 250},
        {"250-a\r\n552 too big 25000000\r\n", 552},
        {"552 5.3.4 25000000 bytes\r\n", 552},
        {"hello 250\r\n", std::nullopt},
        {"25\r\n", std::nullopt},
        {"2500 x\r\n", std::nullopt},
    };
    for (const auto& [reply, code] : cases) EXPECT_EQ(SmtpReplyCode(reply), code) << reply;
}

TEST(PopReplyIsOk, OnlyForPlusOkAtTheStart) {
    EXPECT_TRUE(PopReplyIsOk("+OK\r\n"));
    EXPECT_FALSE(PopReplyIsOk("-ERR +OK\r\n"));
}

}  // namespace
}  // namespace dorimo
