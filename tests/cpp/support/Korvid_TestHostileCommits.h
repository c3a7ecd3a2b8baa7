#pragma once

// Commits a hostile peer may offer for storing, each with the id of its
// content, so that only the checks of what reads back refuse it: over the
// fixture's database, whose stored line of commits they name.

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeKey.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <cmath>
#include <limits>
#include <optional>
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

// The data of one whole-document set of `value` under the attachment of that
// id, the key of instance 9 of Item unless `key` is given.
inline Korvid::Blob documentSetData(const CommitFixture& fixture, const Korvid::UUId& attachmentId,
                                    const std::shared_ptr<Korvid::Value>& value,
                                    const std::shared_ptr<Korvid::StreamCodecInstancing>& codec,
                                    std::optional<Korvid::ValueOpcodeKey> key = std::nullopt) {
    using namespace Korvid;
    const ValueOpcodeKey set = key ? *key : ValueOpcodeKey(attachmentId, idOf(9), fixture.item->runtimeId());
    return ValueOpcodeEncoder::encode({ValueOpcodeDocumentSet::make(set, value)}, codec);
}

// What the table's commits name: a stored line root <- first <- last (a
// Mutations root, any commits after it), and a concept of the stored
// definitions that no attachment's key type holds.
struct HostileHistory {
    Korvid::CommitId root;
    Korvid::CommitId first;
    Korvid::CommitId last;
    Korvid::UUId foreignConcept;
};

// Adds to the fixture's database the concept App::Other, outside Item; its id.
inline Korvid::UUId storeForeignConcept(CommitFixture& fixture) {
    auto other = Korvid::Definitions::make();
    const auto concept_ = other->createConcept(kApp, "Other", "");
    fixture.database->extendDefinitions(other);
    return concept_->runtimeId();
}

// Each refused by the storage, by the decoder of its data in the
// database's codec, StreamBinary, or by the registry or key check a state
// reads its keys with.
inline std::vector<HostileCommit> hostileCommits(const CommitFixture& fixture,
                                                 const std::shared_ptr<Korvid::StreamCodecInstancing>& codec,
                                                 const HostileHistory& history) {
    using namespace Korvid;
    const CommitId& root = history.root;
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
    const auto typed = [&](int32_t type, const CommitId& target) {
        return commitRecord(codec, root, "typed", static_cast<CommitType>(type), target, 1.0, Blob());
    };
    const auto typeRefused = [&](int32_t type) {
        return "has the type " + std::to_string(type) + ", which is none of Mutations, Disable, Enable and Merge.";
    };
    // A text under the texts attachment with the key of `concept_` and `instance`.
    const auto keyed = [&](const std::string& label, const UUId& concept_, const UUId& instance) {
        const ValueOpcodeKey key(fixture.texts->runtimeId(), instance, concept_);
        return mutations(label, 1.0, documentSetData(fixture, key.attachmentRuntimeId(), CommitFixture::text("x"),
                                                     codec, key));
    };
    const auto updated = [&](const std::string& label, const ValueOpcodeKey& key) {
        return mutations(label, 1.0,
                         ValueOpcodeEncoder::encode(
                             {ValueOpcodeDocumentUpdate::make(key, Path::make(), CommitFixture::text("x"))}, codec));
    };
    const auto merge = [&](const CommitId& parent, const CommitId& target) {
        return linked(CommitType::Merge, parent, target);
    };
    const auto unmergeable = [](const CommitId& parent, const CommitId& target) {
        return "commit " + parent.encoded() + " and " + target.encoded() +
               " is not mergeable (one is the ancestor of the other).";
    };
    const std::string definitions = "Korvid.Definitions";
    const std::string keys = "Korvid.ValueOpcodeKey";
    const UUId unregistered = UUId::parse("efefefef-efef-efef-efef-efefefefefef");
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
        {"a key of an unregistered concept", keyed("unregistered", unregistered, idOf(9)), "TypeErrors", 85,
         "unregistered TypeConcept " + unregistered.bracedRepresentation() + " [checkConcept].", definitions},
        {"a key of a concept outside the attachment's", keyed("foreign", history.foreignConcept, idOf(9)),
         "TypeErrors", 11, "the concept App::Other is not a descendant of App::Item", keys},
        {"a key of instance 0", keyed("instance 0", fixture.item->runtimeId(), UUId::Invalid()), "KeyErrors", 10,
         "the instanceId of the key is invalid " + refused},
        {"an update of a document of no attachment",
         updated("update nowhere", ValueOpcodeKey(idOf(77), idOf(9), fixture.item->runtimeId())), "TypeErrors", 85,
         refused},
        {"an update under a key of an unregistered concept",
         updated("update unregistered", ValueOpcodeKey(fixture.texts->runtimeId(), idOf(9), unregistered)),
         "TypeErrors", 85, "unregistered TypeConcept", definitions},
        {"type 4", typed(4, root), "CommitErrors", 42, typeRefused(4)},
        {"type 7", typed(7, root), "CommitErrors", 42, typeRefused(7)},
        {"type -1", typed(-1, root), "CommitErrors", 42, typeRefused(-1)},
        // Hashed as one byte, these two have the ids of a Mutations commit
        // and of a Disable commit.
        {"type 256", typed(256, root), "CommitErrors", 42, typeRefused(256)},
        {"type 257", typed(257, root), "CommitErrors", 42, typeRefused(257)},
        {"a Mutations commit with a stored target",
         commitRecord(codec, root, "aimed", CommitType::Mutations, history.first, 1.0, honest), "CommitErrors", 43,
         " is a Mutations commit and names " + history.first.encoded() + " as its target."},
        {"a Mutations commit with a target not stored",
         commitRecord(codec, root, "aimed", CommitType::Mutations, absent, 1.0, honest), "CommitErrors", 43,
         " names " + absentHex + " as its target."},
        {"a merge of the last commit with itself", merge(history.last, history.last), "CommitErrors", 2,
         unmergeable(history.last, history.last)},
        {"a merge of the last commit with an ancestor", merge(history.last, history.first),
         "CommitErrors", 2, unmergeable(history.last, history.first)},
        {"a merge of the last commit with the root", merge(history.last, root), "CommitErrors", 2,
         unmergeable(history.last, root)},
        {"a merge of the root with a descendant", merge(root, history.last), "CommitErrors", 2,
         unmergeable(root, history.last)},
        {"a merge of a commit with its child", merge(history.first, history.last), "CommitErrors", 2,
         unmergeable(history.first, history.last)},
    };
}

// What honest clients do with the history after the refusals: a fetch of
// it all, the state at every head, its flattening, its conversion, a merge
// of two heads; each works and sees the `documents` at the head `last`.
inline void expectHonestStepsWork(const CommitFixture& fixture, const std::shared_ptr<Korvid::CommitDatabasing>& storage,
                                  const Korvid::CommitId& last, std::size_t documents) {
    using namespace Korvid;
    const auto fetched = CommitDatabaseSQLite::createInMemory();
    CommitSynchronizer::make(storage, fetched, CommitSynchronizer::Mode::Fetch, uint64_t(1) << 20)->sync(nullptr);
    EXPECT_EQ(fetched->commitIds(), storage->commitIds());
    for (const auto& database : {CommitDatabase::make(storage), CommitDatabase::make(fetched)}) {
        for (const CommitId& head : database->headCommitIds())
            stateDocuments(database, head);
        EXPECT_EQ(stateDocuments(database, last).size(), documents);
        const auto flat = CommitDatabase::createInMemory();
        CommitDatabaseFlattener::make()->flatten(database, last, flat, "flat", nullptr);
        EXPECT_EQ(stateDocuments(flat, *flat->headCommitIds().begin()).size(), documents);
        EXPECT_EQ(CommitDatabaseToDatabaseConverter::make()->convert(database, last, Database::createInMemory(),
                                                                     nullptr).first,
                  documents);
    }
    // A side branch on the root, merged with the last commit.
    const auto database = CommitDatabase::make(fetched);
    const auto texts = database->definitions()->checkAttachment(fixture.texts->runtimeId());
    const auto side = CommitMutableState::make(CommitStateBuilder::state(database, *fetched->firstCommitId()));
    side->set(texts, texts->createKey(idOf(200)), CommitFixture::text("side"));
    const CommitId branch = database->commitMutations("side", side);
    CommitMergeAnalyzer::analyzeVirtualMerge(database, last, branch);
    const CommitId merged = database->mergeCommit("merged", last, branch);
    EXPECT_EQ(stateDocuments(database, merged).size(), documents + 1);
}

} // namespace KorvidTest
