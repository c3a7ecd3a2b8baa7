#pragma once

#include "Korvid_Blob.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_ValueOpcodeKey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Korvid {

class Definitions;
class ValueProgram;

// The system clock in seconds since the Unix epoch, cut to whole
// milliseconds: the timestamp of every new commit.
double nowInSeconds();

// A commit as the engine uses it: its header and, for a Mutations commit,
// its decoded program (null for the other types). Also the builders of new
// commits and the identity every database recomputes to detect corruption.
class Commit {
public:
    // What decodes a stored program, shared by the commits of a database.
    struct Decoding {
        std::shared_ptr<StreamCodecInstancing> codec;
        std::shared_ptr<Definitions> definitions;
    };
    // The one document whose opcodes a program kept encoded holds, shared
    // by every such program of a CommitBatch: a long history changes a few
    // documents many times.
    struct Document {
        ValueOpcodeKey key;
        std::shared_ptr<const Decoding> decoding;
    };

    // A program kept as its bytes after one byte that says where the
    // document's key stood in them, if it was cut out: each program of a
    // long history repeats the key, which the document holds once; binary
    // codecs write it as its 48 bytes near the start. It alone cuts the key
    // out and puts it back.
    class Encoded {
    public:
        struct Delete {
            void operator()(Encoded* encoded) const;
        };
        using Kept = std::unique_ptr<Encoded, Delete>;
        // The largest stored size kept so.
        static constexpr std::size_t kMostSize = (std::size_t{1} << 31) - 1;

        // The bytes of a program of `document` alone, at most kMostSize,
        // the key cut out where it first stands among the first places one
        // byte can name; any will do: putting it back gives the same bytes.
        static Kept make(std::shared_ptr<const Document> document, const Blob& data, bool setsDocument);
        // The stored bytes, the key put back.
        Blob bytes() const;
        const Document& document() const { return *_document; }
        bool setsDocument() const { return _set != 0; }
        // The decode of bytes(), once.
        std::once_flag& decoded() { return _decoded; }

    private:
        Encoded(std::shared_ptr<const Document>&& document, std::size_t size, bool setsDocument);

        static constexpr uint8_t kNotCut = 0xff;
        static constexpr std::size_t kKeySize = 48;
        // A document's key as a binary codec writes it in each opcode.
        static std::array<uint8_t, kKeySize> keyBytes(const ValueOpcodeKey& key);
        uint8_t& keyAt() { return *reinterpret_cast<uint8_t*>(this + 1); }
        uint8_t keyAt() const { return *reinterpret_cast<const uint8_t*>(this + 1); }
        uint8_t* kept() { return reinterpret_cast<uint8_t*>(this + 1) + 1; }
        const uint8_t* kept() const { return reinterpret_cast<const uint8_t*>(this + 1) + 1; }

        std::shared_ptr<const Document> _document;
        std::once_flag _decoded;
        // The stored size, the key's bytes included.
        uint32_t _size : 31;
        uint32_t _set : 1;
    };

    static std::shared_ptr<Commit> make(std::shared_ptr<CommitHeader>&& header,
                                        std::shared_ptr<ValueProgram>&& program);
    Commit(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program);
    // A stored commit whose program is kept encoded.
    Commit(std::shared_ptr<CommitHeader>&& header, Encoded::Kept&& encoded);
    ~Commit();

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    // Decoded once, by the first of any threads asking, when kept encoded.
    // Inline: a state's reads ask each program they pass.
    const std::shared_ptr<ValueProgram>& program() const { return _encoded ? decoded() : _program; }
    // Of a program kept encoded, decoded since or not: the document it acts
    // on, read without decoding it; null for every other commit.
    const ValueOpcodeKey* encodedDocument() const { return _encoded ? &_encoded->document().key : nullptr; }
    // Whether such a program sets that document whole.
    bool encodedSetsDocument() const { return _encoded && _encoded->setsDocument(); }

    // The bytes whose SHA-1 is a commit's id: parent id, type (one byte),
    // target id and data, in the given codec. The label and the timestamp
    // are not part of them.
    static Blob encodeIdentity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                               const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec);
    // SHA-1 of those bytes, computed over the codec's parts with the data
    // left where it lies: a commit of many documents is not copied for it.
    static CommitId identity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                             const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec);
    // The id a stored commit's header and data give.
    static CommitId commitId(const std::shared_ptr<CommitData>& commitData,
                             const std::shared_ptr<StreamCodecInstancing>& codec);

    // A Mutations commit of the program; its encoding is moved into `data`,
    // which the caller stores beside the header.
    static std::shared_ptr<Commit> makeMutations(const CommitId& parentCommitId, const std::string& label,
                                                 const std::shared_ptr<ValueProgram>& program,
                                                 const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data);
    static std::shared_ptr<Commit> makeDisable(const CommitId& parentCommitId, const std::string& label,
                                               const CommitId& targetCommitId,
                                               const std::shared_ptr<StreamCodecInstancing>& codec);
    static std::shared_ptr<Commit> makeEnable(const CommitId& parentCommitId, const std::string& label,
                                              const CommitId& targetCommitId,
                                              const std::shared_ptr<StreamCodecInstancing>& codec);
    static std::shared_ptr<Commit> makeMerge(const CommitId& parentCommitId, const std::string& label,
                                             const CommitId& targetCommitId,
                                             const std::shared_ptr<StreamCodecInstancing>& codec);

private:
    static std::shared_ptr<Commit> makeWithoutData(const CommitId& parentCommitId, const std::string& label,
                                                   CommitType commitType, const CommitId& targetCommitId,
                                                   const std::shared_ptr<StreamCodecInstancing>& codec);

    const std::shared_ptr<ValueProgram>& decoded() const;

    std::shared_ptr<CommitHeader> _header;
    mutable std::shared_ptr<ValueProgram> _program;
    const Encoded::Kept _encoded;
};

} // namespace Korvid
