#pragma once

// The one shape of the packet classes, written once: a class states its name,
// its kind and its field types, and gets its constructor, `make`, `encode`
// and `decode` from RPCPacketOf (RPCPacketFieldsOf, for the one class whose
// body needs code of its own). The stream form of each field follows from
// its type (RPCWire below): scalars and ids with their own stream operation,
// collections, optionals and shared records with the record helpers. Each
// class has a header of its own that includes this one, so this header
// brings what the field types need and no more.

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_Error.h"
#include "Korvid_RPCKey.h"
#include "Korvid_RPCPacket.h"
#include "Korvid_StreamReading.h"
#include "Korvid_StreamReadingHelper.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_StreamWritingHelper.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvid {

class BlobData;
class BlobInfo;
class BlobStatistics;
class CommitData;
class CommitHeader;
class CommitSyncData;
class Definitions;

// A string literal as a template argument: a packet's name and kind text.
template <std::size_t N>
struct RPCPacketText {
    constexpr RPCPacketText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    char chars[N];
};

// How one field type travels: `write` and `read` with the stream operation or
// record of the type.
template <class T>
struct RPCWire;

#define KORVID_RPC_WIRE(Type, writeCall, readCall)                                                                     \
    template <>                                                                                                        \
    struct RPCWire<Type> {                                                                                             \
        static void write(const Type& value, const std::shared_ptr<StreamWriting>& writer) { writeCall; }              \
        static Type read(const std::shared_ptr<StreamReading>& reader) { return readCall; }                            \
    };

KORVID_RPC_WIRE(bool, writer->writeBool(value), reader->readBool())
KORVID_RPC_WIRE(int64_t, writer->writeInt64(value), reader->readInt64())
KORVID_RPC_WIRE(uint64_t, writer->writeUInt64(value), reader->readUInt64())
KORVID_RPC_WIRE(std::string, writer->writeString(value), StreamReadingHelper::readString(reader))
KORVID_RPC_WIRE(Blob, writer->writeBlob(value), StreamReadingHelper::readBlob(reader))
KORVID_RPC_WIRE(UUId, writer->writeUUId(value), reader->readUUId())
KORVID_RPC_WIRE(BlobId, writer->writeBlobId(value), reader->readBlobId())
KORVID_RPC_WIRE(CommitId, writer->writeCommitId(value), reader->readCommitId())

// The record types, by the name their helpers share.
#define KORVID_RPC_WIRE_RECORD(Type, Record)                                                                           \
    KORVID_RPC_WIRE(Type, StreamWritingHelper::write##Record(value, writer), StreamReadingHelper::read##Record(reader))

KORVID_RPC_WIRE_RECORD(Error, Error)
KORVID_RPC_WIRE_RECORD(TransactionMode, TransactionMode)
KORVID_RPC_WIRE_RECORD(BlobLayout, BlobLayout)
KORVID_RPC_WIRE_RECORD(RPCKey, Key)
KORVID_RPC_WIRE_RECORD(std::optional<std::string>, OptionalString)
KORVID_RPC_WIRE_RECORD(std::optional<CommitId>, OptionalCommitId)
KORVID_RPC_WIRE_RECORD(std::optional<UUId>, OptionalUUId)
KORVID_RPC_WIRE_RECORD(std::optional<Blob>, OptionalBlob)
KORVID_RPC_WIRE_RECORD(std::set<BlobId>, SetOfBlobId)
KORVID_RPC_WIRE_RECORD(std::set<CommitId>, SetOfCommitId)
KORVID_RPC_WIRE_RECORD(std::set<UUId>, SetOfUUId)
KORVID_RPC_WIRE_RECORD(std::vector<std::string>, VectorOfString)
KORVID_RPC_WIRE_RECORD(std::vector<RPCKey>, VectorOfKey)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<BlobStatistics>, BlobStatistics)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<BlobInfo>, BlobInfo)
KORVID_RPC_WIRE_RECORD(std::vector<std::shared_ptr<BlobInfo>>, VectorOfBlobInfo)
KORVID_RPC_WIRE_RECORD(std::vector<std::shared_ptr<BlobData>>, VectorOfBlobData)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<Definitions>, Definitions)
KORVID_RPC_WIRE_RECORD(DefinitionsExtendInfo, DefinitionsExtendInfo)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<CommitHeader>, CommitHeader)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<CommitData>, CommitData)
KORVID_RPC_WIRE_RECORD(std::vector<std::shared_ptr<CommitData>>, VectorOfCommitData)
KORVID_RPC_WIRE_RECORD(std::shared_ptr<CommitSyncData>, CommitSyncData)

#undef KORVID_RPC_WIRE_RECORD
#undef KORVID_RPC_WIRE

// How a constructor and `make` take a field: small plain values by constant
// reference, shared pointers by value (the packet keeps a reference of its
// own), everything that owns memory (bytes, texts, containers) by rvalue, so
// a payload is moved in, never copied behind the caller's back.
template <class T>
struct RPCFieldPassing {
    using type = std::conditional_t<std::is_trivially_copyable_v<T>, const T&, T&&>;
};
template <class T>
struct RPCFieldPassing<std::shared_ptr<T>> {
    using type = std::shared_ptr<T>;
};
// An error packet carries a copy of the error it is given.
template <>
struct RPCFieldPassing<Error> {
    using type = const Error&;
};
template <class T>
using RPCFieldParameter = typename RPCFieldPassing<T>::type;

// The constructor, `make` and the fields of a packet class.
template <class Derived, RPCPacketText Name, RPCPacketText Kind, class... Fields>
class RPCPacketFieldsOf : public RPCPacket {
public:
    // The packet name and the kind, parsed once while the module loads.
    static constexpr const char* packetName = Name.chars;
    static inline const UUId packetKind = UUId::parse(Kind.chars);

    explicit RPCPacketFieldsOf(RPCFieldParameter<Fields>... fields)
        : RPCPacket(packetKind, packetName), _fields(std::forward<RPCFieldParameter<Fields>>(fields)...) {}

    static std::shared_ptr<Derived> make(RPCFieldParameter<Fields>... fields) {
        return std::make_shared<Derived>(std::forward<RPCFieldParameter<Fields>>(fields)...);
    }

protected:
    template <std::size_t I>
    const auto& field() const {
        return std::get<I>(_fields);
    }
    template <std::size_t I>
    auto& field() {
        return std::get<I>(_fields);
    }
    const std::tuple<Fields...>& fields() const { return _fields; }

private:
    std::tuple<Fields...> _fields;
};

// ... with `encode` and `decode` by the fields' types, in order.
template <class Derived, RPCPacketText Name, RPCPacketText Kind, class... Fields>
class RPCPacketOf : public RPCPacketFieldsOf<Derived, Name, Kind, Fields...> {
    using Base = RPCPacketFieldsOf<Derived, Name, Kind, Fields...>;

public:
    using Base::Base;

    void encode([[maybe_unused]] const std::shared_ptr<StreamWriting>& writer) const override {
        std::apply([&](const Fields&... fields) { (RPCWire<Fields>::write(fields, writer), ...); }, Base::fields());
    }

    // Every field into a local, in order (a braced list is evaluated left to
    // right), then `make` of them; trailing bytes are not looked at.
    static std::shared_ptr<RPCPacket> decode([[maybe_unused]] const std::shared_ptr<StreamReading>& reader) {
        std::tuple<Fields...> fields{RPCWire<Fields>::read(reader)...};
        return std::apply([](Fields&... values) { return Derived::make(std::move(values)...); }, fields);
    }
};

// A reply: one field, `value`, shown by its type: a bool as true or false,
// a number in decimal, a text as it is, an id braced or in hex, bytes by their
// count, a collection by its count, an empty optional as nil, a shared record
// not at all (the name alone). The receiver may move the value out.
template <class Derived, RPCPacketText Name, RPCPacketText Kind, class T>
class RPCPacketReturnOf : public RPCPacketOf<Derived, Name, Kind, T> {
    using Base = RPCPacketOf<Derived, Name, Kind, T>;

public:
    using Base::Base;

    const T& value() const { return this->template field<0>(); }
    T& value() { return this->template field<0>(); }

    std::string representation() const override { return show(value()); }

private:
    std::string show(bool value) const { return this->representationText(value ? "true" : "false"); }
    std::string show(int64_t value) const { return this->representationText(std::to_string(value)); }
    std::string show(const std::string& value) const { return this->representationText(value); }
    std::string show(const UUId& value) const { return this->representationUUId(value); }
    std::string show(const CommitId& value) const { return this->representationCommitId(value); }
    std::string show(const Blob& value) const { return this->representationSize(value.size()); }
    template <class E>
    std::string show(const std::optional<E>& value) const {
        return value ? show(*value) : this->representationNil();
    }
    template <class E>
    std::string show(const std::set<E>& value) const {
        return this->representationCount(value.size());
    }
    template <class E>
    std::string show(const std::vector<E>& value) const {
        return this->representationCount(value.size());
    }
    template <class R>
    std::string show(const R&) const {
        return this->name();
    }
};

// What a reply of class Reply gives its caller: the type of its `value`, or
// nothing for a reply without one.
template <class Reply>
struct RPCReplyResultOf {
    using type = void;
};
template <class Reply>
requires requires(Reply& reply) { reply.value(); }
struct RPCReplyResultOf<Reply> {
    using type = std::remove_cvref_t<decltype(std::declval<Reply&>().value())>;
};
template <class Reply>
using RPCReplyResult = typename RPCReplyResultOf<Reply>::type;

} // namespace Korvid
