#pragma once

// Commits a hostile peer may offer for storing, each with the id of its
// content, so that only the checks of what reads back refuse it: over the
// fixture's database, whose stored root commit they name.

#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeKey.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace KorvidTest {

struct HostileCommit {
    std::string name;
    std::shared_ptr<Korvid::CommitData> commitData;
    std::string domain;
    int64_t code;
    std::string message; // a part of it
    // Where the decoder of the data refuses it: its own component.
    std::string decoder = "";
};

// `error` is the refusal of `commit` by the storage of `component`.
inline void expectRefused(const Korvid::Error& error, const std::string& component, const HostileCommit& commit) {
    EXPECT_EQ(error.component(), commit.decoder.empty() ? component : commit.decoder);
    EXPECT_EQ(error.domain(), commit.domain);
    EXPECT_EQ(error.code(), commit.code);
    EXPECT_NE(error.message().find(commit.message), std::string::npos) << error.message();
}

// A record of the header fields and data, under the id they give (or
// `commitId` when given).
inline std::shared_ptr<Korvid::CommitData>
commitRecord(const std::shared_ptr<Korvid::StreamCodecInstancing>& codec, const Korvid::CommitId& parent,
             const std::string& label, Korvid::CommitType type, const Korvid::CommitId& target, double timestamp,
             const Korvid::Blob& data, std::optional<Korvid::CommitId> commitId = std::nullopt) {
    using namespace Korvid;
    const CommitId id = commitId ? *commitId : CommitId(Commit::encodeIdentity(parent, type, target, data, codec));
    return CommitData::make(CommitHeader::make(id, parent, label, type, target, timestamp), Blob(data));
}

// The data of one whole-document set of `value` under the attachment of that id.
inline Korvid::Blob documentSetData(const CommitFixture& fixture, const Korvid::UUId& attachmentId,
                                    const std::shared_ptr<Korvid::Value>& value,
                                    const std::shared_ptr<Korvid::StreamCodecInstancing>& codec) {
    using namespace Korvid;
    const ValueOpcodeKey key(attachmentId, idOf(9), fixture.item->runtimeId());
    return ValueOpcodeEncoder::encode({ValueOpcodeDocumentSet::make(key, value)}, codec);
}

// Each refused by the storage, or by the decoder of its data in the
// database's codec, StreamBinary; `root` is a stored Mutations commit.
inline std::vector<HostileCommit> hostileCommits(const CommitFixture& fixture,
                                                 const std::shared_ptr<Korvid::StreamCodecInstancing>& codec,
                                                 const Korvid::CommitId& root) {
    using namespace Korvid;
    const CommitId absent(sequence20(7));
    const std::string absentHex = absent.encoded();
    const Blob honest = documentSetData(fixture, fixture.texts->runtimeId(), CommitFixture::text("x"), codec);
    Blob garbage = honest;
    garbage[8] = 0x55; // the first opcode's kind
    Blob cut = honest;
    cut.pop_back();
    // The text's length (the last 8 bytes before its one byte) as 2^64 - 1.
    Blob endless = honest;
    std::fill(endless.end() - 9, endless.end() - 1, 0xff);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto mutations = [&](const std::string& label, double timestamp, const Blob& data) {
        return commitRecord(codec, root, label, CommitType::Mutations, CommitId::Invalid(), timestamp, data);
    };
    const auto linked = [&](CommitType type, const CommitId& parent, const CommitId& target) {
        return commitRecord(codec, parent, "linked", type, target, 1.0, Blob());
    };
    const std::string refused = "[createCommitData].";
    const std::string binary = "Korvid.StreamBinaryDecoder";
    return {
        {"another id", commitRecord(codec, root, "forged", CommitType::Mutations, CommitId::Invalid(), 1.0, honest, absent),
         "CommitErrors", 3, "Corrupted Commit data, expect " + absentHex + ", got "},
        {"timestamp NaN", mutations("nan", nan, honest), "CommitErrors", 40, "has the timestamp nan, which is not a finite number."},
        {"timestamp +inf", mutations("inf", inf, honest), "CommitErrors", 40, "has the timestamp inf, which is not"},
        {"timestamp -inf", mutations("-inf", -inf, honest), "CommitErrors", 40, "has the timestamp -inf, which is not"},
        {"label not UTF-8", mutations("caf\xe9", 1.0, honest), "CommitErrors", 41, "has a label that is not valid UTF-8."},
        {"parent not stored",
         commitRecord(codec, absent, "orphan", CommitType::Mutations, CommitId::Invalid(), 1.0, honest),
         "CommitErrors", 0, " names " + absentHex + " as its parent, which is not stored."},
        {"merge target not stored", linked(CommitType::Merge, root, absent), "CommitErrors", 0,
         " names " + absentHex + " as its target, which is not stored."},
        {"disable target not stored", linked(CommitType::Disable, root, absent), "CommitErrors", 0,
         " names " + absentHex + " as its target"},
        {"enable target not stored", linked(CommitType::Enable, root, absent), "CommitErrors", 0,
         " names " + absentHex + " as its target"},
        {"a disable without a parent", linked(CommitType::Disable, CommitId::Invalid(), root), "CommitErrors", 0,
         " names " + CommitId::Invalid().encoded() + " as its parent"},
        {"garbage data", mutations("garbage", 1.0, garbage), "PanicErrors", 2, "unhandled opcode type 85 [readOpcode]",
         "Korvid.ValueOpcodeReader"},
        {"empty data", mutations("empty", 1.0, Blob()), "StreamErrors", 2, "Prematurely reached the end of the stream",
         binary},
        {"data cut short", mutations("cut", 1.0, cut), "StreamErrors", 2, "Prematurely reached the end of the stream",
         binary},
        {"a text length of 2^64 - 1", mutations("endless", 1.0, endless), "StreamErrors", 2,
         "Prematurely reached the end of the stream", binary},
        {"a text where a note is declared",
         mutations("text note", 1.0, documentSetData(fixture, fixture.notes->runtimeId(), CommitFixture::text("x"), codec)),
         "TypeErrors", 110, "expected App::Note, got string at $ " + refused},
        {"a document of no attachment",
         mutations("nowhere", 1.0,
                   documentSetData(fixture, idOf(77), CommitFixture::text("x"), codec)),
         "TypeErrors", 85, refused},
    };
}

} // namespace KorvidTest
