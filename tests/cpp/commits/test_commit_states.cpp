// Tests of commit states and mutable states: cached reads, replay, pending mutations and the id collectors.
#include "Korvid_BlobId.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Path.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;

namespace {

// A default-constructed id, the same value the tests below use for a key with a nil instance. As
// the reference position of insertInXArray it names no existing element.
const UUId kEnd;
// Fixed position ids, so that a test can ask for a position again after the replay, with
// hasPosition or isDisabledPosition.
const UUId kFirst = KorvidTest::idOf(201);
const UUId kSecond = KorvidTest::idOf(202);

// An empty list still yields a set with string elements, so tags({}) passes as a typed but empty
// operand.
std::shared_ptr<ValueSet> tags(std::initializer_list<const char*> names) {
    auto set = ValueSet::make(TypeSet::make(KorvidTest::str()));
    for (const char* name : names)
        set->add(CommitFixture::text(name));
    return set;
}

// Needs a document that is present: unwrap is called without a nil check. Callers that may meet an
// absent document go through titleOf.
std::shared_ptr<ValueStructure> noteIn(const std::shared_ptr<ValueOptional>& document) {
    return ValueStructure::cast(document->unwrap());
}

// Maps an absent document to "<nil>", so that a missing document shows up as a plain string
// mismatch instead of an error out of unwrap.
std::string titleOf(const std::shared_ptr<ValueOptional>& document) {
    return document->isNil() ? "<nil>" : ValueString::cast(noteIn(document)->at("title"))->string();
}

// Keeps order and repeats, so comparing the result with an expected list checks which opcodes were
// recorded, how many, and in what sequence.
std::vector<ValueOpcodeType> kinds(const ValueProgram& program) {
    std::vector<ValueOpcodeType> out;
    for (const auto& opcode : program.allOpcodes())
        out.push_back(opcode->type());
    return out;
}

// A registry with one attachment that the fixture's registry lacks.
struct Foreign {
    // The initializers build on one another: thing is created from definitions, and attachment
    // from both. Members are initialized in declaration order, so these lines can't be reordered.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> thing = definitions->createConcept(KorvidTest::kLib, "Thing", "");
    // Its keys belong to a concept other than that of the notes. One object therefore serves two
    // failures: an attachment the state doesn't know, and a key of the wrong type for a known
    // attachment.
    std::shared_ptr<Attachment> attachment =
        definitions->createAttachment(KorvidTest::kLib, "things", thing, KorvidTest::str(), "");
};

} // namespace

// An empty state can be made from definitions alone or from a database, and both must answer
// alike: no keys, nil documents, and the invalid commit id.
TEST(CommitState, EmptyStates) {
    CommitFixture f;
    for (const auto& state : {CommitState::make(f.definitions), CommitStateBuilder::initialState(f.database)}) {
        EXPECT_EQ(state->commitId(), CommitId::Invalid());
        EXPECT_TRUE(state->keys(f.notes)->empty());
        EXPECT_FALSE(state->has(f.notes, f.key(1)));
        // No cache request has been made at this point, so the rate has to be defined as 0 rather
        // than computed as 0/0.
        EXPECT_EQ(state->cacheHitRate(), 0.0f);
        EXPECT_TRUE(state->get(f.notes, f.key(1))->isNil());
        // Exactly one request after keys, has and get: only get counts.
        EXPECT_EQ(state->cacheRequests(), 1u);
        // Held in a local because the last check compares pointers and needs the very object that
        // was passed to trace.
        const auto key = f.key(1);
        const auto trace = state->trace(f.notes, key);
        EXPECT_TRUE(trace->value()->isNil());
        EXPECT_TRUE(trace->programs().empty());
        // The caller's own objects, shared.
        EXPECT_EQ(trace->attachment(), f.notes);
        EXPECT_EQ(trace->key(), key);
    }
}

TEST(CommitState, ReadsAreCachedAndCopied) {
    CommitFixture f;
    // The first label names the parent, empty for a commit without one, and the second names the
    // new commit, whose id f["a"] then yields.
    f.mutate("", "a", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.note("one")); });
    const auto state = CommitStateBuilder::state(f.database, f["a"]);
    const auto first = state->get(f.notes, f.key(1));
    // Writes into the document that was handed out. If the cache shared that object, the second
    // read would return this title instead of "one".
    noteIn(first)->set("title", CommitFixture::text("changed by the caller"));
    const auto second = state->get(f.notes, f.key(1));
    EXPECT_NE(first, second);
    EXPECT_EQ(titleOf(second), "one");
    // Two reads of one key: the first misses and fills the cache, the second hits, so the rate is
    // 1/2 = 0.5.
    EXPECT_EQ(state->cacheRequests(), 2u);
    EXPECT_EQ(state->cacheHits(), 1u);
    EXPECT_EQ(state->cacheHitRate(), 0.5f);
    // An absent document is cached as absent.
    EXPECT_TRUE(state->get(f.notes, f.key(2))->isNil());
    // The first read of key 2 missed and stored the absence; this one is the second hit, out of
    // four requests so far.
    EXPECT_TRUE(state->get(f.notes, f.key(2))->isNil());
    EXPECT_EQ(state->cacheHits(), 2u);
    // A trace neither reads nor fills the cache.
    EXPECT_EQ(titleOf(state->trace(f.notes, f.key(1))->value()), "one");
    EXPECT_EQ(state->cacheRequests(), 4u);
}

// The newest Document_Set lies in a disabled commit: the replay starts at
// the older enabled one, applies what is enabled above it and of the
// disabled commit only its xarray insertions, as hidden positions.
TEST(CommitState, ReplayAroundADisabledCommit) {
    CommitFixture f;
    f.mutate("", "a", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.note("first")); });
    f.mutate("a", "b", [&](CommitMutableState& s) {
        // One call records two opcodes, the insertion of the position and the update that gives it
        // its value. That is why the trace below counts two for b.
        s.insertInXArray(f.notes, f.key(1), Path::fromField("lines"), kEnd, kFirst, ValueInt64::make(10));
    });
    // Three separate things end up disabled here: a newer set of key 1, an insertion with its
    // value, and the only set of key 2.
    f.mutate("b", "c", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(1), f.note("newer"));
        s.insertInXArray(f.notes, f.key(1), Path::fromField("lines"), kEnd, kSecond, ValueInt64::make(20));
        s.set(f.notes, f.key(2), f.note("only in c"));
    });
    // Touches another attachment under the same key, so d must not turn up in the trace of the
    // note.
    f.mutate("c", "d", [&](CommitMutableState& s) { s.set(f.texts, f.key(1), CommitFixture::text("later")); });
    f.mutate("d", "e", [&](CommitMutableState& s) {
        s.update(f.notes, f.key(2), Path::fromField("title"), CommitFixture::text("updated"));
    });
    // Adds a commit "off" on top of e that disables c, while d and e stay enabled above it.
    f.disable("e", "off", "c");
    const auto state = CommitStateBuilder::state(f.database, f["off"]);
    const auto document = state->get(f.notes, f.key(1));
    EXPECT_EQ(titleOf(document), "first");
    const auto lines = ValueXArray::cast(noteIn(document)->at("lines"));
    // The 10 comes from b. The 20 is missing because the opcode that carries the value belongs to
    // the disabled commit; only its position survives, present but marked as disabled.
    EXPECT_EQ(lines->representation(), "[10]");
    EXPECT_TRUE(lines->hasPosition(kSecond));
    EXPECT_TRUE(lines->isDisabledPosition(kSecond));
    // Set only in the disabled commit: gone, whatever came later.
    EXPECT_FALSE(state->has(f.notes, f.key(2)));
    EXPECT_TRUE(state->get(f.notes, f.key(2))->isNil());
    // Only key 1 is left, since the one set of key 2 was in c.
    EXPECT_EQ(state->keys(f.notes)->size(), 1u);

    const auto trace = state->trace(f.notes, f.key(1));
    std::vector<std::string> replayed;
    // Each program becomes label:enabled:opcode count, so "b:1:2" reads as commit b, enabled, two
    // opcodes. Commits d and e are absent because neither touches this document.
    for (const auto& program : trace->programs())
        replayed.push_back(f.labelOf(program->header()->commitId()) + (program->trace()->enabled() ? ":1" : ":0") +
                           ":" + std::to_string(program->trace()->opcodes().size()));
    // Oldest first; the disabled program shows its one insertion.
    EXPECT_EQ(replayed, (std::vector<std::string>{"a:1:1", "b:1:2", "c:0:1"}));
    // A document never set has no trace programs, whatever updates it.
    const auto never = CommitStateBuilder::state(f.database, f["e"])->trace(f.notes, f.key(3));
    EXPECT_TRUE(never->value()->isNil());
    EXPECT_TRUE(never->programs().empty());
    // The title update in e is enabled, but the only set of key 2 lies in c. Without a document to
    // start from, the update has no effect and the trace lists no program for it.
    const auto updatedOnly = state->trace(f.notes, f.key(2));
    EXPECT_TRUE(updatedOnly->value()->isNil());
    EXPECT_TRUE(updatedOnly->programs().empty());
}

// A key of a descendant concept addresses its own document.
TEST(CommitState, DocumentsByConceptOfTheKey) {
    // Both keys carry instance id 1 and differ only in concept. A lookup by instance id alone
    // would let the second set overwrite the first and leave one key instead of two.
    CommitFixture f;
    f.mutate("", "a", [&](CommitMutableState& s) {
        s.set(f.texts, f.key(1), CommitFixture::text("item"));
        s.set(f.texts, f.specialKey(1), CommitFixture::text("special"));
    });
    const auto state = CommitStateBuilder::state(f.database, f["a"]);
    EXPECT_EQ(ValueString::cast(state->get(f.texts, f.key(1))->unwrap())->string(), "item");
    EXPECT_EQ(ValueString::cast(state->get(f.texts, f.specialKey(1))->unwrap())->string(), "special");
    const auto keys = state->keys(f.texts);
    EXPECT_EQ(keys->size(), 2u);
    for (const auto& key : keys->elements())
        EXPECT_EQ(ValueKey::cast(key)->instanceId(), KorvidTest::idOf(1));
}

// Several cases break more than one rule at once, so the code reported tells which check runs
// first: the attachment, then the type of the key, then the nil instance.
TEST(CommitState, ReadsCheckInOrder) {
    CommitFixture f;
    Foreign foreign;
    const auto state = CommitStateBuilder::initialState(f.database);
    // Creating a key with a nil instance is allowed; it is the state that rejects it, when the key
    // is used.
    const auto nilKey = f.notes->createKey(UUId());
    struct Case {
        const char* name;
        std::shared_ptr<Attachment> attachment;
        std::shared_ptr<ValueKey> key;
        std::string domain;
        int64_t code;
    };
    const std::vector<Case> cases = {
        {"null key", f.notes, nullptr, "ContainerErrors", 0},
        {"unregistered attachment, nil key", foreign.attachment, nilKey, "TypeErrors", 85},
        {"key of another concept, nil", f.notes, foreign.attachment->createKey(UUId()), "TypeErrors", 110},
        {"nil instance", f.notes, nilKey, "KeyErrors", 10},
    };
    for (const Case& c : cases) {
        // The operation name also serves as the tag expected in the message, for example "[get].".
        for (const std::string operation : {"has", "get", "trace"}) {
            SCOPED_TRACE(std::string(c.name) + " " + operation);
            const Error e = caught([&] {
                if (operation == "has")
                    state->has(c.attachment, c.key);
                else if (operation == "get")
                    state->get(c.attachment, c.key);
                else
                    state->trace(c.attachment, c.key);
            });
            EXPECT_EQ(e.component(), "Korvid.CommitState");
            EXPECT_EQ(e.domain(), c.domain);
            EXPECT_EQ(e.code(), c.code);
            EXPECT_NE(e.message().find("[" + operation + "]."), std::string::npos) << e.message();
        }
    }
    // The failed gets were not counted, so the checks come before the cache is consulted.
    EXPECT_EQ(state->cacheRequests(), 0u);
    // keys takes no key, which leaves the attachment as the one argument to get wrong. Here the
    // whole message is compared, not just its tag.
    expectError(caught([&] { state->keys(foreign.attachment); }), "Korvid.CommitState", "TypeErrors", 85,
                "unregistered attachment {" + foreign.attachment->runtimeId().encoded() + "} [keys].");
}

// A mutable state answers reads by laying its pending opcodes over a committed state, which itself
// stays unchanged.
TEST(CommitMutableState, PendingMutationsShowInReads) {
    CommitFixture f;
    f.mutate("", "a", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.note("committed")); });
    const auto state = CommitStateBuilder::state(f.database, f["a"]);
    const auto pending = CommitMutableState::make(state);
    EXPECT_EQ(pending->definitions(), state->definitions());

    pending->set(f.notes, f.key(2), f.note("pending"));
    EXPECT_TRUE(pending->has(f.notes, f.key(2)));
    EXPECT_EQ(titleOf(pending->get(f.notes, f.key(2))), "pending");
    // Key 1 comes from commit a and key 2 from the pending set; the collection merges both.
    EXPECT_EQ(pending->keys(f.notes)->size(), 2u);
    EXPECT_FALSE(state->has(f.notes, f.key(2)));

    // Updates before a set of the same key find no document; the set drops
    // the committed history for the key.
    pending->update(f.notes, f.key(1), Path::fromField("title"), CommitFixture::text("lost"));
    pending->set(f.notes, f.key(1), f.note("replaced"));
    pending->unionInSet(f.notes, f.key(1), Path::fromField("tags"), tags({"x"}));
    const auto replaced = pending->get(f.notes, f.key(1));
    EXPECT_EQ(titleOf(replaced), "replaced");
    EXPECT_EQ(noteIn(replaced)->at("tags")->representation(), "{'x'}");
    const auto trace = pending->trace(f.notes, f.key(1));
    // Commit a also set this key, yet its program is not listed: replay starts at the newest set,
    // which is pending. Pending opcodes belong to no commit, hence the null header.
    ASSERT_EQ(trace->programs().size(), 1u);
    EXPECT_EQ(trace->programs()[0]->header(), nullptr);
    // The update before the set had no document to act on: no entry.
    EXPECT_EQ(trace->programs()[0]->trace()->opcodes().size(), 2u);
    // Reads of the mutable state leave the state's cache alone.
    EXPECT_EQ(state->cacheRequests(), 0u);

    // The committed history shows below the pending opcodes of a key.
    pending->update(f.notes, f.key(3), Path::fromField("title"), CommitFixture::text("nothing to update"));
    // A second mutable state over the same commit sees none of the first one's mutations. Key 1 is
    // still the committed note here, so the tags end up as 'y' alone, without 'x'.
    const auto onCommitted = CommitMutableState::make(state);
    onCommitted->unionInSet(f.notes, f.key(1), Path::fromField("tags"), tags({"y"}));
    const auto traced = onCommitted->trace(f.notes, f.key(1));
    ASSERT_EQ(traced->programs().size(), 2u);
    EXPECT_EQ(traced->programs()[0]->header()->label(), "a");
    EXPECT_EQ(traced->programs()[1]->header(), nullptr);
    EXPECT_EQ(noteIn(traced->value())->at("tags")->representation(), "{'y'}");
}

TEST(CommitMutableState, WhatEachMutationRecords) {
    CommitFixture f;
    f.mutate("", "a", [&](CommitMutableState& s) { s.set(f.notes, f.key(1), f.note("one")); });
    const auto state = CommitStateBuilder::state(f.database, f["a"]);
    // The map type is taken from the field itself, so that the operands match the type found at
    // the path "counts".
    auto counts = ValueMap::make(TypeMap::cast(f.noteType->check("counts")->type()));
    counts->set(CommitFixture::text("n"), ValueInt64::make(1));
    // subtractInMap takes a set of keys, not a map, and its elements must have the map's key type.
    auto countKeys = ValueSet::make(TypeMap::cast(f.noteType->check("counts")->type())->keysType());
    countKeys->add(CommitFixture::text("n"));
    // Steps into a set by index, which the path check refuses. An empty operand returns before
    // that check, so the same path raises nothing in the case below.
    const auto irregular = Path::fromField("tags")->element(0);
    using K = ValueOpcodeType;
    struct Case {
        const char* name;
        std::function<void(CommitMutableState&)> record;
        std::vector<ValueOpcodeType> recorded;
    };
    // diff compares with the document currently visible: equal records nothing, a changed title
    // becomes a Document_Update, and a missing document becomes a Document_Set.
    const std::vector<Case> cases = {
        {"diff with the same document", [&](auto& s) { s.diff(f.notes, f.key(1), f.note("one"), true); }, {}},
        {"diff of a field", [&](auto& s) { s.diff(f.notes, f.key(1), f.note("two"), true); }, {K::Document_Update}},
        {"diff without a document", [&](auto& s) { s.diff(f.notes, f.key(9), f.note("new"), false); },
         {K::Document_Set}},
        {"empty set, even at an irregular path", [&](auto& s) { s.unionInSet(f.notes, f.key(1), irregular, tags({})); },
         {}},
        {"empty map", [&](auto& s) { s.unionInMap(f.notes, f.key(1), nullptr, ValueMap::make(counts->typeMap())); },
         {}},
        {"subtract in set", [&](auto& s) { s.subtractInSet(f.notes, f.key(1), Path::fromField("tags"), tags({"x"})); },
         {K::Set_Subtract}},
        {"maps", [&](auto& s) {
             // Three calls on one path stay three opcodes in call order; nothing is merged or
             // cancelled out.
             s.unionInMap(f.notes, f.key(1), Path::fromField("counts"), counts);
             s.updateInMap(f.notes, f.key(1), Path::fromField("counts"), counts);
             s.subtractInMap(f.notes, f.key(1), Path::fromField("counts"), countKeys);
         },
         {K::Map_Union, K::Map_Update, K::Map_Subtract}},
        {"insert, then the value at the new position",
         [&](auto& s) {
             s.insertInXArray(f.notes, f.key(1), Path::fromField("lines"), kEnd, kFirst, ValueInt64::make(1));
         },
         {K::XArray_Insert, K::XArray_Update}},
        {"update and remove in an xarray",
         [&](auto& s) {
             // Position kFirst does not exist in this document, as each case starts afresh. Both
             // opcodes are recorded all the same: the position is not looked up at recording time.
             s.updateInXArray(f.notes, f.key(1), Path::fromField("lines"), kFirst, ValueInt64::make(2));
             s.removeInXArray(f.notes, f.key(1), Path::fromField("lines"), kFirst);
         },
         {K::XArray_Update, K::XArray_Remove}},
        {"remove at a field of another type", [&](auto& s) {
             s.removeInXArray(f.notes, f.key(1), Path::fromField("title"), kFirst);
         },
         {K::XArray_Remove}},
        {"an update of a key without a document", [&](auto& s) {
             // Recording does not need a document to exist. Such an update simply finds nothing to
             // act on when the document is read.
             s.update(f.notes, f.key(9), Path::fromField("title"), CommitFixture::text("x"));
         },
         {K::Document_Update}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mutable state for each case, so that opcodes of earlier cases can't leak into the
        // comparison.
        const auto pending = CommitMutableState::make(state);
        // An unexpected error is reported under the name of its case and the loop goes on;
        // uncaught, it would end the test and hide the remaining cases.
        try {
            c.record(*pending);
        } catch (const Error& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(kinds(*pending->mutations()), c.recorded);
    }
}

// Unlike the reads of a commit state, set rejects a nil instance before it looks at the
// attachment, as the first case shows: error 10 from KeyErrors, not 85.
TEST(CommitMutableState, MutationsCheckInOrderAndRecordNothingOnFailure) {
    CommitFixture f;
    Foreign foreign;
    // The state holds no documents, so path and value errors must come from checking against the
    // document type of the attachment.
    const auto pending = CommitMutableState::make(CommitStateBuilder::initialState(f.database));
    const auto nilKey = f.notes->createKey(UUId());
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string domain;
        int64_t code;
        // The tag in the message. It is usually the called method, but for subtractInSet on a
        // string field the error comes from a type cast and carries "cast".
        std::string operation;
    };
    const std::vector<Case> cases = {
        {"nil instance before the attachment", [&] { pending->set(foreign.attachment, nilKey, f.note("x")); },
         "KeyErrors", 10, "set"},
        {"unregistered attachment",
         [&] { pending->set(foreign.attachment, foreign.attachment->createKey(), CommitFixture::text("x")); },
         "TypeErrors", 85, "set"},
        {"key type", [&] { pending->get(f.notes, foreign.attachment->createKey()); }, "TypeErrors", 110, "get"},
        {"null document", [&] { pending->set(f.notes, f.key(1), nullptr); }, "ContainerErrors", 0, "set"},
        {"document type", [&] { pending->set(f.notes, f.key(1), CommitFixture::text("x")); }, "TypeErrors", 110,
         "set"},
        {"null value of an update", [&] { pending->update(f.notes, f.key(1), Path::make(), nullptr); },
         "ContainerErrors", 0, "update"},
        {"irregular path",
         [&] { pending->update(f.notes, f.key(1), Path::fromField("tags")->element(0), CommitFixture::text("x")); },
         "PathErrors", 20, "update"},
        {"value type at the path",
         [&] { pending->update(f.notes, f.key(1), Path::fromField("title"), ValueInt64::make(1)); }, "TypeErrors",
         110, "update"},
        {"subtract from what is no set",
         [&] { pending->subtractInSet(f.notes, f.key(1), Path::fromField("title"), tags({"x"})); }, "TypeErrors", 110,
         "cast"},
        {"insert of the wrong element",
         [&] {
             // The array takes integers. The element is checked before anything is recorded, so no
             // insertion is left behind without its value.
             pending->insertInXArray(f.notes, f.key(1), Path::fromField("lines"), kEnd, kFirst,
                                     CommitFixture::text("x"));
         },
         "TypeErrors", 110, "insertInXArray"},
        {"null path", [&] { pending->removeInXArray(f.notes, f.key(1), nullptr, kFirst); }, "ContainerErrors", 0,
         "removeInXArray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Error e = caught(c.call);
        EXPECT_EQ(e.domain(), c.domain);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_NE(e.message().find("[" + c.operation + "]."), std::string::npos) << e.message();
        // The cases share one mutable state, so the list must stay empty from the first failure
        // through the last.
        EXPECT_TRUE(pending->mutations()->allOpcodes().empty());
    }
}

TEST(CommitStateCollectors, IdsOfStatesAndPendingMutations) {
    CommitFixture f;
    const BlobId used = f.database->createBlob(BlobLayout(), Blob{1});
    const BlobId hidden = f.database->createBlob(BlobLayout(), Blob{2});
    // Builds a note that refers to a blob, giving the collector an id nested in a structure. The
    // links below hold a commit id as the whole document instead.
    auto withPicture = [&](const std::string& title, const BlobId& id) {
        auto document = f.note(title);
        document->set("picture", ValueBlobId::make(id));
        return document;
    };
    f.mutate("", "a", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(1), withPicture("a", used));
        // A link to the invalid id is a legal value and gets stored; the collector has to leave it
        // out.
        s.set(f.links, f.key(1), ValueCommitId::make(CommitId::Invalid()));
    });
    f.mutate("a", "b", [&](CommitMutableState& s) {
        s.set(f.notes, f.key(2), withPicture("b", hidden));
        s.set(f.links, f.key(2), ValueCommitId::make(f["a"]));
    });
    // From here on, the blob "hidden" and the link to a occur only in a disabled commit.
    f.disable("b", "off", "b");
    const auto state = CommitStateBuilder::state(f.database, f["off"]);
    // Disabled programs count too; the invalid id never does.
    EXPECT_EQ(BlobId::collectFromCommitState(state), (std::set<BlobId>{used, hidden}));
    // The id of a is found as a value inside b's link. The commits that make up the state, b and
    // "off", are not collected merely for being part of it.
    EXPECT_EQ(CommitId::collectFromCommitState(state), std::set<CommitId>{f["a"]});

    const auto pending = CommitMutableState::make(state);
    // The underlying state refers to two blobs, but this collector looks at pending mutations
    // only.
    EXPECT_TRUE(BlobId::collectFromCommitMutableState(pending).empty());
    pending->update(f.notes, f.key(1), Path::fromField("picture"), ValueBlobId::make(hidden));
    pending->set(f.links, f.key(3), ValueCommitId::make(f["b"]));
    EXPECT_EQ(BlobId::collectFromCommitMutableState(pending), std::set<BlobId>{hidden});
    // The link to a in the committed state stays out; b is there because the pending set refers to
    // it.
    EXPECT_EQ(CommitId::collectFromCommitMutableState(pending), std::set<CommitId>{f["b"]});
}

} // namespace KORVID_UNITY_ID
