/*
 * Checks how the text of a server field is split into host and port, and which name the client
 * gives for itself in its greeting.
 */
#include "mail/ServerAddress.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

TEST(ServerAddress, TakesAPortAfterTheHost) {
    // A single colon starts a port, while several without brackets are one IPv6 host, so an IPv6
    // address needs brackets to carry a port. Ports run from 1 to 65535.
    const std::pair<std::u16string, std::optional<ServerAddress>> cases[] = {
        {u"smtp.example.jp", ServerAddress{"smtp.example.jp", 25}},
        {u" smtp.example.jp ", ServerAddress{"smtp.example.jp", 25}},
        {u"smtp.example.jp:587", ServerAddress{"smtp.example.jp", 587}},
        {u"127.0.0.1:2525", ServerAddress{"127.0.0.1", 2525}},
        {u"[::1]:2525", ServerAddress{"::1", 2525}},
        {u"[::1]", ServerAddress{"::1", 25}},
        {u"::1", ServerAddress{"::1", 25}},
        {u"例え.jp", ServerAddress{"例え.jp", 25}},
        {u"", std::nullopt},
        {u":25", std::nullopt},
        {u"host:", std::nullopt},
        {u"host:0", std::nullopt},
        {u"host:65536", std::nullopt},
        {u"host:25x", std::nullopt},
        {u"[::1", std::nullopt},
    };
    for (const auto& [text, address] : cases) {
        // 25 is the port to use when the text names none.
        EXPECT_EQ(ParseServerAddress(text, 25), address);
    }
}

TEST(HeloDomain, IsThisEndsAddressLiteralOrTheHostsName) {
    EXPECT_EQ(HeloDomain("127.0.0.1"), "[127.0.0.1]");
    EXPECT_EQ(HeloDomain("::1"), "[IPv6:::1]");
    EXPECT_EQ(HeloDomain("fe80::1"), "[IPv6:fe80::1]");
    // An IPv4 address mapped into IPv6 is written as plain IPv4.
    EXPECT_EQ(HeloDomain("::ffff:10.0.0.2"), "[10.0.0.2]");
    const std::string name = HeloDomain("");
    EXPECT_FALSE(name.empty());
    // The name depends on the machine running the test, so only its form is checked.
    EXPECT_EQ(name.find_first_of("[] \r\n"), std::string::npos) << name;
}

}  // namespace
}  // namespace dorimo
