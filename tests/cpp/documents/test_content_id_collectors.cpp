// Tests of the content id collectors: blob and commit ids found in values, paths and opcodes.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

std::shared_ptr<Type> blobIdType() { return TypeBlobId::instance(); }
std::shared_ptr<Type> commitIdType() { return TypeCommitId::instance(); }

// The one number fixes the whole id, so equal numbers name equal ids wherever they appear in a
// test. A blob id and a commit id of the same number are built from the same bytes and differ by
// their type alone.
BlobId blobIdOf(uint8_t first) { return BlobId(sequence20(first)); }
CommitId commitIdOf(uint8_t first) { return CommitId(sequence20(first)); }
std::shared_ptr<Value> blobValue(uint8_t first) { return ValueBlobId::make(blobIdOf(first)); }
std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }

// A structure with fields f0, f1, ... of the given types; ids are fresh.
std::shared_ptr<TypeStructure> structureOf(const std::string& name,
                                           const std::vector<std::shared_ptr<Type>>& fieldTypes) {
    // The names f0, f1, ... are a contract with structureValue, which sets fields by the same
    // pattern; change both together.
    const auto descriptor = TypeStructureDescriptor::make(name, "");
    for (size_t i = 0; i < fieldTypes.size(); ++i)
        descriptor->addField("f" + std::to_string(i), fieldTypes[i], "");
    // Because of the fresh id, two calls with equal arguments give two different types. A test
    // that needs a type and values of it must build the type once and share it, as the tests do
    // with their holder type.
    return TypeStructure::make(TypeName(kApp, name), UUId::create(), descriptor);
}

// Each level holds the level below in every one of `width` slots: a small
// graph of types whose tree has width^depth leaves.
std::shared_ptr<Type> diamond(std::shared_ptr<Type> leaf, int depth, const std::string& kind) {
    // Each round wraps the same pointer several times instead of copying what it points to, so the
    // memory used grows with depth while the number of paths to the leaf grows exponentially. With
    // "struct" and depth 2, Level0 holds the leaf three times and Level1 holds Level0 three times:
    // two structures, but nine paths to the leaf.
    for (int i = 0; i < depth; ++i) {
        // A kind that matches none of the three names falls through to the map branch, which has
        // two slots, key and value, so sixty levels of it give 2^60 paths instead of 3^60.
        if (kind == "struct")
            leaf = structureOf("Level" + std::to_string(i), {leaf, leaf, leaf});
        else if (kind == "tuple")
            leaf = TypeTuple::make({leaf, leaf, leaf});
        else if (kind == "variant")
            leaf = TypeVariant::make({leaf, TypeOptional::make(leaf), TypeVector::make(leaf)});
        else
            leaf = TypeMap::make(leaf, leaf);
    }
    return leaf;
}

// Gives a vector holding the elements in the given order. With no elements it is an empty vector
// of that element type.
std::shared_ptr<ValueVector> vectorOf(const std::shared_ptr<Type>& elementType,
                                      const std::vector<std::shared_ptr<Value>>& elements) {
    auto vector = ValueVector::make(TypeVector::make(elementType), false, StreamBinaryCodec::instance());
    for (const auto& element : elements)
        vector->append(element);
    return vector;
}

// Sets the leading fields by position and leaves later ones as ValueStructure::make created them;
// an empty list therefore gives a structure with its initial field values. There must not be more
// values than the type has fields, since the names come from the position alone.
std::shared_ptr<ValueStructure> structureValue(const std::shared_ptr<TypeStructure>& type,
                                               const std::vector<std::shared_ptr<Value>>& fields) {
    auto structure = ValueStructure::make(type);
    for (size_t i = 0; i < fields.size(); ++i)
        structure->set("f" + std::to_string(i), fields[i]);
    return structure;
}

} // namespace

// Asks the question of types alone, with no value present. A container answers yes when some part
// of it can hold an id, at whatever depth: map<string, variant<int64, blob_id>> is a yes for blobs
// because of one alternative inside the map's value type.
TEST(ContentIdCollectors, WhichTypesCanHoldAnId) {
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        bool blob, commit;
    };
    const auto user = conceptOf("User", 1);
    // The two flags are separate because a type may hold one kind of id, both or neither. The any
    // type counts for both, since its content is unknown until there is a value, and optional<any>
    // inherits that. For maps the key type counts as much as the value type, and tuple<> covers
    // the walk over no parts.
    const std::vector<Case> cases{
        {"blob_id", blobIdType(), true, false},
        {"commit_id", commitIdType(), false, true},
        {"any", TypeAny::instance(), true, true},
        {"optional<any>", TypeOptional::make(TypeAny::instance()), true, true},
        {"vector<blob_id>", TypeVector::make(blobIdType()), true, false},
        {"set<commit_id>", TypeSet::make(commitIdType()), false, true},
        {"xarray<blob_id>", TypeXArray::make(blobIdType()), true, false},
        {"map<string, variant<int64, blob_id>>", TypeMap::make(str(), TypeVariant::make({i64(), blobIdType()})), true,
         false},
        {"map<blob_id, string>", TypeMap::make(blobIdType(), str()), true, false},
        {"tuple<int64, commit_id>", TypeTuple::make({i64(), commitIdType()}), false, true},
        {"tuple<>", TypeTuple::make(std::vector<std::shared_ptr<Type>>{}), false, false},
        {"struct with an id field", structureOf("Holder", {str(), blobIdType()}), true, false},
        {"struct of scalars", structureOf("Plain", {str(), i64()}), false, false},
        {"blob", TypeBlob::instance(), false, false},
        {"string", str(), false, false},
        {"key<User>", TypeKey::make(user), false, false},
        {"concept", user, false, false},
        {"vec<float, 3>", TypeVec::make(TypeFloat::instance(), 3), false, false},
        {"mat<double, 4, 3>", TypeMat::make(TypeDouble::instance(), 4, 3), false, false},
        {"enumeration", enumerationOf("Color", {"red", "green"}), false, false},
        {"vector<vector<string>>", TypeVector::make(TypeVector::make(str())), false, false},
    };
    for (const auto& c : cases) {
        // The row name is printed on failure, because the two booleans alone would not tell which
        // type gave the wrong answer.
        EXPECT_EQ(BlobId::isUsedBy(c.type), c.blob) << c.name;
        EXPECT_EQ(CommitId::isUsedBy(c.type), c.commit) << c.name;
    }
}

// Shared parts are walked once per call: sixty levels of three-way sharing
// would otherwise take 3^60 steps.
TEST(ContentIdCollectors, SharedPartsAreWalkedOnce) {
    // The check on the walk is that this loop finishes at all. A plain type holds no id, so the
    // answer cannot come early: every distinct part has to be looked at before false is certain.
    // The four kinds are the four ways diamond can nest types.
    for (const std::string kind : {"struct", "tuple", "variant", "map"}) {
        const auto plain = diamond(i64(), 60, kind);
        EXPECT_FALSE(BlobId::isUsedBy(plain)) << kind;
        EXPECT_FALSE(CommitId::isUsedBy(plain)) << kind;
        // The one id sits after the shared part.
        const auto holder = TypeTuple::make({plain, commitIdType()});
        // For blob ids the answer is still no, so both the shared part and the commit id after it
        // have to be passed.
        EXPECT_FALSE(BlobId::isUsedBy(holder)) << kind;
        // A yes here shows that remembering the visited parts does not cut the walk short: the
        // tuple's second element is still reached after the first one has been dismissed.
        EXPECT_TRUE(CommitId::isUsedBy(holder)) << kind;
    }

    // A value walk tests the types it meets the same way.
    const auto plain = diamond(i64(), 60, "struct");
    // The blob id makes the tuple worth walking, while the deep type sits beside it in an
    // optional.
    const auto element = TypeTuple::make({blobIdType(), TypeOptional::make(plain)});
    // The optional is left empty, so no value sixty levels deep has to be built; just the type is
    // deep. The result must be the one id of the first element.
    const auto value = ValueTuple::make(element, {blobValue(1), ValueOptional::make(TypeOptional::make(plain))});
    EXPECT_EQ(BlobId::collectFromValue(value), std::set<BlobId>{blobIdOf(1)});
}

TEST(ContentIdCollectors, TheInvalidIdIsDroppedByCollectFromValueOnly) {
    // An invalid id is still a well-formed value of type blob_id, so it reaches the collector like
    // any other id and has to be dropped by its content.
    const auto invalid = ValueBlobId::make(BlobId::Invalid());
    EXPECT_TRUE(BlobId::collectFromValue(invalid).empty());
    // The invalid id comes first on purpose: dropping it must not end the walk before the valid id
    // behind it.
    const auto vector = vectorOf(blobIdType(), {invalid, blobValue(1)});
    EXPECT_EQ(BlobId::collectFromValue(vector), std::set<BlobId>{blobIdOf(1)});

    // collectInto keeps what the set held and adds the invalid id too.
    std::set<BlobId> ids{blobIdOf(9)};
    // The same vector as above now gives two new ids, the invalid one and 1. With the 9 that was
    // there before, the set ends up with three.
    BlobId::collectInto(ids, vector);
    EXPECT_EQ(ids, (std::set<BlobId>{blobIdOf(9), blobIdOf(1), BlobId::Invalid()}));
}

TEST(ContentIdCollectors, ValuesOfEveryKind) {
    struct Case {
        const char* name;
        std::shared_ptr<Value> value;
        std::set<BlobId> ids;
    };
    // The leading string field puts the ids at f1 and f2, so a collector has to pass a field
    // without an id first. The type is shared by the rows below, including the one that wraps a
    // structure in an any.
    const auto holder = structureOf("Holder", {str(), blobIdType(), blobIdType()});
    const auto anyHolder = TypeOptional::make(TypeAny::instance());

    const auto keyedByIds = ValueMap::make(TypeMap::make(blobIdType(), str()));
    keyedByIds->set(blobValue(1), text("one"));
    keyedByIds->set(blobValue(2), text("two"));
    const auto idsAsValues = ValueMap::make(TypeMap::make(str(), blobIdType()));
    idsAsValues->set(text("one"), blobValue(1));
    // Two entries with different keys carry the same id, so the expected set has one member, not
    // two.
    idsAsValues->set(text("also one"), blobValue(1));
    const auto keyAndValue = ValueMap::make(TypeMap::make(blobIdType(), blobIdType()));
    // The same id stands on both sides of one entry and must be reported once.
    keyAndValue->set(blobValue(3), blobValue(3));

    // Live elements only: a disabled position and a valueless one give nothing.
    const auto xarray = ValueXArray::make(TypeXArray::make(blobIdType()));
    xarray->append(blobValue(1));
    // append returns the id of the new position, which is the handle needed below to disable or
    // remove it.
    const UUId disabled = xarray->append(blobValue(2));
    const UUId emptied = xarray->append(blobValue(3));
    xarray->append(blobValue(4));
    // Four positions were appended, with ids 1 to 4. Disabling takes out 2 and removing takes out
    // 3, which leaves {1, 4} as the expected set.
    xarray->disablePosition(disabled);
    xarray->remove(emptied);

    const auto ids = ValueSet::make(TypeSet::make(blobIdType()));
    ids->add(blobValue(5));
    ids->add(blobValue(6));
    // One type serves two rows: holding blob id 8 it yields that id, holding the integer 8 it
    // yields nothing, so the answer follows the held value and not just the type.
    const auto variant = TypeVariant::make({i64(), blobIdType()});

    // Each row pairs a value with the exact set expected from it, so an extra id fails as surely
    // as a lost one. The empty any, the nil optional and the structure without id fields must give
    // an empty set, not an error. The last row holds a commit id, which the blob collector has to
    // ignore.
    const std::vector<Case> cases{
        {"blob_id", blobValue(1), {blobIdOf(1)}},
        {"struct: the id fields", structureValue(holder, {text("x"), blobValue(1), blobValue(2)}),
         {blobIdOf(1), blobIdOf(2)}},
        {"struct: one id in two fields", structureValue(holder, {text("x"), blobValue(1), blobValue(1)}),
         {blobIdOf(1)}},
        {"struct without id fields", structureValue(structureOf("Plain", {str(), i64()}), {}), {}},
        {"any holding a struct", ValueAny::make(structureValue(holder, {text("x"), blobValue(7)})), {blobIdOf(7)}},
        {"empty any", ValueAny::make(nullptr), {}},
        {"optional<any> holding an id", ValueOptional::make(anyHolder, ValueAny::make(blobValue(2))), {blobIdOf(2)}},
        {"nil optional<blob_id>", ValueOptional::make(TypeOptional::make(blobIdType())), {}},
        {"map keys", keyedByIds, {blobIdOf(1), blobIdOf(2)}},
        {"map values", idsAsValues, {blobIdOf(1)}},
        {"map key and value alike", keyAndValue, {blobIdOf(3)}},
        {"xarray", xarray, {blobIdOf(1), blobIdOf(4)}},
        {"set", ids, {blobIdOf(5), blobIdOf(6)}},
        {"variant", ValueVariant::make(variant, blobValue(8)), {blobIdOf(8)}},
        {"variant holding another kind", ValueVariant::make(variant, ValueInt64::make(8)), {}},
        {"tuple", ValueTuple::make({text("x"), blobValue(9), vectorOf(blobIdType(), {blobValue(1)})}),
         {blobIdOf(9), blobIdOf(1)}},
        {"commit_id", ValueCommitId::make(commitIdOf(1)), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlobId::collectFromValue(c.value), c.ids) << c.name;
}

TEST(ContentIdCollectors, EachFamilyCollectsItsOwnKind) {
    // One structure holds both kinds of id plus an any. Commit id 3 can be found only by opening
    // the any and then the vector inside it, because the field's declared type says nothing about
    // commits.
    const auto mixed = structureOf("Mixed", {blobIdType(), commitIdType(), TypeAny::instance()});
    const auto value =
        structureValue(mixed, {blobValue(1), ValueCommitId::make(commitIdOf(2)),
                               ValueAny::make(vectorOf(commitIdType(), {ValueCommitId::make(commitIdOf(3))}))});
    EXPECT_EQ(BlobId::collectFromValue(value), std::set<BlobId>{blobIdOf(1)});
    EXPECT_EQ(CommitId::collectFromValue(value), (std::set<CommitId>{commitIdOf(2), commitIdOf(3)}));
    // The commit side drops its invalid id too, as the blob side does in the test above.
    EXPECT_TRUE(CommitId::collectFromValue(ValueCommitId::make(CommitId::Invalid())).empty());
}

TEST(ContentIdCollectors, PathsYieldTheIdsOfTheirKeys) {
    // The key is a tuple holding one id of each kind, so the collector has to look inside a key as
    // it would inside any other value, and each family takes just its own part of it.
    const auto tupleKey = ValueTuple::make(TypeTuple::make({commitIdType(), blobIdType()}),
                                           {ValueCommitId::make(commitIdOf(4)), blobValue(5)});
    // The steps that carry a value are key(1), entry(tupleKey) and the final key with the invalid
    // id. The index, position, element, field and unwrap steps between them must be passed over
    // without stopping the walk. No document is involved, so the path need not lead anywhere.
    const auto path = Path::make()
                          ->field("documents")
                          ->key(blobValue(1))
                          ->index(3)
                          ->entry(tupleKey)
                          ->position(UUId::create())
                          ->element(0)
                          ->unwrap()
                          ->key(ValueBlobId::make(BlobId::Invalid()));
    // Blob id 1 comes from the plain key and 5 from inside the tuple; the invalid id at the end of
    // the path is dropped.
    EXPECT_EQ(BlobId::collectFromPath(path), (std::set<BlobId>{blobIdOf(1), blobIdOf(5)}));
    EXPECT_EQ(CommitId::collectFromPath(path), std::set<CommitId>{commitIdOf(4)});
    EXPECT_TRUE(BlobId::collectFromPath(Path::make()->field("a")->index(1)->element(2)->unwrap()).empty());
    // A path with no steps is a valid input and gives an empty set.
    EXPECT_TRUE(CommitId::collectFromPath(Path::make()).empty());
}

TEST(ContentIdCollectors, OpcodesYieldTheIdsOfTheirPathsAndValues) {
    // All opcodes share one key. Its three UUIDs are not content ids and must not show up in a
    // result.
    const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
    // Every path below is keyed by a blob id, so each opcode names one id
    // through its path and one (or none) through what it writes.
    const auto pathTo = [](uint8_t id) { return Path::make()->field("byId")->key(blobValue(id)); };
    const auto idSet = [](std::initializer_list<uint8_t> firsts) {
        auto set = ValueSet::make(TypeSet::make(blobIdType()));
        for (const uint8_t first : firsts)
            set->add(blobValue(first));
        return set;
    };
    // Both 40 and 41 must be reported, the first as a map key and the second as a map value. Two
    // rows use this map, so the combined set below also has to merge duplicates.
    const auto idMap = ValueMap::make(TypeMap::make(blobIdType(), blobIdType()));
    idMap->set(blobValue(40), blobValue(41));

    struct Case {
        const char* name;
        std::shared_ptr<ValueOpcode> opcode;
        std::set<BlobId> ids;
    };
    // Apart from 40 and 41, each number belongs to a single row, so a missing number points at one
    // opcode and at its path or its value. Document_Set has no path. XArray_Insert and
    // XArray_Remove are given positions but no value, so their path id is all they yield.
    const std::vector<Case> cases{
        {"Document_Set: the document only", ValueOpcodeDocumentSet::make(key, vectorOf(blobIdType(), {blobValue(1)})),
         {blobIdOf(1)}},
        // A document of type any: the value is entered without the type test.
        {"Document_Update", ValueOpcodeDocumentUpdate::make(key, pathTo(2), ValueAny::make(blobValue(3))),
         {blobIdOf(2), blobIdOf(3)}},
        {"Set_Union", ValueOpcodeSetUnion::make(key, pathTo(4), idSet({5, 6})),
         {blobIdOf(4), blobIdOf(5), blobIdOf(6)}},
        {"Set_Subtract", ValueOpcodeSetSubtract::make(key, pathTo(7), idSet({8})), {blobIdOf(7), blobIdOf(8)}},
        {"Map_Union", ValueOpcodeMapUnion::make(key, pathTo(9), idMap), {blobIdOf(9), blobIdOf(40), blobIdOf(41)}},
        {"Map_Subtract", ValueOpcodeMapSubtract::make(key, pathTo(10), idSet({11})), {blobIdOf(10), blobIdOf(11)}},
        {"Map_Update", ValueOpcodeMapUpdate::make(key, pathTo(12), idMap), {blobIdOf(12), blobIdOf(40), blobIdOf(41)}},
        {"XArray_Insert: the path only", ValueOpcodeXArrayInsert::make(key, pathTo(13), UUId(), UUId::create()),
         {blobIdOf(13)}},
        {"XArray_Update", ValueOpcodeXArrayUpdate::make(key, pathTo(14), UUId::create(), blobValue(15)),
         {blobIdOf(14), blobIdOf(15)}},
        {"XArray_Remove: the path only", ValueOpcodeXArrayRemove::make(key, pathTo(16), UUId::create()),
         {blobIdOf(16)}},
        {"the invalid id is left out",
         ValueOpcodeDocumentUpdate::make(key, pathTo(17), ValueBlobId::make(BlobId::Invalid())), {blobIdOf(17)}},
    };
    std::vector<std::shared_ptr<ValueOpcode>> all;
    std::set<BlobId> union_;
    for (const auto& c : cases) {
        EXPECT_EQ(BlobId::collectFromOpcodes({c.opcode}), c.ids) << c.name;
        // No opcode here mentions a commit id, so the other family must find nothing in the same
        // input.
        EXPECT_TRUE(CommitId::collectFromOpcodes({c.opcode}).empty()) << c.name;
        all.push_back(c.opcode);
        union_.insert(c.ids.begin(), c.ids.end());
    }
    // The eleven opcodes together name the ids 1 to 17 plus 40 and 41. Collecting them in one call
    // must give the union of the single results, with nothing lost between opcodes and nothing
    // counted twice.
    EXPECT_EQ(BlobId::collectFromOpcodes(all), union_);
    // Wrapping the same opcodes in a program must not change the answer.
    EXPECT_EQ(BlobId::collectFromValueProgram(ValueProgram::fromOpcodes(all)), union_);
    EXPECT_TRUE(BlobId::collectFromOpcodes({}).empty());

    // A commit id can be the whole document, which covers the commit side of the program
    // collector.
    const auto commits = ValueOpcodeDocumentSet::make(key, ValueCommitId::make(commitIdOf(3)));
    EXPECT_EQ(CommitId::collectFromValueProgram(ValueProgram::fromOpcodes({commits})),
              std::set<CommitId>{commitIdOf(3)});
}

} // namespace KORVID_UNITY_ID
