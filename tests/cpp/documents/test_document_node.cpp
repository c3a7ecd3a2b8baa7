/*
 * Checks what a DocumentNode derives from the kind, key, attachment, document and path it is made
 * from: its value, display texts, identifier and predicates. Documents are small values built in
 * place, and the path picks the part of the document that a node stands for. Tests that look at a
 * single node make it directly, while the last one builds a linked tree and then releases its
 * root. Predicates fall into two groups, those that read the node's kind and those that read the
 * type code of its value, and each group has its own table.
 */
#include "Korvid_DocumentNode.h"
#include "Korvid_DocumentNodeType.h"
#include "Korvid_HashMD5.h"
#include "Korvid_Path.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_PathErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_document_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The element type is fixed before anything is appended, so an empty list still gives a vector
// typed vector<int64>. Each call returns a new object, which lets the tests use pointer comparison
// to tell sharing from copying.
std::shared_ptr<ValueVector> int64Vector(const std::vector<int64_t>& numbers) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (const int64_t n : numbers)
        vector->append(ValueInt64::make(n));
    return vector;
}

// Recomputes the expected identifier without a node: the path is encoded to bytes, and their
// 16-byte MD5 digest is printed in UUID form. A change to the path encoding would move this text
// and the node's identifier together, so the literal in RootNodeAfterMake is what holds the actual
// bytes in place.
std::string digestText(const std::shared_ptr<Path>& path) {
    const Blob encoded = PathEncoder::encode(path, StreamBinaryCodec::instance());
    return StringHelper::formatAsUUId(HashMD5::hash(encoded.data(), encoded.size()));
}

} // namespace

TEST(DocumentNode, RootNodeAfterMake) {
    const DocumentTypes t;
    const auto document = int64Vector({4, 5});
    const auto path = Path::make();
    // The kind is passed by the caller, not worked out from the document. The node made here
    // stands alone, with neither parent nor children.
    const auto node = DocumentNode::make(DocumentNodeType::Vector, t.key, t.attachment, document, path);

    EXPECT_EQ(node->type(), DocumentNodeType::Vector);
    EXPECT_EQ(node->key(), t.key);
    EXPECT_EQ(node->attachment(), t.attachment);
    EXPECT_EQ(node->document(), document);
    // Pointer comparison: the node holds the very path it was given. Path builders append in
    // place, so a component added to this path later would also show through node->path().
    EXPECT_EQ(node->path(), path);
    // An empty path selects the whole document, so value() and document() are the same object.
    EXPECT_EQ(node->value(), document);
    // The binary encoding of the root path is eight zero bytes.
    EXPECT_EQ(node->uuid().encoded(), "7dea362b-3fac-8e00-956a-4952a3d4f474");

    // A root has no last component to name, hence the dash. The value text is a dash as well and
    // does not list the numbers 4 and 5.
    EXPECT_EQ(node->stringComponent(), "-");
    EXPECT_EQ(node->stringValue(), "-");
    EXPECT_EQ(node->stringPath(), ".");
    EXPECT_EQ(node->stringValueTooltip(), ".");
    EXPECT_EQ(node->stringType(), "vector<int64>");
    EXPECT_EQ(node->stringComponentTooltip(), "vector<int64>");

    // Being a container does not depend on having child nodes, whereas being expandable does: this
    // node has no children and is not expandable, while the built root in ParentIsNullOnceReleased
    // has two and is.
    EXPECT_TRUE(node->isContainer());
    EXPECT_TRUE(node->isReadonly());
    EXPECT_FALSE(node->isEditable());
    EXPECT_FALSE(node->isExpandable());
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_TRUE(node->children().empty());
}

TEST(DocumentNode, InnerNodeTakesTheValueAndTextsOfItsPath) {
    const DocumentTypes t;
    auto document = ValueTuple::make({ValueString::make("a"), int64Vector({7, 8, 9})});
    // Resolves in two steps: [1] selects the second tuple item, the vector 7, 8, 9, and [2] then
    // selects 9 inside it.
    const auto path = Path::make()->index(1)->index(2);
    const auto node = t.make(DocumentNodeType::Primitive, document, path);

    // Compares pointers, so the node must refer to the element inside the document; an equal copy
    // would fail.
    EXPECT_EQ(node->value(), ValueVector::cast(document->at(1))->at(2));
    EXPECT_EQ(node->stringPath(), "[1][2]");
    EXPECT_EQ(node->stringValueTooltip(), "[1][2]");
    // The type text follows the value reached by the path, int64, and not the tuple that is the
    // document.
    EXPECT_EQ(node->stringType(), "int64");
    EXPECT_EQ(node->stringComponentTooltip(), "int64");
    EXPECT_EQ(node->uuid().encoded(), digestText(path));
}

// Identifiers can be matched between two documents of different content because nothing but the
// path enters the digest. The test checks both directions: equal paths give equal identifiers, and
// different paths give different ones.
TEST(DocumentNode, UuidDependsOnThePathAlone) {
    const DocumentTypes t;
    const DocumentTypes other;
    const auto first = int64Vector({1, 2});
    const auto second = int64Vector({3, 4, 5});

    const auto here = t.make(DocumentNodeType::Primitive, first, Path::make()->index(1));
    // Key, attachment and document all come from elsewhere than for the first node. The value
    // differs too: [1] reaches 2 in the first vector and 4 in the second, yet the identifiers must
    // agree.
    const auto there = DocumentNode::make(DocumentNodeType::Primitive, other.attachment->createKey(idOf(2)),
                                          other.attachment, second, Path::make()->index(1));
    EXPECT_EQ(here->uuid(), there->uuid());

    // Distinct places of one document, Index and Element of one number included.
    auto sets = ValueSet::make(TypeSet::make(TypeVector::make(TypeInt64::instance())));
    // Both members are non-empty vectors, so the path [1][0] below finds an element whichever of
    // them the set places at position 1.
    sets->add(int64Vector({1}));
    sets->add(int64Vector({2, 3}));
    // A std::set drops equal identifiers, so five paths must leave five entries. If Index 1 and
    // Element 1 were digested alike, only four would remain.
    std::set<UUId> uuids;
    for (const auto& path : {Path::make(), Path::make()->index(0), Path::make()->index(1),
                             Path::make()->element(1), Path::make()->index(1)->index(0)})
        uuids.insert(t.make(DocumentNodeType::Primitive, sets, path)->uuid());
    EXPECT_EQ(uuids.size(), 5u);
}

TEST(DocumentNode, KindNamesAndKindPredicates) {
    struct Row {
        DocumentNodeType type;
        std::string name;
        bool primitive, enumeration, key, collection;
    };
    // The last four columns are primitive, enumeration, key and collection. Vec, Mat and Tuple are
    // not collections although they hold several parts, and Any is one while Variant is not. Six
    // rows have no true column at all.
    const std::vector<Row> rows = {
        {DocumentNodeType::Primitive, "Primitive", true, false, false, false},
        {DocumentNodeType::Vec, "Vec", false, false, false, false},
        {DocumentNodeType::Mat, "Mat", false, false, false, false},
        {DocumentNodeType::Tuple, "Tuple", false, false, false, false},
        {DocumentNodeType::Optional, "Optional", false, false, false, true},
        {DocumentNodeType::Vector, "Vector", false, false, false, true},
        {DocumentNodeType::Set, "Set", false, false, false, true},
        {DocumentNodeType::Map, "Map", false, false, false, true},
        {DocumentNodeType::MapEntry, "MapEntry", false, false, false, false},
        {DocumentNodeType::XArray, "XArray", false, false, false, true},
        {DocumentNodeType::Any, "Any", false, false, false, true},
        {DocumentNodeType::Variant, "Variant", false, false, false, false},
        {DocumentNodeType::Enumeration, "Enumeration", false, true, false, false},
        {DocumentNodeType::Structure, "Structure", false, false, false, false},
        {DocumentNodeType::Key, "Key", false, false, true, false},
    };
    const DocumentTypes t;
    // The kind predicates read the node's kind, never what it holds.
    const auto document = ValueInt64::make(3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringHelper::documentNodeTypeName(static_cast<int32_t>(row.type)), row.name);
        // The same int64 document serves all the kinds, even those it does not fit, so a predicate
        // that looked at the value instead of the kind would give the same answer in each row and
        // fail.
        const auto node = t.make(row.type, document);
        EXPECT_EQ(node->type(), row.type);
        EXPECT_EQ(node->isPrimitive(), row.primitive);
        EXPECT_EQ(node->isEnumeration(), row.enumeration);
        EXPECT_EQ(node->isKey(), row.key);
        EXPECT_EQ(node->isCollection(), row.collection);
        // The counterpart of the checks above: isInt64 looks at the value, so it holds even for a
        // node whose kind is Map or Key.
        EXPECT_TRUE(node->isInt64());
    }
    // A number that names no kind gives a placeholder text and does not throw.
    EXPECT_EQ(StringHelper::documentNodeTypeName(15), "???");
}

TEST(DocumentNode, TypeCodePredicatesReadTheValue) {
    using Predicate = bool (DocumentNode::*)() const;
    // Pointers to member functions keyed by name let one loop ask all the questions of each value,
    // and the name doubles as the failure message.
    const std::map<std::string, Predicate> predicates = {
        {"isBoolean", &DocumentNode::isBoolean},   {"isNumeric", &DocumentNode::isNumeric},
        {"isInteger", &DocumentNode::isInteger},   {"isReal", &DocumentNode::isReal},
        {"isUInt8", &DocumentNode::isUInt8},       {"isUInt16", &DocumentNode::isUInt16},
        {"isUInt32", &DocumentNode::isUInt32},     {"isUInt64", &DocumentNode::isUInt64},
        {"isInt8", &DocumentNode::isInt8},         {"isInt16", &DocumentNode::isInt16},
        {"isInt32", &DocumentNode::isInt32},       {"isInt64", &DocumentNode::isInt64},
        {"isFloat", &DocumentNode::isFloat},       {"isDouble", &DocumentNode::isDouble},
        {"isBlobId", &DocumentNode::isBlobId},     {"isCommitId", &DocumentNode::isCommitId},
        {"isUUId", &DocumentNode::isUUId},         {"isString", &DocumentNode::isString},
    };
    const std::set<std::string> integer = {"isNumeric", "isInteger"};
    const std::set<std::string> real = {"isNumeric", "isReal"};
    // The set is taken by value, so adding a name leaves the shared integer and real sets
    // untouched. For example, with(integer, "isUInt8") yields isNumeric, isInteger and isUInt8.
    auto with = [](std::set<std::string> names, const std::string& name) {
        names.insert(name);
        return names;
    };

    struct Row {
        std::string name;
        std::shared_ptr<Value> value;
        // Lists the predicates that must hold; those not listed must be false. The names have to
        // match the keys of the predicates map, because the loop looks up only those keys.
        std::set<std::string> answersTrue;
    };
    // Bool is boolean but not numeric. Void, blob and vector have empty sets: no type-code
    // predicate covers them, so all must answer false.
    const std::vector<Row> rows = {
        {"void", ValueVoid::make(), {}},
        {"bool", ValueBool::True(), {"isBoolean"}},
        {"uint8", ValueUInt8::make(1), with(integer, "isUInt8")},
        {"uint16", ValueUInt16::make(1), with(integer, "isUInt16")},
        {"uint32", ValueUInt32::make(1), with(integer, "isUInt32")},
        {"uint64", ValueUInt64::make(1), with(integer, "isUInt64")},
        {"int8", ValueInt8::make(1), with(integer, "isInt8")},
        {"int16", ValueInt16::make(1), with(integer, "isInt16")},
        {"int32", ValueInt32::make(1), with(integer, "isInt32")},
        {"int64", ValueInt64::make(1), with(integer, "isInt64")},
        {"float", ValueFloat::make(0.5f), with(real, "isFloat")},
        {"double", ValueDouble::make(0.5), with(real, "isDouble")},
        {"blob_id", ValueBlobId::make(BlobId(sequence20(1))), {"isBlobId"}},
        {"commit_id", ValueCommitId::make(CommitId(sequence20(2))), {"isCommitId"}},
        {"uuid", ValueUUId::make(idOf(3)), {"isUUId"}},
        {"string", ValueString::make("s"), {"isString"}},
        {"blob", ValueBlob::make(Blob{1}), {}},
        {"vector", int64Vector({1}), {}},
    };
    const DocumentTypes t;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The kind stays Primitive even for the void and vector rows, so differences between rows
        // can come only from the value.
        const auto node = t.make(DocumentNodeType::Primitive, row.value);
        // Checks the false answers as strictly as the true ones: an int8 that also claimed to be
        // an int16 would fail here.
        for (const auto& [name, predicate] : predicates)
            EXPECT_EQ((*node.*predicate)(), row.answersTrue.count(name) == 1) << name;
    }

    // A map entry stands for a (key, value) tuple: no type-code predicate holds,
    // whatever the key and the value are.
    auto map = ValueMap::make(TypeMap::make(TypeInt64::instance(), TypeString::instance()));
    map->set(ValueInt64::make(1), ValueString::make("one"));
    const auto entry = t.make(DocumentNodeType::MapEntry, map, Path::make()->entry(ValueInt64::make(1)));
    EXPECT_EQ(entry->value()->typeCode(), TypeCode::Tuple);
    EXPECT_FALSE(entry->isPrimitive());
    EXPECT_FALSE(entry->isCollection());
    for (const auto& [name, predicate] : predicates)
        EXPECT_FALSE((*entry.*predicate)()) << name;
}

TEST(DocumentNode, PathErrorsPassThroughMake) {
    const DocumentTypes t;
    // An int64 has no fields, so the path .x cannot be resolved while the node is being made. The
    // error must reach the caller in the path domain, not wrapped in another one.
    const Error e = caught([&] { t.make(DocumentNodeType::Primitive, ValueInt64::make(1), Path::make()->field("x")); });
    EXPECT_EQ(e.domain(), PathErrors::domain);
}

// A child must not own its parent: it can reach it while someone else keeps it alive, and gets
// null afterwards instead of a dangling pointer.
TEST(DocumentNode, ParentIsNullOnceReleased) {
    const DocumentTypes t;
    // Not const, because the test releases it below. This variable has to be the only lasting
    // owner, since a second one would keep the root alive past reset().
    auto root = t.build(int64Vector({10, 20}));
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_TRUE(root->isExpandable());

    // Copies the shared pointer out of the child list, so that the child survives when the root
    // and its list go away.
    const std::shared_ptr<DocumentNode> child = root->children()[1];
    // The pointer returned by parent() is a temporary that ends with this statement, so it does
    // not prolong the root's life.
    EXPECT_EQ(child->parent(), root);
    EXPECT_TRUE(child->isEditable());
    EXPECT_FALSE(child->isExpandable());

    // Fetched before the release, as root can no longer be asked afterwards.
    const auto document = root->document();
    root.reset();
    EXPECT_EQ(child->parent(), nullptr);
    // The child keeps what it refers to.
    EXPECT_EQ(child->document(), document);
    // The text still comes from index 1 of the vector 10, 20 with the root gone.
    EXPECT_EQ(child->stringValue(), "20");
}

} // namespace KORVID_UNITY_ID
