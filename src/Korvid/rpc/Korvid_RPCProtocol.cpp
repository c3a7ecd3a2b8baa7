// The three protocol tables, made from the table of packet classes in the fixed order of their registrations.
#include "Korvid_RPCProtocol.h"

#include "Korvid_RPCPacket.h"

#include "Korvid_DecodeBudget.h"
#include "Korvid_RPCMessage.h"
#include "Korvid_RPCPacketAttachmentCalls.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketServiceCalls.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_StreamCodecInstancing.h"

#include <array>
#include <cstddef>

namespace Korvid {

namespace {

// Keeps, for each protocol, a table from packet kind to decoder, handler and streamed mark. The
// rows are put in order and checked while compiling, and makeTable adds them to a new protocol at
// run time. A received body goes through decode or decodeBody to its kind's decoder, and a request
// packet through handle to the handler set by on. A kind has to be added before on or addStreamed
// can name it.
const std::string kRPCProtocolComponent = "Korvid.RPCProtocol";

// One row of the table of packet classes: the kind, the decoder, the
// class's place in the registration order of each protocol (-1: absent),
// and whether a server may send it as it is read.
struct PacketRow {
    // Indexed by the Protocol argument of registrationOrder: {5, -1, 0} is sixth in the first
    // protocol, absent from the second and first in the third.
    const UUId* kind;
    std::shared_ptr<RPCPacket> (*decode)(const std::shared_ptr<StreamReading>&);
    int places[3];
    bool streamed;
};

// The included list expands to one row per entry; the two macros differ only in the class name's
// prefix and in the streamed value.
constexpr PacketRow kPacketRows[] = {
#define KORVID_RPC_PACKET(Class, CommitDatabasing, Databasing, Service)                                                \
    {&RPCPacket##Class::packetKind, &RPCPacket##Class::decode, {CommitDatabasing, Databasing, Service}, false},
#define KORVID_RPC_STREAMED_REPLY(Result, CommitDatabasing, Databasing, Service)                                       \
    {&RPCPacketReturn##Result::packetKind, &RPCPacketReturn##Result::decode, {CommitDatabasing, Databasing, Service},  \
     true},
#include "Korvid_RPCPackets.def"
};

// The rows of one protocol in their registration order. A place out of
// range, or two rows with one place, fails the build.
template <int Protocol, std::size_t Count>
constexpr std::array<const PacketRow*, Count> registrationOrder() {
    // Starts with every slot null, which the test for a place taken twice relies on.
    std::array<const PacketRow*, Count> order{};
    std::size_t members = 0;
    for (const PacketRow& row : kPacketRows) {
        const int place = row.places[Protocol];
        if (place < 0)
            continue;
        // The range is tested first, so order is never indexed outside its bounds. A throw reached
        // during constant evaluation is a compile error, which is what stops the build.
        if (static_cast<std::size_t>(place) >= Count || order[place] != nullptr)
            throw "a protocol place out of range or taken twice";
        order[place] = &row;
        ++members;
    }
    // With no place shared or out of range, equal numbers mean that no slot is null, so makeTable
    // can dereference each one. Places 0 and 2 with a Count of 3 give 2 members and fail.
    if (members != Count)
        throw "a protocol place left empty";
    return order;
}

// The second argument is the exact number of classes in the protocol, so giving one more class a
// place in it means raising this number by one.
constexpr auto kCommitDatabasingOrder = registrationOrder<0, 72>();
constexpr auto kDatabasingOrder = registrationOrder<1, 54>();
constexpr auto kServiceOrder = registrationOrder<2, 22>();

template <std::size_t Count>
std::shared_ptr<RPCProtocol> makeTable(std::string name, const std::array<const PacketRow*, Count>& order) {
    auto protocol = RPCProtocol::make(std::move(name));
    for (const PacketRow* row : order) {
        // Has to come before addStreamed, which throws for a kind not yet in the table.
        protocol->add(*row->kind, row->decode);
        if (row->streamed)
            protocol->addStreamed(*row->kind);
    }
    return protocol;
}

} // namespace

RPCProtocol::RPCProtocol(std::string name) : _name(std::move(name)) {}

std::shared_ptr<RPCProtocol> RPCProtocol::make(std::string name) {
    return std::make_shared<RPCProtocol>(std::move(name));
}

// A duplicate kind throws before _kinds is touched and leaves the first entry in place, so _kinds
// holds each kind once, in registration order.
void RPCProtocol::add(const UUId& kind, RPCPacketDecoder decoder) {
    if (!_entries.emplace(kind, Entry{std::move(decoder), nullptr, false}).second)
        throw RPCProtocolErrors::packetIdAlreadyRegistered(kRPCProtocolComponent, _name, kind);
    _kinds.push_back(kind);
}

bool RPCProtocol::has(const UUId& kind) const { return _entries.count(kind) != 0; }

void RPCProtocol::addStreamed(const UUId& kind) {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        throw RPCProtocolErrors::unknownPacketId(kRPCProtocolComponent, "addStreamed", kind);
    found->second.streamed = true;
}

// Answers Unknown for a kind not in the table, where on and addStreamed throw.
RPCProtocol::Sending RPCProtocol::sending(const UUId& kind) const {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        return Sending::Unknown;
    return found->second.streamed ? Sending::Streamed : Sending::Whole;
}

// A kind takes one handler, and a second is refused rather than replacing the first. An empty
// handler counts as none, so a later call can still set one.
void RPCProtocol::on(const UUId& kind, RPCPacketHandler handler) {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        throw RPCProtocolErrors::unknownPacketId(kRPCProtocolComponent, "on", kind);
    if (found->second.handler)
        throw RPCProtocolErrors::packetIdAlreadyRegistered(kRPCProtocolComponent, _name, kind);
    found->second.handler = std::move(handler);
}

// Null is the answer both for a kind not in the table and for a known kind without a handler.
std::shared_ptr<RPCPacket> RPCProtocol::handle(const RPCPacket& request) const {
    const auto found = _entries.find(request.kind());
    if (found == _entries.end() || !found->second.handler)
        return nullptr;
    return found->second.handler(request);
}

// An unknown kind comes back as an error packet, not as an exception, and is found before a
// decoder is created for the body.
std::shared_ptr<RPCPacket> RPCProtocol::decode(const std::string& component, const UUId& kind, const Blob& body,
                                               const std::shared_ptr<StreamCodecInstancing>& codec) const {
    if (!has(kind))
        return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "decode", kind));
    return decodeBody(component, kind, codec->createDecoder(body));
}

// Looks the kind up itself, so an unknown one gets the same error packet when the caller already
// has a reader. What the decoder throws passes through to the caller.
std::shared_ptr<RPCPacket> RPCProtocol::decodeBody(const std::string& component, const UUId& kind,
                                                   const std::shared_ptr<StreamReading>& body) const {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "decode", kind));
    // A peer's packet may cost no more work than its bytes pay for, and
    // build no more than DecodeBudget::builtPerByte times them, nor than the
    // largest message.
    const DecodeBudget::Scope budget(body->remaining(), RPCMessage::maximumSize);
    // The budget is a local that lives until the packet is made, so the whole decoding runs within
    // its scope.
    return found->second.decoder(body);
}

// Each call builds a new table, so handlers set on one protocol object do not show up in another.
std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteCommitDatabasing() {
    return makeTable("RemoteCommitDatabasing", kCommitDatabasingOrder);
}

std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteDatabasing() {
    return makeTable("RemoteDatabasing", kDatabasingOrder);
}

std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteService() { return makeTable("RemoteService", kServiceOrder); }

} // namespace Korvid
