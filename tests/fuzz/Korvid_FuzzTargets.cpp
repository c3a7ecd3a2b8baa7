// The fuzz targets: decoders of outside input fed raw bytes, a Korvid::Error counted as a pass.
#include "Korvid_FuzzTargets.h"

#include "Korvid_BlobPack.h"
#include "Korvid_BlobPackRegion.h"
#include "Korvid_Attachment.h"
#include "Korvid_Codec.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_PathDecoder.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessageReader.h"
#include "Korvid_RPCPacket.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamReadingHelper.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeDecoder.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_XmlKTLDefinitionsDecoder.h"
#include "Korvid_XmlValueDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace KorvidFuzz {

using namespace Korvid;

namespace {

// Builds the types that decoded input can refer to. The order matters: Colour has to exist before
// Point can use it, and Point before Shape takes a vector of it. The structures also decide how
// selector bytes are read, since types() appends them to its list, so adding or removing one
// changes which type an existing corpus input picks.
std::shared_ptr<Definitions> makeRegistry() {
    auto definitions = Definitions::make();
    // The namespace id is a fixed literal, so the process that writes the seeds and the one that
    // later decodes them build the registry under the same id.
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000017"), "fuzz");
    auto colours = TypeEnumerationDescriptor::make("Colour", "");
    for (const char* name : {"red", "green", "blue"})
        colours->addCase(name, "");
    // The fields below need the type createEnumeration returns; the descriptor only gathers the
    // cases.
    const auto colour = definitions->createEnumeration(nameSpace, colours);

    auto point = TypeStructureDescriptor::make("Point", "");
    point->addField("x", TypeDouble::instance(), "");
    point->addField("y", TypeDouble::instance(), "");
    point->addField("colour", colour, "");
    point->addField("label", TypeOptional::make(TypeString::instance()), "");
    const auto pointType = definitions->createStructure(nameSpace, point);

    // Shape brings the container and numeric types together in one structure, so a single value of
    // it leads a decoder through optional (by way of Point), vector, set, map, xarray, variant,
    // vec, mat and tuple.
    auto shape = TypeStructureDescriptor::make("Shape", "");
    shape->addField("name", TypeString::instance(), "");
    shape->addField("points", TypeVector::make(pointType), "");
    shape->addField("tags", TypeSet::make(TypeString::instance()), "");
    shape->addField("attributes", TypeMap::make(TypeString::instance(), TypeAny::instance()), "");
    shape->addField("layers", TypeXArray::make(TypeInt32::instance()), "");
    shape->addField("choice", TypeVariant::make({TypeInt32::instance(), TypeString::instance()}), "");
    shape->addField("normal", TypeVec::make(TypeFloat::instance(), 3), "");
    shape->addField("transform", TypeMat::make(TypeDouble::instance(), 2, 2), "");
    shape->addField("misc", TypeTuple::make({TypeInt8::instance(), TypeVoid::instance(), TypeUUId::instance()}), "");
    shape->addField("bytes", TypeVector::make(TypeUInt8::instance()), "");
    // The returned type is not kept: later code finds Shape through definitions->structures().
    definitions->createStructure(nameSpace, shape);
    return definitions;
}

// The length is passed explicitly, so zero bytes inside the input stay in the text instead of
// ending it.
std::string textOf(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Builds the blob from the range [data, data + size); a size of 0 gives an empty blob, which the
// decoders must cope with as well.
Blob blobOf(const uint8_t* data, size_t size) { return Blob(data, data + size); }

// Runs one decode; a Korvid::Error is the expected end of a malformed input.
template <class Decode>
void guarded(const Decode& decode) {
    // Only Korvid::Error is caught. Another exception type, a failed assertion or a sanitizer
    // report passes through and counts as a finding. What the decode returns is dropped.
    try {
        decode();
    } catch (const Error&) {
    }
}

// Byte 0 picks the codec and the rest is the encoded type. The size check keeps data[0] readable
// and size - 1 from wrapping; an input of one byte is still run, as an empty body.
void runType(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { TypeDecoder::decode(blobOf(data + 1, size - 1), codecOf(data[0]), registry()); });
}

void runDefinitions(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    // Unlike the type target, this passes no registry: the definitions are decoded from the bytes
    // alone.
    guarded([&] { Definitions::decode(blobOf(data + 1, size - 1), codecOf(data[0])); });
}

void runKtl(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { KTLDefinitions::decode(blobOf(data + 1, size - 1), codecOf(data[0])); });
}

// Two bytes come before the body, hence the minimum of 2. Byte 0 picks codec and type together: 7
// gives codec 7 % 3 = 1 (StreamRaw) and type 7 / 3 = 2 (the map of string to any). Of byte 1 only
// the lowest bit counts.
void runValue(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    guarded([&] {
        ValueDecoder::decode(blobOf(data + 2, size - 2), codecOf(data[0]), typeOf(data[0]), registry(),
                             (data[1] & 1) != 0);
    });
}

void runOpcodes(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { ValueOpcodeDecoder::decode(blobOf(data + 1, size - 1), codecOf(data[0]), registry()); });
}

void runPath(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { PathDecoder::decode(blobOf(data + 1, size - 1), codecOf(data[0]), registry()); });
}

void runJson(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    // Text has no stream codec, so only the type part of the selector is used: 6, 7 and 8 all pick
    // type 2.
    guarded([&] { JsonValueDecoder::json_decode(textOf(data + 1, size - 1), typeOf(data[0]), registry()); });
}

void runBson(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    // BSON documents are structures: the selector picks among the registry's.
    const auto structures = registry()->structures();
    // The modulo keeps the index in range for any byte and relies on the registry holding at least
    // one structure. The reference points into the local list above, which has to outlive the
    // decode.
    const auto& structure = structures[data[0] % structures.size()];
    guarded([&] { JsonValueDecoder::bson_decode(blobOf(data + 1, size - 1), structure, registry()); });
}

void runXml(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { XmlValueDecoder::from_string(textOf(data + 1, size - 1), typeOf(data[0]), registry()); });
}

// KTL definitions as JSON, BSON and XML: the selector byte is not read.
void runKtlJson(const uint8_t* data, size_t size) {
    // The first byte is skipped although nothing reads it, so inputs keep the shape of the other
    // targets and the seed writer can put a selector in front of each file. A single byte
    // therefore decodes an empty text.
    if (size == 0)
        return;
    guarded([&] { JsonKTLDefinitionsDecoder::json_decode(textOf(data + 1, size - 1)); });
}

void runKtlBson(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { JsonKTLDefinitionsDecoder::bson_decode(blobOf(data + 1, size - 1)); });
}

void runKtlXml(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] { XmlKTLDefinitionsDecoder::from_string(textOf(data + 1, size - 1)); });
}

// A blob pack: the selector byte is not read. Every byte a region claims is
// read, so a region reaching past the blob shows under the sanitizers.
void runBlobPack(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    guarded([&] {
        const auto pack = BlobPack::fromBlob(ValueBlob::make(blobOf(data + 1, size - 1)));
        // Volatile makes each addition an observable access, so the compiler can't drop the loop
        // and with it the reads being checked. The sum itself has no use and simply wraps at 256.
        volatile uint8_t sum = 0;
        for (const auto& region : pack->regions()) {
            // Offset and byte count come from the decoded region, and the start is taken from the
            // blob the region itself holds. A wrong value in either one leads the loop out of that
            // blob.
            const uint8_t* bytes = region->blob()->blob().data() + region->offset();
            for (uint64_t i = 0; i < region->byteCount(); ++i)
                sum = static_cast<uint8_t>(sum + bytes[i]);
        }
    });
}

// A flat database file: opened read-only, then every record, document and
// blob is read (at most 1 MiB of each blob). The selector byte is not read.
void runDatabase(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    // The process id keeps fuzzers running side by side off each other's file. Within one process
    // the name is the same for each input, and truncation clears what the previous one left.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvid_fuzz_database_" + std::to_string(::getpid()) + ".db");
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before the database opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    guarded([&] {
        // The database is local to the lambda, so it is released before the file is removed below,
        // also when a read throws.
        const auto database = DatabaseSQLite::open(path, true);
        // The results of these calls are dropped; they are made so that the stored metadata gets
        // read and decoded.
        database->codecName();
        database->uuid();
        database->documentation();
        database->blobStatistics();
        // The attachments come from the definitions stored in the file, not from registry(), so
        // the input itself decides which documents are looked up.
        for (const auto& attachment : database->definitions()->attachments()) {
            const auto keys = database->keys(attachment);
            for (const auto& key : keys->elements())
                database->get(attachment, ValueKey::cast(key));
        }
        for (const BlobId& blobId : database->blobIds()) {
            const auto info = database->blobInfo(blobId);
            if (!info)
                continue;
            // The size is what the file claims, so it is capped before memory is allocated: 5000
            // gives a buffer of 5000 bytes, while a claim of 2^40 gives 1048576.
            Blob bytes(static_cast<std::size_t>(std::min<uint64_t>(info->size(), 1 << 20)));
            database->readBlob(blobId, bytes.data(), bytes.size(), 0);
        }
    });
    // With an error code, remove reports failure without throwing, so a file that can't be deleted
    // does not turn into a finding.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// What a decoded packet is used for at once: its trace text and, for a reply
// handed on, its encoding. Neither may fail on anything a peer can send.
void usePacket(const std::shared_ptr<RPCPacket>& packet) {
    packet->representation();
    encodePacketBody(StreamTokenBinaryCodec::instance(), *packet);
}

// What decoding a payload comes to: the packet's trace text and encoding, or
// the korvid error's text. Used as usePacket uses a packet.
std::string outcomeOf(const std::function<std::shared_ptr<RPCPacket>()>& decode) {
    // Turning both endings into a string lets runFraming compare two decodes with a plain !=,
    // without an equality on packets. Encoding and trace text are made inside the try as well, so
    // a Korvid::Error from either becomes the outcome too.
    try {
        const auto packet = decode();
        const Blob body = encodePacketBody(StreamTokenBinaryCodec::instance(), *packet);
        return packet->representation() + std::string(body.begin(), body.end());
    } catch (const Error& error) {
        return error.what();
    }
}

// Message payloads as the framing reader rebuilds them from a stream of bytes
// that arrive in pieces of the size the first byte picks, each decoded
// through the protocol table the second byte picks.
void runFraming(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    // A remainder of 0 means no limit, so 0, 17 and 34 deliver as much as the reader asks for.
    // Other bytes give pieces of 1 to 16 bytes: 7 gives 7, and 18 gives 1.
    const uint64_t piece = data[0] % 17 == 0 ? ~uint64_t(0) : data[0] % 17;
    const auto protocol = protocolOf(data[1]);
    // The socket has descriptor -1 because nothing is received through it: the loop copies the
    // input to the reader's cursor itself.
    auto reader = RPCMessageReader::make(std::make_shared<Socket>(-1, 1, "Socket(fuzz)"));
    const uint8_t* next = data + 2;
    const uint8_t* end = data + size;
    try {
        while (next < end) {
            // The smallest of three limits: what the reader still wants, the piece size, and what
            // is left of the input. With 8 wanted, pieces of 7 and 30 bytes left, 7 are copied.
            // Going past wanted() would overrun the space the cursor points into.
            const uint64_t n = std::min<uint64_t>({reader->wanted(), piece, uint64_t(end - next)});
            // Piece is at least 1 and input is left here, so 0 can only come from wanted().
            // Returning keeps the loop from spinning without progress.
            if (n == 0)
                return;
            // The bytes go in at the cursor first and are then reported with advance, which may
            // complete the message.
            std::copy_n(next, n, reader->cursor());
            next += n;
            reader->advance(n);
            if (reader->state() != RPCMessageReader::State::Complete)
                continue;
            // The in-place decode goes first, while the message still belongs to the reader; the
            // second decode hands it over.
            const std::string inPlace = outcomeOf([&] {
                return decodePacketMessage(*protocol, StreamTokenBinaryCodec::instance(), "Korvid.Fuzz",
                                           reader->message());
            });
            // Handed over, as a large message is, its blobs of 8 bytes or
            // more kept where they lie: the same packet, or the same failure.
            const std::string handedOver = outcomeOf([&] {
                return decodeOwnedPacketMessage(*protocol, StreamTokenBinaryCodec::instance(), "Korvid.Fuzz",
                                                reader->message(), 8);
            });
            // A difference between the two ways of decoding is a bug even when neither fails.
            // Abort is used because a thrown Korvid::Error would be caught below and pass.
            if (handedOver != inPlace)
                std::abort();
            // Only after both decodes are done with the message may the reader start on the next
            // one. An incomplete message at the end of the input just ends the loop.
            reader->restart();
        }
    } catch (const Error&) {
        // A length prefix out of range ends the stream.
    }
}

// A packet body decoded as the kind the two selector bytes pick: the table,
// then the kind's place in it.
void runPackets(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    const auto protocol = protocolOf(data[0]);
    // The list is held by reference, so protocol has to stay alive while it is used.
    const auto& kinds = protocol->kinds();
    const UUId kind = kinds[data[1] % kinds.size()];
    guarded([&] {
        usePacket(
            protocol->decode("Korvid.Fuzz", kind, blobOf(data + 2, size - 2), StreamTokenBinaryCodec::instance()));
    });
}

using R = StreamReadingHelper;
using Reading = const std::shared_ptr<StreamReading>&;
using RecordReader = void (*)(Reading);
// The position in this table is the selector of the records target, and the seed writer lists its
// records in the same order. A reader added in the middle needs its record at the same place
// there, or later seeds reach the wrong reader. With 27 entries, selector 30 picks entry 3,
// readOptionalUUId.
const RecordReader kRecordReaders[] = {
    [](Reading r) { R::readError(r); },
    [](Reading r) { R::readOptionalString(r); },
    [](Reading r) { R::readOptionalCommitId(r); },
    [](Reading r) { R::readOptionalUUId(r); },
    [](Reading r) { R::readOptionalInt64(r); },
    [](Reading r) { R::readOptionalBlob(r); },
    [](Reading r) { R::readTransactionMode(r); },
    [](Reading r) { R::readBlobLayout(r); },
    [](Reading r) { R::readKey(r); },
    [](Reading r) { R::readSetOfBlobId(r); },
    [](Reading r) { R::readSetOfCommitId(r); },
    [](Reading r) { R::readSetOfUUId(r); },
    [](Reading r) { R::readVectorOfUUId(r); },
    [](Reading r) { R::readVectorOfString(r); },
    [](Reading r) { R::readVectorOfKey(r); },
    [](Reading r) { R::readMemberships(r); },
    [](Reading r) { R::readBlobStatistics(r); },
    [](Reading r) { R::readBlobInfo(r); },
    [](Reading r) { R::readVectorOfBlobInfo(r); },
    [](Reading r) { R::readBlobData(r); },
    [](Reading r) { R::readVectorOfBlobData(r); },
    [](Reading r) { R::readDefinitions(r); },
    [](Reading r) { R::readDefinitionsExtendInfo(r); },
    [](Reading r) { R::readCommitHeader(r); },
    [](Reading r) { R::readCommitData(r); },
    [](Reading r) { R::readVectorOfCommitData(r); },
    [](Reading r) { R::readCommitSyncData(r); },
};

// One of the records packets carry, as the selector byte picks, read from the
// rest in the token-binary codec under the budget a packet body has.
void runRecords(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const Blob bytes = blobOf(data + 1, size - 1);
    guarded([&] {
        // The scope needs a name so that it lasts until the end of the lambda; an unnamed
        // temporary would end the budget before the read starts.
        const DecodeBudget::Scope budget(bytes.size());
        kRecordReaders[data[0] % std::size(kRecordReaders)](StreamTokenBinaryCodec::instance()->createDecoder(bytes));
    });
}

} // namespace

// The table is local to this source file; its size is given out so that other code can check that
// its records cover it.
uint64_t recordReaders() { return std::size(kRecordReaders); }

// Selector 5 gives 5 % 3 = 2, the service table. Remainder 2 is handled by default, so each path
// returns a protocol.
std::shared_ptr<RPCProtocol> protocolOf(uint8_t selector) {
    switch (selector % 3) {
    case 0:
        return RPCProtocol::makeRemoteCommitDatabasing();
    case 1:
        return RPCProtocol::makeRemoteDatabasing();
    default:
        return RPCProtocol::makeRemoteService();
    }
}

// Built on first use and constant afterwards, which keeps the pointers find() returns valid. The
// names are also the seed folder names, so a new target needs its seeds added under exactly the
// same name.
const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"type", runType},       {"definitions", runDefinitions},
        {"value", runValue},     {"opcodes", runOpcodes},
        {"path", runPath},       {"json", runJson},
        {"bson", runBson},       {"xml", runXml},
        {"ktl", runKtl},         {"ktljson", runKtlJson},
        {"ktlbson", runKtlBson}, {"ktlxml", runKtlXml},
        {"blobpack", runBlobPack}, {"database", runDatabase},
        {"framing", runFraming}, {"packets", runPackets},
        {"records", runRecords},
    };
    return all;
}

const Target* find(const std::string& name) {
    for (const auto& target : targets())
        if (name == target.name)
            return &target;
    return nullptr;
}

// The static is initialised once, on the first call, so the targets and types() share one set of
// definitions, and a change made to it would show in each of them.
const std::shared_ptr<Definitions>& registry() {
    static const std::shared_ptr<Definitions> definitions = makeRegistry();
    return definitions;
}

// Codecs are looked up by name, and the order of the names fixes what each remainder means: 5
// gives 5 % 3 = 2, StreamTokenBinary. Reordering them would give existing corpus files another
// codec.
std::shared_ptr<StreamCodecInstancing> codecOf(uint8_t selector) {
    static const char* const names[] = {"StreamBinary", "StreamRaw", "StreamTokenBinary"};
    return Codec::check(names[selector % 3]);
}

// The three fixed types come first and the structures follow in registry order, five entries with
// Point and Shape. typeOf and the seed writer both index this list, so its order is part of the
// input format.
const std::vector<std::shared_ptr<Type>>& types() {
    static const std::vector<std::shared_ptr<Type>> all = [] {
        const auto& definitions = registry();
        std::vector<std::shared_ptr<Type>> list{
            TypeAny::instance(),
            TypeVector::make(TypeAny::instance()),
            TypeMap::make(TypeString::instance(), TypeAny::instance()),
        };
        for (const auto& structure : definitions->structures())
            list.push_back(structure);
        return list;
    }();
    return all;
}

// Division comes before modulo, so the quotient picks the type and leaves the remainder to
// codecOf. Selector 13 gives type 13 / 3 = 4 and codec 13 % 3 = 1.
std::shared_ptr<Type> typeOf(uint8_t selector) { return types()[selector / 3 % types().size()]; }

} // namespace KorvidFuzz
