#include "Korvid_Commit.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>

namespace Korvid {

void Commit::EncodedDelete::operator()(Encoded* encoded) const {
    encoded->~Encoded();
    ::operator delete(encoded);
}

std::shared_ptr<Commit> Commit::make(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program) {
    return std::make_shared<Commit>(std::move(header), std::move(program));
}

std::shared_ptr<Commit> Commit::makeStored(std::shared_ptr<CommitHeader>&& header,
                                           std::shared_ptr<ValueProgram>&& decoded, const Blob& data,
                                           const std::shared_ptr<const Decoding>& decoding) {
    if (!decoded || decoded->allOpcodes().empty() || data.size() > UINT32_MAX ||
        decoded->opcodes(decoded->allOpcodes().front()->key()).size() != decoded->allOpcodes().size())
        return make(std::move(header), std::move(decoded));
    const ValueOpcodeKey& key = decoded->allOpcodes().front()->key();
    void* room = ::operator new(sizeof(Encoded) + data.size());
    std::unique_ptr<Encoded, EncodedDelete> encoded(new (room) Encoded{
        Document{key, decoded->hasDocumentSet(key)}, decoding, {}, static_cast<uint32_t>(data.size())});
    std::copy(data.begin(), data.end(), encoded->bytes());
    return std::make_shared<Commit>(Private(), std::move(header), std::move(encoded));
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
        const Blob data(encoded.bytes(), encoded.bytes() + encoded.size);
        _program = ValueProgram::fromOpcodes(
            ValueOpcodeDecoder::decode(data, encoded.decoding->codec, encoded.decoding->definitions));
    });
    return _program;
}

Blob Commit::encodeIdentity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                            const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec) {
    auto encoder = codec->createEncoder();
    encoder->writeCommitId(parentCommitId);
    encoder->writeUInt8(static_cast<uint8_t>(commitType));
    encoder->writeCommitId(targetCommitId);
    encoder->writeBlob(data);
    return encoder->endEncoding();
}

CommitId Commit::commitId(const std::shared_ptr<CommitData>& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec) {
    const CommitHeader& header = *commitData->header();
    return CommitId(encodeIdentity(header.parentCommitId(), header.commitType(), header.targetCommitId(),
                                   commitData->data(), codec));
}

std::shared_ptr<Commit> Commit::makeMutations(const CommitId& parentCommitId, const std::string& label,
                                              const std::shared_ptr<ValueProgram>& program,
                                              const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data) {
    double timestamp = nowInSeconds();
    data = ValueOpcodeEncoder::encode(program->allOpcodes(), codec);
    CommitId id(encodeIdentity(parentCommitId, CommitType::Mutations, CommitId::Invalid(), data, codec));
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
