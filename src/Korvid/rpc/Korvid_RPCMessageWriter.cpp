#include "Korvid_RPCMessageWriter.h"

#include "Korvid_RPCMessage.h"
#include "Korvid_Socket.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.RPCMessageWriter";
} // namespace

RPCMessageWriter::RPCMessageWriter(std::shared_ptr<Socket> socket) : _socket(std::move(socket)) {}

std::shared_ptr<RPCMessageWriter> RPCMessageWriter::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<RPCMessageWriter>(std::move(socket));
}

uint64_t RPCMessageWriter::send(const Blob& payload) {
    sendParts(payload.data(), payload.size(), nullptr, 0);
    return payload.size();
}

void RPCMessageWriter::sendParts(const Blob& first, const Blob& second) {
    sendParts(first.data(), first.size(), second.data(), second.size());
}

void RPCMessageWriter::sendParts(const uint8_t* first, uint64_t firstSize, const uint8_t* second, uint64_t secondSize) {
    const uint64_t size = firstSize + secondSize;
    // Both parts are in memory, so their sum cannot wrap.
    RPCMessage::checkSize(kComponent, "send", size);
    uint8_t prefix[RPCMessage::prefixSize];
    RPCMessage::writePrefix(prefix, size);
    const uint8_t* parts[] = {prefix, first, second};
    const uint64_t sizes[] = {sizeof prefix, firstSize, secondSize};
    _socket->sendParts(parts, sizes, 3);
}

} // namespace Korvid
