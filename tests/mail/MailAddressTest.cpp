/*
 * Runs CheckMailbox over a table of mailbox strings with the verdict expected for each, then fills
 * a MailSettings step by step to see which field CheckMailAddresses reports. The first part fixes
 * the grammar and length limits, the second the order in which the fields are judged.
 */
#include "mail/MailAddress.h"

#include <gtest/gtest.h>

#include <string>

#include "mail/MailJob.h"

namespace dorimo {
namespace {

TEST(MailAddress, TakesOnlyWhatRfc5321AllowsInAPath) {
    // The length rows sit on the edges: a local part of 64 characters passes and 65 is TooLong,
    // and "a@" plus 253 letters, 255 in all, is TooLong too. One literal is split after \x1b
    // because a hex escape takes every hex digit that follows, so the b would become part of it.
    const std::pair<std::string, AddressProblem> cases[] = {
        {"you@example.jp", AddressProblem::None},
        {"first.last+tag@mail.example.co.jp", AddressProblem::None},
        {"!#$%&'*+-/=?^_`{|}~@example.jp", AddressProblem::None},
        {"taro..x.@docomo.ne.jp", AddressProblem::None},
        {"\"a b@c\"@example.jp", AddressProblem::None},
        {"\"a\\\"b\"@example.jp", AddressProblem::None},
        {"you@[192.0.2.7]", AddressProblem::None},
        {"you@[IPv6:2001:db8::7]", AddressProblem::None},
        {std::string(64, 'a') + "@example.jp", AddressProblem::None},
        {"a@b> SIZE=1 <x", AddressProblem::BadDomain},
        {"a@b>", AddressProblem::BadDomain},
        {"a\x1b"
         "b@example.jp",
         AddressProblem::BadLocalPart},
        {"a\x7f@example.jp", AddressProblem::BadLocalPart},
        {"a\x01@example.jp", AddressProblem::BadLocalPart},
        {"a b@example.jp", AddressProblem::BadLocalPart},
        {"<a>@example.jp", AddressProblem::BadLocalPart},
        {"\"open@example.jp", AddressProblem::BadLocalPart},
        {"\"a\x01\"@example.jp", AddressProblem::BadLocalPart},
        {"\xe5\xae\x9b@example.jp", AddressProblem::BadLocalPart},
        {"@example.jp", AddressProblem::BadLocalPart},
        {"you@example.jp\x01", AddressProblem::BadDomain},
        {"you@-example.jp", AddressProblem::BadDomain},
        {"you@example..jp", AddressProblem::BadDomain},
        {"you@example.jp.", AddressProblem::BadDomain},
        {"you@[1.2.3.4", AddressProblem::BadDomain},
        {"you@[a]b]", AddressProblem::BadDomain},
        {"you", AddressProblem::NoDomain},
        {"you@", AddressProblem::NoDomain},
        {"", AddressProblem::NoDomain},
        {std::string(65, 'a') + "@example.jp", AddressProblem::TooLong},
        {"a@" + std::string(253, 'b'), AddressProblem::TooLong},
        {std::string(100000, 'a') + "@example.jp", AddressProblem::TooLong},
    };
    for (const auto& [address, problem] : cases) {
        // The cut to 80 characters keeps a failure message readable for the row with 100000
        // letters.
        EXPECT_EQ(CheckMailbox(address), problem) << address.substr(0, 80);
    }
}

TEST(MailAddress, TheSettingsNameTheFirstAddressRefused) {
    MailSettings mail;
    mail.mailFrom = u"me@example.jp";
    mail.mailTo = u"you@example.jp";
    EXPECT_FALSE(CheckMailAddresses(mail)) << "no Cc is no refusal";
    mail.mailCc = u"写真@example.jp";
    // ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(CheckMailAddresses(mail));
    EXPECT_EQ(CheckMailAddresses(mail)->field, RefusedAddress::Field::Cc);
    // Cc is still bad here, so the answer To shows that To is judged before Cc.
    mail.mailTo = u"a@b> SIZE=1 <x";
    EXPECT_EQ(CheckMailAddresses(mail)->field, RefusedAddress::Field::To);
    EXPECT_EQ(CheckMailAddresses(mail)->problem, AddressProblem::BadDomain);
    EXPECT_EQ(RefusedAddressText(RefusedAddress::Field::To), u"宛先のアドレスが正しくありません");
}

}  // namespace
}  // namespace dorimo
