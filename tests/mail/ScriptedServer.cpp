/*
 * Runs the server side of a conversation in rounds. Settle delivers the host's pending events and
 * then lets Serve look at each peer, until a round in which nothing moved. Serve cuts received
 * bytes into verbs, Answer turns a verb into queued pieces, and Serve sends these in later rounds.
 * Peers and states_ share one index, the number of the connection.
 */
#include "ScriptedServer.h"

#include <algorithm>
#include <cerrno>

#include <gtest/gtest.h>

namespace dorimo::testing {

void ScriptedServer::Settle() {
    // The bound turns an endless exchange into a test failure instead of a hang.
    for (int round = 0; round < 100000; ++round) {
        // Asked before DeliverPosted, since delivery uses up what is pending and the round would
        // look idle.
        bool moved = host_.PendingSocketEvents() > 0 || host_.PendingCloses() > 0;
        host_.DeliverPosted();
        for (std::size_t i = 0; i < host_.peers().size(); ++i) moved |= Serve(i);
        if (!moved) return;
    }
    ADD_FAILURE() << "the conversation never settles";
}

void ScriptedServer::Run(std::uint64_t milliseconds) {
    Settle();
    // The last step may be shorter: 25 ms run as 10, 10 and 5.
    for (std::uint64_t passed = 0; passed < milliseconds; passed += 10) {
        host_.AdvanceClock(std::min<std::uint64_t>(10, milliseconds - passed));
        Settle();
    }
}

bool ScriptedServer::Serve(std::size_t index) {
    ScriptedPeer& peer = *host_.peers()[index];
    if (index >= states_.size()) {
        if (!peer.connectStarted()) return false;
        // The state goes to the back, so peers must start connecting in index order for index and
        // state to match.
        states_.emplace_back();
        // Connections beyond the last script share that script, including its replies, which
        // Answer uses up.
        const ServerScript& script = scripts_.at(std::min(index, scripts_.size() - 1));
        if (script.refuse) {
            peer.Refuse();
            return true;
        }
        peer.Accept();
        if (!script.greetAfterTls) Answer(index, "");
        return true;
    }
    State& state = states_[index];
    if (state.dropped || !peer.open()) return false;
    bool moved = false;
    if (peer.tlsStarted() && !state.tlsAnswered) {
        state.tlsAnswered = true;
        const ServerScript& script = scripts_.at(std::min(index, scripts_.size() - 1));
        peer.CompleteTls(script.tlsResult);
        if (script.greetAfterTls && !script.tlsResult) Answer(index, "");
        moved = true;
    }
    // One piece a round, so that each piece arrives in a read of its own.
    if (!state.outgoing.empty() && host_.PendingSocketEvents() == 0) {
        peer.Send(state.outgoing.front());
        state.outgoing.pop_front();
        moved = true;
    }
    const std::string& in = peer.received();
    while (state.parsed < in.size()) {
        if (state.inData) {
            const std::size_t end = in.find("\r\n.\r\n", std::max(state.parsed, state.scanned));
            if (end == std::string::npos) {
                // Keeps the last four bytes for the next search, because the five-byte terminator
                // may be split between two reads.
                state.scanned = in.size() < 4 ? 0 : in.size() - 4;
                break;
            }
            state.message = in.substr(state.parsed, end - state.parsed);
            state.parsed = end + 5;
            state.inData = false;
            state.verbs.push_back(".");
            Answer(index, ".");
            moved = true;
            continue;
        }
        const std::size_t end = in.find("\r\n", state.parsed);
        if (end == std::string::npos) break;
        // The verb ends at the first space or at the line end, whichever comes first; without the
        // minimum, "QUIT\r\n" could run on to a space in a later line.
        std::string verb =
            in.substr(state.parsed, std::min(in.find(' ', state.parsed), end) - state.parsed);
        std::transform(verb.begin(), verb.end(), verb.begin(), ::toupper);
        state.parsed = end + 2;
        state.verbs.push_back(verb);
        Answer(index, verb);
        if (verb == "DATA") state.inData = true;
        moved = true;
    }
    return moved;
}

void ScriptedServer::Answer(std::size_t index, const std::string& verb) {
    ServerScript& script = scripts_.at(std::min(index, scripts_.size() - 1));
    State& state = states_[index];
    if (verb == script.dropAt) {
        host_.peers()[index]->Close();
        state.dropped = true;
        return;
    }
    if (verb == script.failAt) {
        host_.peers()[index]->Fail(ECONNRESET);
        state.dropped = true;
        return;
    }
    auto found = script.replies.find(verb);
    if (found == script.replies.end() || found->second.empty()) return;
    // Copied before pop_front destroys the queued string.
    const std::string reply = found->second.front();
    found->second.pop_front();
    const std::size_t piece = script.readSize == 0 ? reply.size() : script.readSize;
    // With readSize 4, "250 ok\r\n" becomes "250 " and "ok\r\n"; an empty reply queues nothing.
    for (std::size_t at = 0; at < reply.size(); at += piece) {
        state.outgoing.push_back(reply.substr(at, piece));
    }
}

}  // namespace dorimo::testing
