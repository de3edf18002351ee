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
    // The first byte chooses the protocol, whether POP replies may span lines (as CAPA's), and
    // the size of the reads.
    const auto protocol = data[0] & 1 ? ReplyReader::Protocol::Pop : ReplyReader::Protocol::Smtp;
    const bool multiLine = (data[0] & 2) != 0;
    const std::size_t readSize = (data[0] >> 2) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ReplyReader reader(protocol);
    std::string gathered;
    if (multiLine) reader.ExpectMultiLine();
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        for (const std::string& reply : reader.Feed(bytes.substr(at, readSize))) {
            if (reply.empty() || reply.size() > ReplyReader::kMaxReply + readSize) std::abort();
            gathered += reply;
            SmtpReplyCode(reply);
            PopReplyIsOk(reply);
            ParseSmtpOffers(reply);
            PopOffersStls(reply);
            if (multiLine) reader.ExpectMultiLine();
        }
    }
    if (!bytes.starts_with(gathered)) std::abort();
    return 0;
}
