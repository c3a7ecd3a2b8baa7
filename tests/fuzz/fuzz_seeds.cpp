// Writes the seed corpus of every fuzz target: inputs made by the runtime's
// own encoders, each behind the selector byte its target reads first.
// Usage: korvid_fuzz_seeds CORPUS_DIR (one folder per target is filled).
#include "Korvid_Attachment.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobPackBuilder.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FuzzTargets.h"
#include "Korvid_Fuzzer.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_Path.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_RPCConnection.h"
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
#include "Korvid_RPCProtocol.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamWritingHelper.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"
#include "Korvid_XmlValueEncoder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <string>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

// Puts seeds on disk in the form the targets read: one folder per target name, one file per seed,
// the selector byte first. Numbering is kept per target, so the order of the add calls decides the
// file names.
class Corpus {
public:
    explicit Corpus(fs::path root) : _root(std::move(root)) {}

    // The target has to be spelled as in KorvidFuzz::targets(), since it is used as the folder
    // name without a check. Opening a file truncates it, so a second run into the same directory
    // overwrites seeds of the same number.
    void add(const std::string& target, uint8_t selector, const std::string& bytes) {
        const fs::path folder = _root / target;
        fs::create_directories(folder);
        char name[32];
        // A target seen for the first time gets a counter of 0, so its files start at seed-000.
        // The three digits are a minimum width: number 1000 becomes seed-1000, and the largest
        // 32-bit unsigned number still fits the buffer.
        std::snprintf(name, sizeof name, "seed-%03u", _counts[target]++);
        std::ofstream out(folder / name, std::ios::binary);
        // The selector is written as one raw byte, not as digits, because the targets read it as
        // data[0].
        out.put(static_cast<char>(selector));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Encoders that return a blob share the folder and the counter of the text overload, so both
    // kinds can be mixed under one target without a name being used twice.
    void add(const std::string& target, uint8_t selector, const Blob& bytes) {
        add(target, selector, std::string(bytes.begin(), bytes.end()));
    }

private:
    fs::path _root;
    std::map<std::string, unsigned> _counts;
};

// Limits containers to 3 and strings to 8, because a Shape nests vectors, sets, maps and xarrays,
// and larger limits would multiply into big seeds. The values come from the registry the targets
// decode with, so the types they name can be found there.
std::shared_ptr<Fuzzer> smallFuzzer(uint64_t seed) {
    auto fuzzer = Fuzzer::make(KorvidFuzz::registry(), seed);
    fuzzer->setVectorSize(3);
    fuzzer->setSetSize(3);
    fuzzer->setMapSize(3);
    fuzzer->setXArraySize(3);
    fuzzer->setStringSize(8);
    return fuzzer;
}

// Packs without regions, with two regions of the padding the format knows,
// and with one region of every data type.
std::vector<std::shared_ptr<BlobPackDescriptor>> packDescriptors() {
    auto empty = BlobPackDescriptor::make();
    auto two = BlobPackDescriptor::make();
    // Three UChar elements end at an odd length and doubles follow, which is what calls for
    // padding between the two regions.
    two->addRegion("a", BlobLayout(BlobLayout::DataType::UChar, 1), 3);
    two->addRegion("b", BlobLayout(BlobLayout::DataType::Double, 1), 2);
    auto every = BlobPackDescriptor::make();
    // The data type is cast from its number, so the loop relies on 0 to 10 being valid values; a
    // type added after 10 gets a seed only once the bound is raised. The regions are named r0 to
    // r10, each with two components and two elements.
    for (int32_t type = 0; type <= 10; ++type)
        every->addRegion("r" + std::to_string(type), BlobLayout(static_cast<BlobLayout::DataType>(type), 2), 2);
    return {empty, two, every};
}

// Declarations of the kinds a registry of values does not hold.
std::shared_ptr<KTLDefinitions> declarationsOfEveryKind() {
    // Starting from the converted registry means Shape is already declared when the attachment and
    // the function prototype below refer to it by name.
    auto definitions = DefinitionsToKTLDefinitionsConverter::convert(KorvidFuzz::registry());
    // The same id and name as in the registry. With another namespace, the references to Shape
    // below would name a type the model does not declare.
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000017"), "fuzz");
    // A reference holds only a name and a domain, so the domain given has to match the kind of
    // declaration meant: Concept for Thing and User, Structure for Shape.
    const auto reference = [&](const char* name, KTLTypeReferenceDomain domain) {
        return KTLTypeReference::make(TypeName(nameSpace, name), domain);
    };
    // Thing is made with a null reference and User with a reference to Thing, so the seeds hold a
    // concept in both forms.
    definitions->concepts.push_back(KTLConcept::make(TypeName(nameSpace, "Thing"), nullptr, "a thing", UUId()));
    definitions->concepts.push_back(
        KTLConcept::make(TypeName(nameSpace, "User"), reference("Thing", KTLTypeReferenceDomain::Concept), "", UUId()));
    definitions->clubs.push_back(
        KTLClub::make(TypeName(nameSpace, "All"), {reference("User", KTLTypeReferenceDomain::Concept)}, "", UUId()));
    // The attachment ties the User concept to a map from string to Shape, which puts a nested type
    // reference into the seed and not just a plain name.
    definitions->attachments.push_back(KTLAttachment::make(
        TypeName(nameSpace, "shapes"), reference("User", KTLTypeReferenceDomain::Concept),
        KTLTypeMap::make(KTLTypeReference::typeString(), reference("Shape", KTLTypeReferenceDomain::Structure)), "",
        UUId()));
    // One prototype serves both the plain function pool and the attachment function pool.
    const auto prototype = KTLFunctionPrototype::make(
        "area", {{"shape", reference("Shape", KTLTypeReferenceDomain::Structure)}}, KTLTypeReference::typeDouble());
    // The pool ids are created at run time, unlike the fixed namespace id, so these seeds need not
    // be the same bytes from one run to the next.
    definitions->functionPools.push_back(
        KTLFunctionPool::make(UUId::create(), "Geometry", {KTLFunction::make(prototype, "")}, ""));
    definitions->attachmentFunctionPools.push_back(KTLAttachmentFunctionPool::make(
        UUId::create(), "Shapes", {KTLAttachmentFunction::make(true, prototype, "")}, ""));
    return definitions;
}

// Flat database files: an empty one, and one holding documents of fuzzed
// shapes and blobs of a few sizes.
std::vector<std::string> databaseFiles() {
    // The databases are made as real files because their bytes on disk are the seed. The process
    // id in the folder name keeps parallel runs apart.
    const fs::path folder = fs::temp_directory_path() / ("korvid_fuzz_seeds_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::string> files;
    // Opened in binary and read through stream buffer iterators, which skip no whitespace, so the
    // string holds the file byte for byte.
    auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The database is closed before its file is read back, so nothing it has yet to write is
    // missing from the seed.
    Database::create(folder / "empty.db", "")->close();
    files.push_back(bytesOf(folder / "empty.db"));
    // Works on a copy because a concept and an attachment are added below. Added to the shared
    // registry, they would also end up in the seeds main encodes from it afterwards.
    auto definitions = KorvidFuzz::registry()->copy();
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000018"), "stored");
    const auto thing = definitions->createConcept(nameSpace, "Thing", "");
    // Shape is found by name, so it doesn't matter where it stands among the structures. The loop
    // relies on the registry having one: the pointer would stay null otherwise, and the attachment
    // and the fuzzed documents both need it.
    std::shared_ptr<TypeStructure> shape;
    for (const auto& structure : definitions->structures())
        if (structure->typeName().name() == "Shape")
            shape = structure;
    const auto shapes = definitions->createAttachment(nameSpace, "shapes", thing, shape, "");
    {
        // The block ends the database's lifetime before full.db is read back, as close() does for
        // the empty file.
        const auto database = Database::create(folder / "full.db", "seed");
        // The definitions go in first, because the documents set below belong to an attachment
        // declared in them.
        database->extendDefinitions(definitions);
        database->beginTransaction(TransactionMode::Deferred);
        // Shapes that name no blob: the database stores only documents
        // whose blobs it holds.
        for (uint64_t seed = 53, stored = 0; stored < 4; ++seed) {
            // The seed advances on each turn, the count only when a shape is kept. If seed 54 gave
            // a shape naming a blob, seeds 53, 55, 56 and 57 would supply the four documents.
            // Without the advance, a rejected shape would come up again and again.
            const auto value = smallFuzzer(seed)->fuzzType(shape);
            if (BlobId::collectFromValue(value).empty()) {
                database->set(shapes, shapes->createKey(), value);
                ++stored;
            }
        }
        // An empty, a small and a larger blob, each filled with the low byte of its size: 10 is
        // filled with 10, and 5000 with 5000 - 19 * 256 = 136. All are below the cap of the
        // database target, which therefore reads them whole.
        for (const std::size_t size : {0, 10, 5000})
            database->createBlob(BlobLayout(), Blob(size, static_cast<uint8_t>(size)));
        // The commit comes after the last write and before the block ends, so documents and blobs
        // are in the file that becomes the seed.
        database->commit();
    }
    files.push_back(bytesOf(folder / "full.db"));
    // Both files are held in memory by now, so the folder can go.
    fs::remove_all(folder);
    return files;
}

// Packets of every field type and record, with values a real peer sends.
std::vector<std::shared_ptr<RPCPacket>> samplePackets() {
    // Where std::shared_ptr(...) wraps a pointer below, it makes a copy to hand over, so that
    // registry, header, info and commit can be used again by later packets.
    const auto& registry = KorvidFuzz::registry();
    const BlobId blobId(BlobId::Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    const CommitId commitId(CommitId::Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const UUId uuid = UUId::parse("4b6f7276-6964-4265-8e63-680000000099");
    // One element is three floats, 3 * 4 = 12 bytes. The size of 12 in the blob packets and infos
    // below follows from that and should change along with the layout.
    const BlobLayout layout(BlobLayout::DataType::Float, 3);
    const RPCKey key{UUId::parse("4b6f7276-6964-4265-8e63-68000000009a"), uuid};
    const auto header = CommitHeader::make(commitId, CommitId::Invalid(), "first", CommitType::Mutations,
                                           CommitId::Invalid(), 1765843200.5);
    // The header is copied here because the packet returning a commit header uses the same one.
    const auto commit = CommitData::make(std::shared_ptr(header), Blob(8, 0));
    const auto data = BlobData::make(blobId, layout, Blob(12, 7));
    const auto info = BlobInfo::make(blobId, layout, 12, false, 3);
    // Filled with one runtime id and one membership, so the seed encodes entries and not only
    // empty collections. It is moved into its packet below, its only use.
    DefinitionsExtendInfo extend;
    extend.structureRuntimeIds = {uuid};
    extend.memberships[uuid] = {key.instanceId};
    // Relies on the registry holding a structure; whichever comes first will do, since the
    // prototype only needs a structured parameter beside the double.
    const auto structure = registry->structures().front();
    const auto prototype = FunctionPrototype::make("area", {{"shape", structure}, {"scale", TypeDouble::instance()}},
                                                   TypeDouble::instance());
    const auto pool = ServiceRemoteFunctionPool::make(uuid, "Geometry",
                                                      {ServiceRemoteFunctionPoolFunction::make(prototype, "doc")}, "");
    const auto statefulPool = ServiceRemoteAttachmentFunctionPool::make(
        key.instanceId, "Shapes", {ServiceRemoteAttachmentFunctionPoolFunction::make(true, prototype, "")}, "");
    // The order has no meaning: addWireSeeds looks up each packet's kind in each protocol table.
    // Lists such as {data, nullptr} and {info, nullptr} are deliberate, giving the decoders a
    // missing element next to a present one. A new packet kind gets a seed with content only when
    // a sample is added here.
    return {
        RPCPacketCallBeginTransaction::make(TransactionMode::Exclusive),
        RPCPacketCallExtendDefinitions::make(std::shared_ptr(registry)),
        RPCPacketCallBlobInfos::make({blobId}),
        RPCPacketCallBlobRead::make(3, 12),
        RPCPacketCallCreateBlobWithId::make(blobId, layout, Blob(12, 7)),
        RPCPacketCallBlobStreamCreate::make(layout, 12),
        RPCPacketCallBlobStreamWrite::make(uuid, Blob(4, 1), 8),
        RPCPacketCallBlobStreamClose::make(uuid, blobId),
        RPCPacketCallCreateZeroBlob::make(blobId, layout, 12),
        RPCPacketCallReadBlob::make(blobId, 4, 8),
        RPCPacketCallDelBlob::make(blobId),
        RPCPacketCallCreateBlobs::make({data, nullptr}),
        RPCPacketCallCommitDatas::make({commitId}),
        RPCPacketCallCreateCommitData::make(commit),
        RPCPacketCallDeleteCommit::make(commitId),
        RPCPacketCallSetInAttachment::make(uuid, key, Blob(5, 2)),
        RPCPacketCallSetDatabase::make("main"),
        RPCPacketCallUploadData::make(16),
        RPCPacketCallDownloadData::make(16),
        RPCPacketCallAttachmentGettingGet::make(uuid, key),
        RPCPacketCallAttachmentMutatingDiff::make(uuid, key, Blob{1}, Blob{2}, true),
        RPCPacketAttachmentMutatingUpdate::make(uuid, key, Blob{1}, Blob{2}, Blob{3}),
        RPCPacketCallAttachmentMutatingInsertInXArray::make(uuid, key, Blob{1}, UUId::Invalid(), uuid, Blob{2},
                                                            Blob{3}),
        RPCPacketCallAttachmentMutatingRemoveInXArray::make(uuid, key, Blob{1}, uuid),
        RPCPacketCallAttachmentFunction::make(uuid, "area", Blob{4}),
        RPCPacketCallFunction::make(uuid, "area", Blob{4}),
        RPCPacketCallService::make(std::shared_ptr(registry)),
        RPCPacketThrowError::make(Error("host", "pid(1)", "Korvid.Fuzz", "KeyErrors", -1, "no key [get].")),
        RPCPacketReturnBlobInfo::make(std::shared_ptr(info)),
        RPCPacketReturnBlobStatistics::make(BlobStatistics::make(1, 12, 12, 12)),
        RPCPacketReturnCommitHeader::make(std::shared_ptr(header)),
        RPCPacketReturnCommitData::make(std::shared_ptr(commit)),
        RPCPacketReturnCommitSyncData::make(CommitSyncData::make("StreamBinary", registry->hexDigest(), {commit})),
        RPCPacketReturnDefinitions::make(std::shared_ptr(registry)),
        RPCPacketReturnDefinitionsExtendInfo::make(std::move(extend)),
        RPCPacketReturnInt64::make(-5),
        RPCPacketReturnOptionalBlob::make(Blob(3, 0)),
        RPCPacketReturnOptionalCommitId::make(commitId),
        RPCPacketReturnOptionalString::make(std::string("text")),
        RPCPacketReturnOptionalUUId::make(uuid),
        RPCPacketReturnService::make(std::shared_ptr(registry), {pool}, {statefulPool}),
        RPCPacketReturnSetOfCommitId::make({commitId}),
        RPCPacketReturnString::make("StreamBinary"),
        RPCPacketReturnVectorOfBlobData::make({data}),
        RPCPacketReturnVectorOfBlobInfo::make({info, nullptr}),
        RPCPacketReturnVectorOfCommitData::make({commit}),
        RPCPacketReturnVectorOfKey::make({key}),
        RPCPacketReturnVectorOfString::make({"main", "other"}),
    };
}

// Uses the token-binary codec because the packets target decodes bodies with that one; another
// codec here would make seeds that target can't read.
Blob bodyOf(const RPCPacket& packet) { return encodePacketBody(StreamTokenBinaryCodec::instance(), packet); }

// The wire targets: each sample under every table that knows it, every kind
// of every table with an empty body, messages back to back, and records
// written by the runtime's own writers (in the order of the record target).
void addWireSeeds(Corpus& corpus) {
    // The samples are made once and used for the three tables, so a packet known to several tables
    // carries the same values in each.
    const auto packets = samplePackets();
    // The table number is stored as the selector, and protocolOf takes it modulo 3, so 0 to 2 name
    // the three tables directly.
    for (uint8_t table = 0; table < 3; ++table) {
        const auto protocol = KorvidFuzz::protocolOf(table);
        const auto& kinds = protocol->kinds();
        // Starts with the table number because the framing target reads it as its second byte; the
        // first is the piece size, which add() puts in front. A frames string for table 2 in
        // pieces of 7 thus gives a file beginning 7, 2.
        std::string frames(1, char(table));
        // The index must fit one byte, both as loop counter and in the seed, so a table's list of
        // kinds has to stay below 256 entries.
        for (uint8_t i = 0; i < kinds.size(); ++i)
            corpus.add("packets", table, std::string(1, char(i)));
        for (const auto& packet : packets) {
            // The position in this table's list is what the packets target uses to find the kind,
            // so it is looked up anew for each table; the same packet may stand at different
            // places.
            const auto at = std::find(kinds.begin(), kinds.end(), packet->kind());
            if (at == kinds.end())
                continue;
            // The same packet is encoded twice: as a bare body for the packets target, which gets
            // its kind from a selector byte, and as a full message for framing, where the payload
            // goes through decodePacketMessage.
            const Blob body = bodyOf(*packet);
            corpus.add("packets", table,
                       std::string(1, char(at - kinds.begin())) + std::string(body.begin(), body.end()));
            const Blob payload = encodePacketMessage(StreamTokenBinaryCodec::instance()->createEncoder(),
                                                     StreamTokenBinaryCodec::instance(), *packet);
            // The string is given its 8 bytes first because writePrefix fills memory it is handed;
            // an empty string would have no room for it.
            std::string prefix(8, '\0');
            RPCMessage::writePrefix(reinterpret_cast<uint8_t*>(prefix.data()), payload.size());
            // Prefix and payload are appended in turn, so one framing seed holds the table's
            // messages back to back and makes the reader restart after each of them.
            frames += prefix + std::string(payload.begin(), payload.end());
        }
        // Whole, one byte at a time, and in pieces of 7.
        for (const uint8_t piece : {0, 1, 7})
            corpus.add("framing", piece, frames);
    }
    using W = StreamWritingHelper;
    // Gives each writer a fresh encoder and collects the bytes once it is done, so no record
    // carries anything over from the one before. The cast makes the parameter of the generic
    // lambdas a StreamWriting.
    const auto encoded = [](const auto& write) {
        auto encoder = StreamTokenBinaryCodec::instance()->createEncoder();
        write(static_cast<StreamWriting&>(*encoder));
        return encoder->endEncoding();
    };
    // Record i has to match reader i of the records target, because the index becomes the
    // selector. The error code in the first record is 2^32 + 5, which would not survive being cut
    // to 32 bits. Null elements and invalid ids are included as the edge cases of the optional and
    // list readers.
    const std::vector<Blob> records{
        encoded([](auto& s) { W::writeError(Error("h", "p", "C", "D", 4294967301, "m"), s); }),
        encoded([](auto& s) { W::writeOptionalString(std::string("t"), s); }),
        encoded([](auto& s) { W::writeOptionalCommitId(CommitId::Invalid(), s); }),
        encoded([](auto& s) { W::writeOptionalUUId(UUId::create(), s); }),
        encoded([](auto& s) { W::writeOptionalInt64(-1, s); }),
        encoded([](auto& s) { W::writeOptionalBlob(Blob(4, 1), s); }),
        encoded([](auto& s) { W::writeTransactionMode(TransactionMode::Immediate, s); }),
        encoded([](auto& s) { W::writeBlobLayout(BlobLayout(BlobLayout::DataType::Half, 2), s); }),
        encoded([](auto& s) {
            W::writeKey(RPCKey{UUId::create(), UUId::create()}, s);
        }),
        encoded([](auto& s) { W::writeSetOfBlobId({BlobId::Invalid()}, s); }),
        encoded([](auto& s) { W::writeSetOfCommitId({CommitId::Invalid()}, s); }),
        encoded([](auto& s) {
            W::writeSetOfUUId({UUId::create(), UUId::create()}, s);
        }),
        encoded([](auto& s) { W::writeVectorOfUUId({UUId::create()}, s); }),
        encoded([](auto& s) {
            W::writeVectorOfString({"a", "b"}, s);
        }),
        encoded([](auto& s) {
            W::writeVectorOfKey({RPCKey{UUId::create(), UUId::create()}}, s);
        }),
        encoded([](auto& s) {
            W::writeMemberships({{UUId::create(), {UUId::create()}}}, s);
        }),
        encoded([](auto& s) { W::writeBlobStatistics(BlobStatistics::make(2, 3, 1, 2), s); }),
        encoded(
            [](auto& s) { W::writeBlobInfo(BlobInfo::make(BlobId::Invalid(), BlobLayout(), 1, true, 2), s); }),
        encoded([](auto& s) { W::writeVectorOfBlobInfo({nullptr}, s); }),
        encoded([](auto& s) { W::writeBlobData(BlobData::make(BlobId::Invalid(), BlobLayout(), Blob{1}), s); }),
        encoded([](auto& s) { W::writeVectorOfBlobData({nullptr}, s); }),
        encoded([](auto& s) { W::writeDefinitions(KorvidFuzz::registry(), s); }),
        encoded([](auto& s) { W::writeDefinitionsExtendInfo(DefinitionsExtendInfo(), s); }),
        encoded([](auto& s) {
            W::writeCommitHeader(CommitHeader::make(CommitId::Invalid(), CommitId::Invalid(), "l", CommitType::Merge,
                                                    CommitId::Invalid(), 2.0),
                                 s);
        }),
        encoded([](auto& s) { W::writeCommitData(CommitData::make(nullptr, Blob{1}), s); }),
        encoded([](auto& s) { W::writeVectorOfCommitData({nullptr}, s); }),
        encoded([](auto& s) { W::writeCommitSyncData(CommitSyncData::make("StreamBinary", "", {}), s); }),
    };
    // The index is below the number of readers, so the target's modulo leaves it as it is. A
    // record without a reader would wrap around to the start of the table.
    for (uint8_t i = 0; i < records.size(); ++i)
        corpus.add("records", i, records[i]);
}

} // namespace

int main(int argc, char** argv) {
    // Checked before anything is created, so a wrong call leaves no folders behind.
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvid_fuzz_seeds CORPUS_DIR\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    const auto& registry = KorvidFuzz::registry();
    // The position in this list is what typeOf derives from a selector, so the loops below can
    // compute selectors from the index t alone.
    const auto& types = KorvidFuzz::types();
    const auto structures = registry->structures();
    // For the targets that read only a codec from byte 0, the codec number is itself the selector.
    // The value, json and xml targets need the type worked in as well.
    for (uint8_t codec = 0; codec < 3; ++codec) {
        const auto codecing = KorvidFuzz::codecOf(codec);
        corpus.add("definitions", codec, Definitions::encode(registry, codecing));
        corpus.add("ktl", codec,
                   KTLDefinitions::encode(DefinitionsToKTLDefinitionsConverter::convert(registry), codecing));
        for (const auto& type : types)
            corpus.add("type", codec, TypeEncoder::encode(type, codecing));
        for (uint8_t t = 0; t < types.size(); ++t) {
            // The inverse of codecOf and typeOf: codec 2 and type 4 give 2 + 3 * 4 = 14, which
            // decodes as 14 % 3 = 2 and 14 / 3 = 4. The sum has to fit one byte, which leaves room
            // for 85 types.
            const uint8_t selector = static_cast<uint8_t>(codec + 3 * t);
            // The fuzzer's seed depends on the type but not on the codec, so the three codecs are
            // given a value from the same seed.
            const auto value = smallFuzzer(17 + t)->fuzzType(types[t]);
            // Encoded once and stored twice, behind a 0 and behind a 1, because the value target
            // takes the low bit of its second byte as a decoding option. The same bytes so reach
            // both settings.
            const Blob bytes = ValueEncoder::encode(value, codecing);
            for (const uint8_t packSized : {0, 1})
                corpus.add("value", selector,
                           std::string(1, char(packSized)) + std::string(bytes.begin(), bytes.end()));
        }
        for (uint64_t seed = 0; seed < 3; ++seed) {
            // With two structures, seeds 0, 1 and 2 take structures 0, 1 and 0.
            const auto& shape = structures[seed % structures.size()];
            // One fuzzer makes both values, so the second continues from where the first left it.
            // Two fuzzers with the same seed would start alike and leave the generator little to
            // turn into opcodes.
            auto fuzzer = smallFuzzer(seed);
            const auto stored = fuzzer->fuzzType(shape);
            const auto updated = fuzzer->fuzzType(shape);
            const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
            corpus.add(
                "opcodes", codec,
                ValueOpcodeEncoder::encode(ValueOpcodeGenerator::generate(key, stored, updated, true), codecing));
        }
        // Strings the kinds of path step together so that each gets encoded. The first four follow
        // a real Shape, from points to an element, its label and the string inside the optional;
        // the rest fit no type and are there for the decoder alone.
        const auto path = Path::make()
                              ->field("points")
                              ->index(2)
                              ->field("label")
                              ->unwrap()
                              ->key(ValueString::make(std::string("k")))
                              ->position(UUId::create())
                              ->entry(ValueString::make(std::string("e")))
                              ->element(1);
        corpus.add("path", codec, PathEncoder::encode(path, codecing));
        // A path without steps is the smallest input the encoder makes and covers the decoder's
        // empty case.
        corpus.add("path", codec, PathEncoder::encode(Path::make(), codecing));
    }
    // Outside the codec loop because JSON and XML use no stream codec.
    for (uint8_t t = 0; t < types.size(); ++t) {
        const auto value = smallFuzzer(29 + t)->fuzzType(types[t]);
        // The type is the quotient by 3, so the index is multiplied back: t = 4 gives 12, and 12 /
        // 3 = 4. Storing t itself would select type 1.
        const uint8_t selector = static_cast<uint8_t>(3 * t);
        corpus.add("json", selector, JsonValueEncoder::json_encode(value, 0));
        corpus.add("xml", selector, XmlValueEncoder::to_string(value, -1));
    }
    // The bson target applies its selector straight to the list of structures, without dividing by
    // 3, so here the index is the selector.
    for (uint8_t s = 0; s < structures.size(); ++s)
        corpus.add("bson", s, JsonValueEncoder::bson_encode(smallFuzzer(41 + s)->fuzzType(structures[s])));
    addWireSeeds(corpus);
    // An empty model and a full one, each in three formats. The selector is 0 because these
    // targets skip their first byte without reading it.
    for (const auto& model : {KTLDefinitions::make(), declarationsOfEveryKind()}) {
        corpus.add("ktljson", 0, JsonKTLDefinitionsEncoder::json_encode(model, -1));
        corpus.add("ktlbson", 0, JsonKTLDefinitionsEncoder::bson_encode(model));
        corpus.add("ktlxml", 0, XmlKTLDefinitionsEncoder::to_string(model, -1));
    }
    // The packs come from the runtime's builder, so their headers and region tables are well
    // formed and mutation starts from bytes the parser accepts.
    for (const auto& descriptor : packDescriptors())
        corpus.add("blobpack", 0, BlobPackBuilder::make(descriptor)->build()->blob());
    // The whole file follows the unread selector byte; the database target drops that byte when it
    // writes its temporary file, which gives back the original database.
    for (const std::string& file : databaseFiles())
        corpus.add("database", 0, file);
    return 0;
}
