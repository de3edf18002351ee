// What a mail server sends is outside input: however it is cut into reads, the replies gathered
// are the bytes received, in order, and judging them never fails.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/ReplyReader.h"
#include "mail/ServerOffers.h"

using namespace dorimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the protocol and the size of the reads.
    const auto protocol = data[0] & 1 ? ReplyReader::Protocol::Pop : ReplyReader::Protocol::Smtp;
    const std::size_t readSize = (data[0] >> 1) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ReplyReader reader(protocol);
    std::string gathered;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        for (const std::string& reply : reader.Feed(bytes.substr(at, readSize))) {
            if (reply.empty()) std::abort();
            gathered += reply;
            SmtpReplyCode(reply);
            PopReplyIsOk(reply);
            ParseSmtpOffers(reply);
        }
    }
    if (!bytes.starts_with(gathered)) std::abort();
    return 0;
}
