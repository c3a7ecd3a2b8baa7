/*
 * Frames a payload lying in one or more memory ranges and hands it to the socket. Each send ends
 * in the overload that takes an array of parts, which totals and checks the sizes before it builds
 * the prefix and calls the socket. Nothing but the shared socket is kept between sends.
 */
#include "Korvid_RPCMessageWriter.h"

#include "Korvid_RPCMessage.h"
#include "Korvid_Socket.h"

#include <algorithm>
#include <iterator>

namespace Korvid {

namespace {
const std::string kRPCMessageWriterComponent = "Korvid.RPCMessageWriter";
} // namespace

RPCMessageWriter::RPCMessageWriter(std::shared_ptr<Socket> socket) : _socket(std::move(socket)) {}

std::shared_ptr<RPCMessageWriter> RPCMessageWriter::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<RPCMessageWriter>(std::move(socket));
}

uint64_t RPCMessageWriter::send(const Blob& payload) {
    // The empty second part adds nothing to the total, so an empty payload still sums to 0 and
    // raises emptyPayload.
    sendParts(payload.data(), payload.size(), nullptr, 0);
    return payload.size();
}

void RPCMessageWriter::sendParts(const Blob& first, const Blob& second) {
    sendParts(first.data(), first.size(), second.data(), second.size());
}

void RPCMessageWriter::sendParts(const uint8_t* first, uint64_t firstSize, const uint8_t* second, uint64_t secondSize) {
    const Socket::Part parts[] = {{first, firstSize}, {second, secondSize}};
    sendParts(parts, 2);
}

void RPCMessageWriter::checkSize(uint64_t size) { RPCMessage::checkSize(kRPCMessageWriterComponent, "send", size); }

void RPCMessageWriter::sendParts(const Socket::Part* parts, uint64_t count) {
    // The parts are in memory, so their sum cannot wrap.
    uint64_t size = 0;
    for (uint64_t i = 0; i < count; ++i)
        size += parts[i].size;
    checkSize(size);
    uint8_t prefix[RPCMessage::prefixSize];
    RPCMessage::writePrefix(prefix, size);
    // The prefix goes first, in the same send.
    Socket::Part few[16];
    std::vector<Socket::Part> many;
    Socket::Part* message = few;
    // The prefix takes one entry: 15 parts still fit the stack array, 16 need 17 entries and go to
    // the vector.
    if (count + 1 > std::size(few)) {
        many.resize(count + 1);
        message = many.data();
    }
    message[0] = Socket::Part{prefix, sizeof prefix};
    std::copy_n(parts, count, message + 1);
    _socket->sendParts(message, count + 1);
}

} // namespace Korvid
