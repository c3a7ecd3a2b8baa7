/*
 * Builds commits, derives their ids and stores encoded documents compactly. An id is the digest of
 * the parent, the type, the target and the data, so label and time do not affect it. A commit
 * holds either a ready program, an encoded form that is decoded on first use, or, for disable,
 * enable and merge, no program at all. The encoded form leaves out the document's key where it
 * occurs early in the data, and puts it back when the bytes are asked for.
 */
#include "Korvid_Commit.h"

#include "Korvid_DigestSHA1.h"
#include "Korvid_StreamGathering.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>

namespace Korvid {

// Lays out the key as three 16-byte ids: attachment at 0, instance at 16, concept at 32. make
// searches the encoded data for this exact sequence, so the order must match how the ids lie
// there, or nothing is cut.
std::array<uint8_t, Commit::Encoded::kKeySize> Commit::Encoded::keyBytes(const ValueOpcodeKey& key) {
    std::array<uint8_t, kKeySize> bytes;
    std::copy_n(key.attachmentRuntimeId().data(), 16, bytes.begin());
    std::copy_n(key.instanceId().data(), 16, bytes.begin() + 16);
    std::copy_n(key.conceptRuntimeId().data(), 16, bytes.begin() + 32);
    return bytes;
}

Commit::Encoded::Encoded(std::shared_ptr<const Document>&& document, std::size_t size, bool setsDocument)
    : _document(std::move(document)), _size(static_cast<uint32_t>(size)), _set(setsDocument ? 1u : 0u) {}

// Undoes make by hand: the object sits in a larger block from ::operator new, so the destructor
// and the release of the memory are separate steps.
void Commit::Encoded::Delete::operator()(Encoded* encoded) const {
    encoded->~Encoded();
    ::operator delete(encoded);
}

Commit::Encoded::Kept Commit::Encoded::make(std::shared_ptr<const Document> document, const Blob& data,
                                            bool setsDocument) {
    // Must be computed before document is moved into the new object below.
    const std::array<uint8_t, kKeySize> keyOf = keyBytes(document->key);
    const uint8_t* const begin = data.data();
    const uint8_t* const end = begin + data.size();
    // Limits the search so that a match starts at kNotCut - 1 at the latest. The offset then fits
    // in one byte and cannot be confused with kNotCut, which marks data stored whole.
    const uint8_t* const limit = begin + std::min<std::size_t>(data.size(), kNotCut - 1 + kKeySize);
    const uint8_t* const found = std::search(begin, limit, keyOf.begin(), keyOf.end());
    const bool cut = found != limit;
    const std::size_t at = cut ? static_cast<std::size_t>(found - begin) : 0;
    const std::size_t kept = data.size() - (cut ? kKeySize : 0);
    // One allocation holds the object, one byte for the key's offset and the kept bytes. For 100
    // bytes of data with the 48-byte key at offset 10, 52 are kept: 10 from before the key and 42
    // from after it.
    void* bytes = ::operator new(sizeof(Encoded) + 1 + kept);
    Kept encoded(new (bytes) Encoded(std::move(document), data.size(), setsDocument));
    encoded->keyAt() = cut ? static_cast<uint8_t>(at) : kNotCut;
    uint8_t* out = std::copy(begin, begin + at, encoded->kept());
    std::copy(begin + at + (cut ? kKeySize : 0), end, out);
    return encoded;
}

// Reverses make's cut. In the example of 100 bytes with the key at 10, it copies 10 kept bytes,
// then the 48 of the key, then the remaining 42. The key is taken from the document, which is why
// the document is held along with the bytes.
Blob Commit::Encoded::bytes() const {
    Blob data(_size);
    const uint8_t* const from = kept();
    if (keyAt() == kNotCut) {
        std::copy(from, from + data.size(), data.begin());
        return data;
    }
    const std::size_t at = keyAt();
    const auto key = keyBytes(_document->key);
    auto out = std::copy(from, from + at, data.begin());
    out = std::copy(key.begin(), key.end(), out);
    std::copy(from + at, from + data.size() - kKeySize, out);
    return data;
}

std::shared_ptr<Commit> Commit::make(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program) {
    return std::make_shared<Commit>(std::move(header), std::move(program));
}

Commit::Commit(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program)
    : _header(std::move(header)), _program(std::move(program)) {}

// Leaves the program null until decoded() is called.
Commit::Commit(std::shared_ptr<CommitHeader>&& header, Encoded::Kept&& encoded)
    : _header(std::move(header)), _encoded(std::move(encoded)) {}

Commit::~Commit() = default;

// Decodes once, even when several threads ask at the same time; the others wait for the result. If
// decoding throws, call_once does not count it as done and the next call tries again. Needs an
// encoded form, which a commit built from a program does not have.
const std::shared_ptr<ValueProgram>& Commit::decoded() const {
    std::call_once(_encoded->decoded(), [this] {
        // The same bytes and definitions the load checked: decoding them
        // again fails only where any decode can (a stop asked for).
        const Decoding& decoding = *_encoded->document().decoding;
        _program = ValueProgram::fromOpcodes(
            ValueOpcodeDecoder::decode(_encoded->bytes(), decoding.codec, decoding.definitions));
    });
    return _program;
}

namespace {
// The identity's layout, written once for the encoder that hashes a stored
// row and the gatherer that hashes a new commit without copying its data.
template <class Sink>
void writeIdentity(Sink& sink, const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                   const Blob& data) {
    // The order and choice of these fields determine every commit id, so changing them would give
    // existing commits different ids.
    sink.writeCommitId(parentCommitId);
    sink.writeUInt8(static_cast<uint8_t>(commitType));
    sink.writeCommitId(targetCommitId);
    sink.writeBlob(data);
}
} // namespace

Blob Commit::encodeIdentity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                            const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec) {
    auto encoder = codec->createEncoder();
    writeIdentity(*encoder, parentCommitId, commitType, targetCommitId, data);
    return encoder->endEncoding();
}

CommitId Commit::identity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                          const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec) {
    // The same bytes as encodeIdentity's: the gatherer writes the encoder's
    // bytes, a large blob as a part of its own.
    auto gatherer = codec->createGatherer();
    writeIdentity(*gatherer, parentCommitId, commitType, targetCommitId, data);
    DigestSHA1 sha1;
    // Parts are hashed in the order they were written, which makes the digest that of one
    // continuous encoding.
    for (const StreamGathering::Part& part : gatherer->finish())
        sha1.update(part.data, part.size);
    CommitId::Bytes bytes{};
    sha1.digest(bytes.data());
    return CommitId(bytes);
}

// Recomputes the id from a header and its data. It is not compared here with the id in the header.
CommitId Commit::commitId(const std::shared_ptr<CommitData>& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec) {
    const CommitHeader& header = *commitData->header();
    return identity(header.parentCommitId(), header.commitType(), header.targetCommitId(), commitData->data(), codec);
}

// Hands the encoded opcodes back through data, so the caller gets the very bytes the id was
// computed from. Committing the same program on the same parent with another label gives the same
// id.
std::shared_ptr<Commit> Commit::makeMutations(const CommitId& parentCommitId, const std::string& label,
                                              const std::shared_ptr<ValueProgram>& program,
                                              const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data) {
    double timestamp = nowInSeconds();
    data = ValueOpcodeEncoder::encode(program->allOpcodes(), codec);
    const CommitId id = identity(parentCommitId, CommitType::Mutations, CommitId::Invalid(), data, codec);
    auto header =
        CommitHeader::make(id, parentCommitId, label, CommitType::Mutations, CommitId::Invalid(), timestamp);
    // make takes an rvalue, so a second shared pointer is moved in; the caller keeps its own, and
    // both refer to one program.
    auto held = program;
    return make(std::move(header), std::move(held));
}

std::shared_ptr<Commit> Commit::makeWithoutData(const CommitId& parentCommitId, const std::string& label,
                                                CommitType commitType, const CommitId& targetCommitId,
                                                const std::shared_ptr<StreamCodecInstancing>& codec) {
    double timestamp = nowInSeconds();
    // An empty blob stands in for the data, so the id depends on parent, type and target alone.
    CommitId id(encodeIdentity(parentCommitId, commitType, targetCommitId, Blob(), codec));
    auto header = CommitHeader::make(id, parentCommitId, label, commitType, targetCommitId, timestamp);
    return make(std::move(header), nullptr);
}

std::shared_ptr<Commit> Commit::makeDisable(const CommitId& parentCommitId, const std::string& label,
                                            const CommitId& targetCommitId,
                                            const std::shared_ptr<StreamCodecInstancing>& codec) {
    return makeWithoutData(parentCommitId, label, CommitType::Disable, targetCommitId, codec);
}

std::shared_ptr<Commit> Commit::makeEnable(const CommitId& parentCommitId, const std::string& label,
                                           const CommitId& targetCommitId,
                                           const std::shared_ptr<StreamCodecInstancing>& codec) {
    return makeWithoutData(parentCommitId, label, CommitType::Enable, targetCommitId, codec);
}

std::shared_ptr<Commit> Commit::makeMerge(const CommitId& parentCommitId, const std::string& label,
                                          const CommitId& targetCommitId,
                                          const std::shared_ptr<StreamCodecInstancing>& codec) {
    return makeWithoutData(parentCommitId, label, CommitType::Merge, targetCommitId, codec);
}

double nowInSeconds() {
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // Integer division drops everything below a millisecond: 1,234,567,890 ns become 1,234 ms and
    // then 1.234 s. The system clock can be set back, so later calls may return smaller values.
    int64_t milliseconds = nanoseconds / 1000000;
    return static_cast<double>(milliseconds) / 1000.0;
}

} // namespace Korvid
