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

std::array<uint8_t, Commit::Encoded::kKeySize> Commit::Encoded::keyBytes(const ValueOpcodeKey& key) {
    std::array<uint8_t, kKeySize> bytes;
    std::copy_n(key.attachmentRuntimeId().data(), 16, bytes.begin());
    std::copy_n(key.instanceId().data(), 16, bytes.begin() + 16);
    std::copy_n(key.conceptRuntimeId().data(), 16, bytes.begin() + 32);
    return bytes;
}

void Commit::EncodedDelete::operator()(Encoded* encoded) const {
    encoded->~Encoded();
    ::operator delete(encoded);
}

std::shared_ptr<Commit> Commit::make(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program) {
    return std::make_shared<Commit>(std::move(header), std::move(program));
}

Commit::Commit(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program)
    : _header(std::move(header)), _program(std::move(program)) {}

Commit::Commit(Private, std::shared_ptr<CommitHeader>&& header, std::unique_ptr<Encoded, EncodedDelete>&& encoded)
    : _header(std::move(header)), _encoded(std::move(encoded)) {}

Commit::~Commit() = default;

const std::shared_ptr<ValueProgram>& Commit::decoded() const {
    std::call_once(_encoded->decoded, [this] {
        Encoded& encoded = *_encoded;
        // The same bytes and definitions the load checked: decoding them
        // again fails only where any decode can (a stop asked for).
        Blob data(encoded.size);
        const uint8_t* kept = encoded.kept();
        if (encoded.keyAt() == Encoded::kNotCut) {
            std::copy(kept, kept + data.size(), data.begin());
        } else {
            const std::size_t at = encoded.keyAt();
            const auto key = Encoded::keyBytes(encoded.document->key);
            auto out = std::copy(kept, kept + at, data.begin());
            out = std::copy(key.begin(), key.end(), out);
            std::copy(kept + at, kept + data.size() - Encoded::kKeySize, out);
        }
        const Decoding& decoding = *encoded.document->decoding;
        _program = ValueProgram::fromOpcodes(ValueOpcodeDecoder::decode(data, decoding.codec, decoding.definitions));
    });
    return _program;
}

namespace {
// The identity's layout, written once for the encoder that hashes a stored
// row and the gatherer that hashes a new commit without copying its data.
template <class Sink>
void writeIdentity(Sink& sink, const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                   const Blob& data) {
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
    for (const StreamGathering::Part& part : gatherer->finish())
        sha1.update(part.data, part.size);
    CommitId::Bytes bytes{};
    sha1.digest(bytes.data());
    return CommitId(bytes);
}

CommitId Commit::commitId(const std::shared_ptr<CommitData>& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec) {
    const CommitHeader& header = *commitData->header();
    return identity(header.parentCommitId(), header.commitType(), header.targetCommitId(), commitData->data(), codec);
}

std::shared_ptr<Commit> Commit::makeMutations(const CommitId& parentCommitId, const std::string& label,
                                              const std::shared_ptr<ValueProgram>& program,
                                              const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data) {
    double timestamp = nowInSeconds();
    data = ValueOpcodeEncoder::encode(program->allOpcodes(), codec);
    const CommitId id = identity(parentCommitId, CommitType::Mutations, CommitId::Invalid(), data, codec);
    auto header =
        CommitHeader::make(id, parentCommitId, label, CommitType::Mutations, CommitId::Invalid(), timestamp);
    auto held = program;
    return make(std::move(header), std::move(held));
}

std::shared_ptr<Commit> Commit::makeWithoutData(const CommitId& parentCommitId, const std::string& label,
                                                CommitType commitType, const CommitId& targetCommitId,
                                                const std::shared_ptr<StreamCodecInstancing>& codec) {
    double timestamp = nowInSeconds();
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
    int64_t milliseconds = nanoseconds / 1000000;
    return static_cast<double>(milliseconds) / 1000.0;
}

} // namespace Korvid
