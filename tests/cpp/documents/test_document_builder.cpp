// Tests of DocumentBuilder: node kinds, flags, labels, paths, children order and read-only propagation.
#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_Definitions.h"
#include "Korvid_DocumentBuilder.h"
#include "Korvid_DocumentNode.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_Path.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestDocuments.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"
#include "test_document_support.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using Texts = std::vector<std::string>;

std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }

// An empty list is useful too: the tests call this with no elements just to take the vector type
// from the result.
std::shared_ptr<ValueVector> vectorOf(const std::shared_ptr<Type>& elementType,
                                      const std::vector<std::shared_ptr<Value>>& elements) {
    auto vector = ValueVector::make(TypeVector::make(elementType), false, nullptr);
    for (const auto& element : elements)
        vector->append(element);
    return vector;
}

// The order of the elements given here is not the order of the nodes later; a set's children come
// out ascending.
std::shared_ptr<ValueSet> setOf(const std::shared_ptr<Type>& elementType,
                                const std::vector<std::shared_ptr<Value>>& elements) {
    auto set = ValueSet::make(TypeSet::make(elementType));
    for (const auto& element : elements)
        set->add(element);
    return set;
}

std::shared_ptr<ValueSet> int64Set(const std::vector<int64_t>& numbers) {
    std::vector<std::shared_ptr<Value>> elements;
    for (const int64_t n : numbers)
        elements.push_back(ValueInt64::make(n));
    return setOf(i64(), elements);
}

// Entries are set in the given order, but the nodes built from the map follow its keys, so callers
// may list entries in any order.
std::shared_ptr<ValueMap> mapOf(const std::shared_ptr<Type>& keyType, const std::shared_ptr<Type>& valueType,
                                const std::vector<std::pair<std::shared_ptr<Value>, std::shared_ptr<Value>>>& entries) {
    auto map = ValueMap::make(TypeMap::make(keyType, valueType));
    for (const auto& [key, value] : entries)
        map->set(key, value);
    return map;
}

// Declared types of the value tests: Color {Red, Green, Blue}; Point {x:
// int64, y: int64} (compact); Named {name: string, weight: float}; Empty {};
// the concepts User and Admin (a User) and the club Staff holding User.
struct Declared : DocumentTypes {
    // These members are initialised in the order they are declared, after the DocumentTypes base
    // that supplies definitions. Keep user above admin and staff, since both need it.
    std::shared_ptr<TypeEnumeration> color = createEnumeration(*definitions, kApp, "Color", {"Red", "Green", "Blue"});
    std::shared_ptr<TypeStructure> point = createStructure(*definitions, kApp, "Point", {{"x", i64()}, {"y", i64()}});
    std::shared_ptr<TypeStructure> named =
        createStructure(*definitions, kApp, "Named", {{"name", str()}, {"weight", TypeFloat::instance()}});
    // The registry refuses a structure without fields; such a type can still be made.
    std::shared_ptr<TypeStructure> empty =
        TypeStructure::make(TypeName(kApp, "Empty"), idOf(200), structureDescriptor("Empty", {}));
    std::shared_ptr<TypeConcept> user = definitions->createConcept(kApp, "User", "");
    std::shared_ptr<TypeConcept> admin = definitions->createConcept(kApp, "Admin", user, "");
    // Calls a member function while the object is still being built. This works because makeStaff
    // touches nothing but definitions and user, which are both set by now.
    std::shared_ptr<TypeClub> staff = makeStaff();

    std::shared_ptr<TypeClub> makeStaff() {
        auto club = definitions->createClub(kApp, "Staff", "");
        definitions->createMembership(club, user);
        // Looks the club up again by its id after adding the member, so that staff is the
        // registry's current club and not the handle taken before the membership existed.
        return definitions->checkClub(club->runtimeId());
    }

    // Returns a new structure on each call, so two calls give equal values that are different
    // objects.
    std::shared_ptr<ValueStructure> pointOf(int64_t x, int64_t y) const {
        auto value = ValueStructure::make(point);
        value->set("x", ValueInt64::make(x));
        value->set("y", ValueInt64::make(y));
        return value;
    }
};

// An xarray of int64 holding 1, 2, 3, whose middle position is disabled.
struct Positions {
    // Must stay the first member: the three positions below are filled by appending to it, and
    // their declaration order fixes the order of the elements.
    std::shared_ptr<ValueXArray> xarray = ValueXArray::make(TypeXArray::make(i64()));
    UUId first = xarray->append(ValueInt64::make(1));
    UUId second = xarray->append(ValueInt64::make(2));
    UUId third = xarray->append(ValueInt64::make(3));

    // Runs after all three appends, so the disabled position lies between two live ones. The array
    // shows two elements, 1 and 3, while second keeps the id of the hidden one.
    Positions() { xarray->disablePosition(second); }
};

} // namespace

// Builds a tree from one value of each kind and checks its root node: the kind, the container
// flag, the text shown for the value and the number of children.
TEST(DocumentBuilder, NodeKindsFlagsAndValueTexts) {
    const Declared t;
    const Positions p;
    const auto variantType = TypeVariant::make({str(), i64()});
    const auto optionalType = TypeOptional::make(TypeInt32::instance());
    auto single = ValueXArray::make(TypeXArray::make(str()));
    single->append(text("only"));
    // The key's type is over User while its concept is Admin, a child of User. The node's text is
    // expected to be just the instance id, so neither concept appears in it.
    const auto admin = ValueKey::make(TypeKey::make(t.user), t.admin, idOf(9));
    // Only name is set and weight keeps its initial value, yet the node still has two children:
    // the number follows the type's fields, not the fields that were assigned.
    auto named = ValueStructure::make(t.named);
    named->set("name", text("n"));

    struct Row {
        std::string name;
        std::shared_ptr<Value> value;
        DocumentNodeType type;
        bool container;
        std::string stringValue;
        size_t children;
    };
    const auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 2));
    // Sets the second component alone, so the expected text shows one initial and one assigned
    // component. It is taken from the value's own representation instead of being spelled out.
    vec->set(1, ValueFloat::make(2.5f));
    const auto mat = ValueMat::make(TypeMat::make(TypeInt16::instance(), 2, 2));
    const auto tuple = ValueTuple::make({ValueInt8::make(1), text("a")});
    // Counting texts use the singular for zero and one and the plural from two on: "0 entry", "1
    // entry", "2 entries". An xarray counts live positions, so three appended elements with one
    // disabled read "2 elements". A set shows "-" instead of a count. A structure of numbers shows
    // its representation, but one holding a string shows "-". Nodes for an optional or any without
    // a value are still containers, with no children.
    const std::vector<Row> rows = {
        {"string", text("two words"), DocumentNodeType::Primitive, false, "two words", 0},
        {"int64", ValueInt64::make(-5), DocumentNodeType::Primitive, false, "-5", 0},
        {"bool", ValueBool::True(), DocumentNodeType::Primitive, false, ValueBool::True()->representation(), 0},
        {"uuid", ValueUUId::make(idOf(7)), DocumentNodeType::Primitive, false, idOf(7).encoded(), 0},
        {"vec", vec, DocumentNodeType::Vec, true, vec->representation(), 2},
        {"mat", mat, DocumentNodeType::Mat, true, mat->representation(), 4},
        {"tuple", tuple, DocumentNodeType::Tuple, true, tuple->representation(), 2},
        {"empty optional", ValueOptional::make(optionalType), DocumentNodeType::Optional, true, "has no value.", 0},
        {"optional", ValueOptional::make(optionalType, ValueInt32::make(5)), DocumentNodeType::Optional, true,
         "has a value.", 1},
        {"empty vector", vectorOf(i64(), {}), DocumentNodeType::Vector, true, "0 element", 0},
        {"vector of one", vectorOf(i64(), {ValueInt64::make(1)}), DocumentNodeType::Vector, true, "1 element", 1},
        {"vector of three", vectorOf(str(), {text("a"), text("b"), text("c")}), DocumentNodeType::Vector, true,
         "3 elements", 3},
        {"set", int64Set({3, -1}), DocumentNodeType::Set, true, "-", 2},
        {"empty map", mapOf(str(), i64(), {}), DocumentNodeType::Map, true, "0 entry", 0},
        {"map of one", mapOf(str(), i64(), {{text("a"), ValueInt64::make(1)}}), DocumentNodeType::Map, true,
         "1 entry", 1},
        {"map of two", mapOf(str(), i64(), {{text("a"), ValueInt64::make(1)}, {text("b"), ValueInt64::make(2)}}),
         DocumentNodeType::Map, true, "2 entries", 2},
        {"xarray with a disabled position", p.xarray, DocumentNodeType::XArray, true, "2 elements", 2},
        {"xarray of one", single, DocumentNodeType::XArray, true, "1 element", 1},
        {"empty any", ValueAny::make(nullptr), DocumentNodeType::Any, true, "has no value.", 0},
        {"any", ValueAny::make(t.pointOf(1, 2)), DocumentNodeType::Any, true, "value is App::Point.", 1},
        {"variant", ValueVariant::make(variantType, ValueInt64::make(4)), DocumentNodeType::Variant, true,
         "value is int64.", 1},
        {"enum", ValueEnumeration::make(t.color, uint8_t{1}), DocumentNodeType::Enumeration, false, "Green", 0},
        {"compact structure", t.pointOf(1, 2), DocumentNodeType::Structure, true, t.pointOf(1, 2)->representation(),
         2},
        {"structure with a string", named, DocumentNodeType::Structure, true, "-", 2},
        {"structure without fields", ValueStructure::make(t.empty), DocumentNodeType::Structure, true,
         ValueStructure::make(t.empty)->representation(), 0},
        {"key", admin, DocumentNodeType::Key, false, idOf(9).encoded(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto node = t.build(row.value);
        EXPECT_EQ(node->type(), row.type);
        // Compares pointers, not contents: the node must hold the very value it was built from.
        EXPECT_EQ(node->value(), row.value);
        EXPECT_EQ(node->isContainer(), row.container);
        EXPECT_EQ(node->stringValue(), row.stringValue);
        EXPECT_EQ(node->children().size(), row.children);
        // The caller names the node; the rest is as made.
        EXPECT_EQ(node->stringComponent(), "-");
        EXPECT_EQ(node->stringComponentTooltip(), row.value->type()->representation());
        // The trees are built without asking for read-only, so a root is writable unless its kind
        // forbids it, and among these rows the key is the one that does.
        EXPECT_EQ(node->isReadonly(), row.type == DocumentNodeType::Key);
    }
}

TEST(DocumentBuilder, KeyNodesAreReadOnlyAndShowTheirDetailType) {
    const Declared t;
    // The key field is typed over the club Staff, and an int64 field stands beside it to show that
    // the read-only state of a key does not spread to its siblings.
    const auto owner =
        createStructure(*t.definitions, kApp, "Owner", {{"who", TypeKey::make(t.staff)}, {"age", i64()}});
    auto document = ValueStructure::make(owner);
    // Admin is not itself a member of Staff; it qualifies through its parent User. The key thus
    // has a declared type and a concept that differ, and the tooltip has to show both.
    document->set("who", ValueKey::make(TypeKey::make(t.staff), t.admin, idOf(4)));

    const auto root = t.build(document);
    // An ASSERT, not an EXPECT, because the lines below index the children and must not run if
    // there are fewer.
    ASSERT_EQ(root->children().size(), 2u);
    const auto& who = root->children()[0];
    EXPECT_EQ(who->type(), DocumentNodeType::Key);
    EXPECT_EQ(who->stringValue(), idOf(4).encoded());
    // The club in angle brackets comes from the key's type and the concept in parentheses from the
    // key itself, which tells a reader what kind of instance the id stands for.
    EXPECT_EQ(who->stringValueTooltip(), "key<App::Staff>(App::Admin)");
    // The root was built writable, so this flag comes from the node being a key and not from its
    // parent.
    EXPECT_TRUE(who->isReadonly());
    EXPECT_FALSE(who->isEditable());
    // Its writable sibling shows the root's flag.
    EXPECT_TRUE(root->children()[1]->isEditable());
}

TEST(DocumentBuilder, ChildLabelsTooltipsAndPaths) {
    const Declared t;
    const Positions p;
    const auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
    const auto mat = ValueMat::make(TypeMat::make(TypeInt16::instance(), 2, 3));
    const auto variantType = TypeVariant::make({str(), i64()});
    // Position ids are not fixed in the test, so the expected labels and paths have to be put
    // together from the ids this array got.
    const std::string first = p.first.encoded();
    const std::string third = p.third.encoded();

    struct Row {
        std::string name;
        std::shared_ptr<Value> value;
        Texts labels, componentTooltips, valueTooltips, paths;
    };
    // Each row lists four texts per child, in child order: label, label tooltip, value tooltip and
    // path. A matrix label is [column, row] while its path is a flat index; with three rows per
    // column, [1, 2] has the path 1 * 3 + 2 = [5]. Set elements have no name of their own, so
    // their label is "-" and just the path tells them apart. The map is given with 'b' first but
    // its children start with 'a'.
    const std::vector<Row> rows = {
        {"vec", vec, {"[0]", "[1]", "[2]"}, {"uint64", "uint64", "uint64"}, {"float", "float", "float"},
         {"[0]", "[1]", "[2]"}},
        {"mat, column then row",
         mat,
         {"[0, 0]", "[0, 1]", "[0, 2]", "[1, 0]", "[1, 1]", "[1, 2]"},
         Texts(6, "[uint64, uint64]"),
         Texts(6, "int16"),
         {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]"}},
        {"tuple", ValueTuple::make({ValueInt8::make(1), text("a")}), {"[0]", "[1]"}, {"int8", "string"},
         {"[0]", "[1]"}, {"[0]", "[1]"}},
        {"optional", ValueOptional::make(TypeOptional::make(TypeInt32::instance()), ValueInt32::make(5)),
         {"unwrap()"}, {"int32"}, {"!"}, {"!"}},
        {"vector", vectorOf(str(), {text("a"), text("b")}), {"[0]", "[1]"}, {"uint64", "uint64"},
         {"string", "string"}, {"[0]", "[1]"}},
        {"set", int64Set({3, -1}), {"-", "-"}, {"int64", "int64"}, {"int64", "int64"},
         {".element[0]", ".element[1]"}},
        {"map", mapOf(str(), TypeFloat::instance(), {{text("b"), ValueFloat::make(1)}, {text("a"), ValueFloat::make(2)}}),
         {"['a']", "['b']"}, {"string", "string"}, {"float", "float"}, {"['a'].entry", "['b'].entry"}},
        {"xarray, live positions only", p.xarray, {"[" + first + "]", "[" + third + "]"}, {"uuid", "uuid"},
         {"[{" + first + "}]", "[{" + third + "}]"}, {"[{" + first + "}]", "[{" + third + "}]"}},
        {"any", ValueAny::make(ValueInt64::make(3)), {"unwrap()"}, {"int64"}, {"!"}, {"!"}},
        {"variant", ValueVariant::make(variantType, ValueInt64::make(3)), {"unwrap()"}, {"int64"}, {"!"}, {"!"}},
        {"structure, declaration order", t.pointOf(1, 2), {"x", "y"}, {"int64", "int64"}, {".x", ".y"},
         {".x", ".y"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto node = t.build(row.value);
        // Comparing whole lists checks the number and order of the children along with their
        // texts.
        EXPECT_EQ(childTexts(node, [](const DocumentNode& c) { return c.stringComponent(); }), row.labels);
        EXPECT_EQ(childTexts(node, [](const DocumentNode& c) { return c.stringComponentTooltip(); }),
                  row.componentTooltips);
        EXPECT_EQ(childTexts(node, [](const DocumentNode& c) { return c.stringValueTooltip(); }), row.valueTooltips);
        EXPECT_EQ(childTexts(node, [](const DocumentNode& c) { return c.stringPath(); }), row.paths);
        // Each child must point back to this very node, not to an equal one.
        for (const auto& child : node->children())
            EXPECT_EQ(child->parent(), node);
    }
}

TEST(DocumentBuilder, ChildrenFollowTheContainersOrder) {
    const Declared t;
    const Positions p;
    const auto matType = TypeMat::make(TypeInt16::instance(), 2, 3);
    auto mat = ValueMat::make(matType);
    // Changes column 1, row 2, the last cell in column order. The other cells keep the initial
    // values, which the expected texts show as 1 on the diagonal and 0 elsewhere: 1, 0, 0 for the
    // first column and 0, 1, -7 for the second.
    mat->set(1, 2, ValueInt16::make(-7));

    struct Row {
        std::string name;
        std::shared_ptr<Value> value;
        Texts values;
    };
    // The set and the map are given out of order, so insertion order would fail. The map's texts
    // have quotes because the child is an entry, which shows the representation of its value,
    // where a plain string node shows the bare text. The xarray skips its disabled 2.
    const std::vector<Row> rows = {
        {"mat, column by column", mat, {"1", "0", "0", "0", "1", "-7"}},
        {"set, ascending", int64Set({3, -1, 2}), {"-1", "2", "3"}},
        {"map, by key", mapOf(i64(), str(), {{ValueInt64::make(2), text("two")}, {ValueInt64::make(1), text("one")}}),
         {"'one'", "'two'"}},
        {"xarray, by position", p.xarray, {"1", "3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(childTexts(t.build(row.value), [](const DocumentNode& c) { return c.stringValue(); }), row.values);
    }
}

TEST(DocumentBuilder, MapEntryNodes) {
    const Declared t;
    // The empty vector is made just to get the type vector<int64> for the map's values; the single
    // entry then holds a vector with one element, so the entry has a level below it.
    const auto map = mapOf(str(), vectorOf(i64(), {})->type(), {{text("a"), vectorOf(i64(), {ValueInt64::make(7)})}});
    const auto root = t.build(map);
    // Stops the test when there is no entry, since the next line takes a reference to the first
    // child.
    ASSERT_EQ(root->children().size(), 1u);
    const auto& entry = root->children()[0];

    EXPECT_EQ(entry->type(), DocumentNodeType::MapEntry);
    EXPECT_EQ(entry->parent(), root);
    EXPECT_TRUE(entry->isContainer());
    EXPECT_FALSE(entry->isReadonly());
    EXPECT_EQ(entry->stringComponent(), "['a']");
    // The entry's text describes the value alone; the key is already in its label.
    EXPECT_EQ(entry->stringValue(), map->at(text("a"))->representation());
    EXPECT_EQ(entry->stringType(), "tuple<string, vector<int64>>");
    // The entry stands for the (key, value) pair, a new tuple.
    const auto pair = ValueTuple::cast(entry->value());
    // The key is compared by content, but the next check compares the value by pointer: the new
    // tuple must refer to the value in the map and not to a copy of it.
    EXPECT_TRUE(pair->at(0)->equal(text("a")));
    EXPECT_EQ(pair->at(1), map->at(text("a")));

    struct Row {
        std::string label, path, tooltip, value;
        size_t children;
    };
    // Both halves of the entry are addressed by position below ".entry": 0 is the key and 1 the
    // value. The label tooltip and the value tooltip are the same here, so one column serves both.
    const std::vector<Row> rows = {
        {"key", "['a'].entry[0]", "string", "a", 0},
        {"value", "['a'].entry[1]", "vector<int64>", "1 element", 1},
    };
    // Guards the loop, which indexes children by the number of rows.
    ASSERT_EQ(entry->children().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].label);
        const auto& child = entry->children()[i];
        EXPECT_EQ(child->stringComponent(), rows[i].label);
        EXPECT_EQ(child->stringPath(), rows[i].path);
        EXPECT_EQ(child->stringComponentTooltip(), rows[i].tooltip);
        EXPECT_EQ(child->stringValueTooltip(), rows[i].tooltip);
        EXPECT_EQ(child->stringValue(), rows[i].value);
        EXPECT_EQ(child->children().size(), rows[i].children);
        EXPECT_EQ(child->parent(), entry);
        // The two children pass for different reasons: the key is a plain string and has to be
        // editable, while the value is a vector and passes as a container.
        EXPECT_TRUE(child->isEditable() || child->isContainer());
    }
}

// Builds nested sets and maps and compares the paths of all writable nodes with the expected list,
// so both a node wrongly locked and one wrongly left open change the result.
TEST(DocumentBuilder, ReadOnlyPropagation) {
    const Declared t;
    // The element type is taken from an empty set of int64. The tree has the outer set, two inner
    // sets and three numbers, and of these six nodes the root alone stays writable.
    const auto setOfSets = setOf(int64Set({})->type(), {int64Set({1, 2}), int64Set({3})});
    // The same kind of set stands once as a key and once, in the next map, as a value, to show
    // that its place in the entry decides whether it can be changed.
    const auto setKeyed = mapOf(int64Set({})->type(), i64(), {{int64Set({5}), ValueInt64::make(6)}});
    const auto setValued = mapOf(i64(), int64Set({})->type(), {{ValueInt64::make(6), int64Set({5})}});
    // Nests set, vector and map around the single entry 1 to 2. The empty vector and the empty
    // maps are made to obtain the types.
    const auto deepSet = setOf(vectorOf(mapOf(i64(), i64(), {})->type(), {})->type(),
                               {vectorOf(mapOf(i64(), i64(), {})->type(),
                                         {mapOf(i64(), i64(), {{ValueInt64::make(1), ValueInt64::make(2)}})})});
    // The tuple holding 0 and an empty set supplies the element type alone; the real element is
    // the tuple of 1 and {2}.
    const auto tupleSet =
        setOf(ValueTuple::make({ValueInt64::make(0), int64Set({})})->type(),
              {ValueTuple::make({ValueInt64::make(1), int64Set({2})})});

    struct Row {
        std::string name;
        std::shared_ptr<Value> value;
        bool rootReadonly;
        // The paths of the writable nodes, parents first.
        Texts writable;
    };
    // A set element is locked with everything below it when it is a set, or a tuple holding one,
    // but a vector in between leaves it open. A map key that is a set is locked: for the key {5}
    // the entry and its value [1] stay writable, while entry[0] is absent from the list. As a map
    // value, the same set is writable down to its element. A read-only root locks the entire tree,
    // hence the empty lists.
    const std::vector<Row> rows = {
        {"set of int64", int64Set({1, 2}), false, {".", ".element[0]", ".element[1]"}},
        {"set of sets", setOfSets, false, {"."}},
        {"set of tuples holding sets", tupleSet, false, {"."}},
        // Sets or maps seen through a vector do not count.
        {"set of vectors of maps",
         deepSet,
         false,
         {".", ".element[0]", ".element[0][0]", ".element[0][0][1].entry", ".element[0][0][1].entry[0]",
          ".element[0][0][1].entry[1]"}},
        {"map keyed by sets", setKeyed, false, {".", "[{5}].entry", "[{5}].entry[1]"}},
        {"map of sets",
         setValued,
         false,
         {".", "[6].entry", "[6].entry[0]", "[6].entry[1]", "[6].entry[1].element[0]"}},
        {"read-only root", t.pointOf(1, 2), true, {}},
        {"read-only map", setValued, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Texts writable;
        // Walks the whole tree, not just the root's children, because a lock has to reach every
        // level below the node where it starts.
        for (const auto& node : nodesOf(t.build(row.value, row.rootReadonly)))
            if (!node->isReadonly())
                writable.push_back(node->stringPath());
        EXPECT_EQ(writable, row.writable);
    }
}

namespace {

// A value of a kind no builder knows (a concept's type code), to reach the
// builder's guard.
class AlienValue : public Value {
public:
    // The builder is expected to choose by type code, and a concept is a type of keys, not of
    // values, so this code leads to its guard.
    TypeCode typeCode() const override { return TypeCode::Concept; }
    std::shared_ptr<Type> type() const override { return _type; }
    // Accepts whatever type it is asked about, so that no type check fails before the builder's
    // own guard is reached.
    void checkType(const std::string&, const std::string&, const Type&) const override {}
    std::string representation() const override { return "alien"; }
    std::string description() const override { return "alien"; }
    std::string descriptionIn(const NameSpace&) const override { return "alien"; }
    uint64_t hash() const override { return 0; }
    bool equal(const std::shared_ptr<Value>& other) const override { return other.get() == this; }
    int compare(const std::shared_ptr<Value>&) const override { return 1; }

private:
    // This type's name is what the panic message quotes as App::Thing.
    std::shared_ptr<Type> _type = Testing::standIn(TypeCode::Concept, kApp, "Thing");
};

} // namespace

TEST(DocumentBuilder, UnknownTypeCodePanics) {
    const DocumentTypes t;
    // The tree is never returned: the builder must throw, and the thrown error is handed back for
    // inspection.
    const Error e = caught([&] { t.build(std::make_shared<AlienValue>()); });
    // Checks the whole text, so the message must name both the type that was not handled and the
    // function that gave up.
    expectError(e, "Korvid.DocumentBuilder", PanicErrors::domain, 0,
                "Panic: unhandled type App::Thing [buildNode].");
}

namespace {

// A store over MemoryDocuments that logs which attachments `has` and `get`
// are asked about, can claim a document whose `get` then yields nothing,
// and can fail one `get`.
class RecordingDocuments : public AttachmentGetting {
public:
    explicit RecordingDocuments(std::shared_ptr<MemoryDocuments> inner) : _inner(std::move(inner)) {}

    std::shared_ptr<Definitions> definitions() const override { return _inner->definitions(); }
    // Passed on without logging, since the tests make claims about has and get alone.
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override {
        return _inner->keys(attachment);
    }
    // Logs first, then says yes for a vanishing attachment whatever the key is, without asking the
    // inner store. A document that disappears between has and get looks just like this to the
    // builder.
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override {
        hasAsked.push_back(attachment->identifier());
        return vanishing.count(attachment->runtimeId()) == 1 || _inner->has(attachment, key);
    }
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) const override {
        getAsked.push_back(attachment->identifier());
        // The log entry is made before this check, so a request that fails is recorded too. With
        // failing left null, no request throws here.
        if (failing && failing->runtimeId() == attachment->runtimeId())
            throw GeneralErrors::error("Test.RecordingDocuments", "unreachable");
        // Answers with an empty optional of the attachment's document type, which is a normal
        // reply and not an error, even though has has just said yes.
        if (vanishing.count(attachment->runtimeId()) == 1)
            return ValueOptional::make(attachment->optionalDocumentType());
        return _inner->get(attachment, key);
    }

    std::set<UUId> vanishing;
    std::shared_ptr<Attachment> failing;
    // Mutable because has and get are const in the interface but must still write to their logs.
    mutable Texts hasAsked;
    mutable Texts getAsked;

private:
    std::shared_ptr<MemoryDocuments> _inner;
};

// Animal with the children Dog and Cat, the club Team holding Animal, and
// attachments keyed on each of them and on any_concept. One Dog instance has
// a document in every attachment but "none"; "gone" claims one it cannot give.
struct Kennel {
    // Members are initialised from top to bottom, and attach uses definitions, so this one has to
    // come first and each concept has to come before the attachments keyed on it.
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeConcept> animal = definitions->createConcept(kApp, "Animal", "");
    std::shared_ptr<TypeConcept> dog = definitions->createConcept(kApp, "Dog", animal, "");
    std::shared_ptr<TypeConcept> cat = definitions->createConcept(kApp, "Cat", animal, "");
    std::shared_ptr<TypeClub> team = definitions->createClub(kApp, "Team", "");
    // The names are created out of alphabetical order here and in the Dog list, so a builder that
    // kept creation order would fail the checks on the order of the roots. Tests also refer to
    // these attachments by index.
    std::vector<std::shared_ptr<Attachment>> animalAttachments = {attach("zeta", animal), attach("alpha", animal)};
    std::vector<std::shared_ptr<Attachment>> dogAttachments = {attach("b", dog), attach("a", dog), attach("ab", dog),
                                                               attach("none", dog), attach("gone", dog)};
    std::shared_ptr<Attachment> catAttachment = attach("c", cat);
    // Left empty here because the club is complete only once the constructor has given it a
    // member.
    std::shared_ptr<Attachment> teamAttachment;
    std::shared_ptr<Attachment> anyAttachment = attach("x", TypeAnyConcept::instance());
    std::shared_ptr<MemoryDocuments> memory = MemoryDocuments::make(definitions);
    // Wraps the same store that memory points to. Documents written through memory are visible
    // here, and reads made through memory stay out of the logs.
    std::shared_ptr<RecordingDocuments> documents = std::make_shared<RecordingDocuments>(memory);
    // A key made from a Dog attachment, so its concept is Dog; the instance id 5 is used again for
    // other concepts further down.
    std::shared_ptr<ValueKey> rex = dogAttachments[0]->createKey(idOf(5));

    Kennel() {
        // The order matters: add the member, fetch the club again so that team is the registry's
        // current one, then key an attachment on it. The documents are stored after that, since
        // the Team attachment is among their targets.
        definitions->createMembership(team, animal);
        team = definitions->checkClub(team->runtimeId());
        teamAttachment = attach("t", team);
        for (const auto& attachment : {animalAttachments[0], animalAttachments[1], dogAttachments[0],
                                       dogAttachments[1], dogAttachments[2], teamAttachment, anyAttachment})
            put(attachment, rex);
        // Same instance id as rex but another concept. If the builder looked at the id alone, this
        // Cat document would turn up among the roots of the Dog.
        put(catAttachment, catAttachment->createKey(idOf(5)));
        // Index 4 is "gone". It is marked as vanishing and gets no document, whereas "none" gets
        // neither, so the two differ in what has answers.
        documents->vanishing.insert(dogAttachments[4]->runtimeId());
    }

    std::shared_ptr<Attachment> attach(const std::string& name, const std::shared_ptr<Type>& keyType) {
        return definitions->createAttachment(kApp, name, keyType, str(), "");
    }

    // The document names its attachment.
    void put(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
        // The key is first converted to the attachment's own key type, so one Dog key can store
        // documents under Animal, Team and any_concept. The text, such as "doc alpha", lets a test
        // tell which attachment a root came from.
        memory->set(attachment, key->toKey(attachment->typeKey()), text("doc " + attachment->typeName().name()));
    }

    // Identifiers in runtime-id order, the order the registry lists them.
    static Texts byRuntimeId(std::vector<std::shared_ptr<Attachment>> attachments) {
        // Sorts a copy, because the list is taken by value; the fixture's own lists keep their
        // order and the indexes used by the tests stay valid.
        std::sort(attachments.begin(), attachments.end(),
                  [](const auto& a, const auto& b) { return a->runtimeId() < b->runtimeId(); });
        Texts identifiers;
        for (const auto& attachment : attachments)
            identifiers.push_back(attachment->identifier());
        return identifiers;
    }
};

Texts labelsOf(const DocumentBuilder::Nodes& roots) {
    Texts labels;
    for (const auto& root : roots)
        labels.push_back(root->stringComponent());
    return labels;
}

} // namespace

TEST(DocumentBuilder, RootsRunFromTheRootConceptDownInIdentifierOrder) {
    Kennel k;
    const auto roots = DocumentBuilder::createDocuments(k.rex, k.documents);

    // Animal comes before Dog, and each group is sorted by identifier, so "ab" stands between "a"
    // and "b". The Team and any_concept documents of the same instance are left out, and so is the
    // Cat one. "none" is missing because has denies it, and "gone" because its get returned
    // nothing.
    EXPECT_EQ(labelsOf(roots),
              (Texts{"App::Animal.alpha", "App::Animal.zeta", "App::Dog.a", "App::Dog.ab", "App::Dog.b"}));
    // `has` only for the attachments of each key's own type, in registry order.
    Texts asked = Kennel::byRuntimeId(k.animalAttachments);
    const Texts dogAsked = Kennel::byRuntimeId(k.dogAttachments);
    // Seven questions are expected, two for Animal and then five for Dog. Each group is sorted on
    // its own, so the parent's attachments stay in front whatever their ids are.
    asked.insert(asked.end(), dogAsked.begin(), dogAsked.end());
    EXPECT_EQ(k.documents->hasAsked, asked);
    // Six requests follow: "none" was ruled out by has and must not be fetched, while "gone" is
    // fetched in vain. They come in identifier order although has was asked in registry order, so
    // the sorting takes place before the documents are read.
    EXPECT_EQ(k.documents->getAsked, (Texts{"App::Animal.alpha", "App::Animal.zeta", "App::Dog.a", "App::Dog.ab",
                                           "App::Dog.b", "App::Dog.gone"}));

    for (const auto& root : roots) {
        SCOPED_TRACE(root->stringComponent());
        const bool ofAnimal = root->attachment()->keyType() == k.animal;
        // Each root's key is seen through the concept its attachment is keyed on.
        EXPECT_EQ(root->key()->type()->runtimeId(), root->attachment()->typeKey()->runtimeId());
        EXPECT_EQ(root->key()->instanceId(), idOf(5));
        // Seeing the key through Animal must not lose what the instance really is: its concept
        // stays Dog.
        EXPECT_EQ(root->key()->typeConcept(), k.dog);
        // The Dog roots must carry a key equal to the one passed in. The Animal roots are left out
        // of this check because their key has another type.
        if (!ofAnimal) {
            EXPECT_TRUE(root->key()->equal(k.rex));
        }
        // Reads the expected document straight from memory, so that this check does not add to the
        // recorded requests, and compares pointers: the root must hold the stored object.
        EXPECT_EQ(root->document(), k.memory->get(root->attachment(), root->key())->unwrap());
        EXPECT_EQ(root->stringValue(), "doc " + root->attachment()->typeName().name());
        EXPECT_EQ(root->stringPath(), ".");
        EXPECT_FALSE(root->isReadonly());
        EXPECT_TRUE(root->isEditable());
        EXPECT_EQ(root->parent(), nullptr);
    }
}

TEST(DocumentBuilder, RootsOfOtherKeyKinds) {
    Kennel k;
    struct Row {
        std::string name;
        std::shared_ptr<ValueKey> key;
        Texts labels;
    };
    // A club key or an any_concept key leads just to the attachments keyed on exactly that type.
    // The Cat key also shows the two Animal documents, which were stored through rex: both have
    // instance id 5 below the same parent. Instance 6 has no documents, and although has still
    // says yes for "gone", the empty answer of get leaves no root.
    const std::vector<Row> rows = {
        {"root concept", k.animalAttachments[0]->createKey(idOf(5)), {"App::Animal.alpha", "App::Animal.zeta"}},
        {"club", k.rex->toClubKey(k.team), {"App::Team.t"}},
        {"any_concept", k.rex->toAnyConceptKey(), {"any_concept.x"}},
        {"sibling concept", k.catAttachment->createKey(idOf(5)),
         {"App::Animal.alpha", "App::Animal.zeta", "App::Cat.c"}},
        {"instance without documents", k.dogAttachments[0]->createKey(idOf(6)), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(labelsOf(DocumentBuilder::createDocuments(row.key, k.documents)), row.labels);
    }
}

TEST(DocumentBuilder, StoreErrorsPassThrough) {
    Kennel k;
    // Index 1 is App::Dog.a, which is fetched after the two Animal documents. The failure thus
    // comes when part of the work has already succeeded.
    k.documents->failing = k.dogAttachments[1];
    // The call must throw instead of returning the roots found so far.
    const Error e = caught([&] { DocumentBuilder::createDocuments(k.rex, k.documents); });
    // Component, domain and message are all those of the store, so the builder must let the error
    // through without wrapping or rewording it.
    EXPECT_EQ(e.component(), "Test.RecordingDocuments");
    EXPECT_EQ(e.domain(), GeneralErrors::domain);
    EXPECT_EQ(e.message(), "unreachable");
}

} // namespace KORVID_UNITY_ID
