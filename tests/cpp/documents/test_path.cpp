/*
 * Checks how a Path is built, printed, compared, cut and queried, and which errors its operations
 * raise. A path is a list of shared components, each with a kind and a value. Builders change the
 * path in place and return it, whereas cuts such as parent() or toComponent() give a new path
 * holding the same component objects. Pointer comparison is therefore used on purpose to tell the
 * two apart, and isEqual() where content matters. The final test looks at error messages by
 * calling their raisers directly.
 */
#include "Korvid_Path.h"
#include "Korvid_PathErrors.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kPath = "Korvid.Path";

std::shared_ptr<Value> str(const std::string& text) { return ValueString::make(std::string(text)); }

// Returns the concrete vector type, so that a test can append to it after handing it to a path.
std::shared_ptr<ValueVector> int64s(const std::vector<int64_t>& xs) {
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int64_t x : xs)
        vector->append(ValueInt64::make(x));
    return vector;
}

// Reduces a path to its kinds, so a whole sequence can be compared in one go.
std::vector<PathComponentType> kinds(const std::shared_ptr<Path>& path) {
    std::vector<PathComponentType> out;
    for (const auto& c : path->components())
        out.push_back(c->type());
    return out;
}

} // namespace

// Because the builders return the same object, a chain extends its starting path. Code that needs
// the shorter path later has to copy it first.
TEST(Path, BuildersAppendAndReturnThePathItself) {
    auto path = Path::make();
    EXPECT_EQ(path->field("a"), path);
    EXPECT_EQ(path->unwrap(), path);
    EXPECT_EQ(path->index(3), path);
    EXPECT_EQ(path->key("k"), path);
    EXPECT_EQ(path->key(ValueInt64::make(4)), path);
    EXPECT_EQ(path->position(UUId()), path);
    EXPECT_EQ(path->entry(str("e")), path);
    EXPECT_EQ(path->element(2), path);
    using K = PathComponentType;
    // Eight calls give eight components. The text and the value form of key() both yield the Key
    // kind.
    EXPECT_EQ(kinds(path), (std::vector<K>{K::Field, K::Unwrap, K::Index, K::Key, K::Key, K::Position, K::Entry,
                                           K::Element}));
    EXPECT_EQ(path->components()[1]->value(), ValueVoid::make());
    // The index is stored as an unsigned 64-bit value even though it was given as a plain int
    // literal.
    EXPECT_EQ(ValueUInt64::cast(path->components()[2]->value())->value(), 3u);
}

TEST(Path, Representation) {
    const UUId position = UUId::parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    const struct {
        std::shared_ptr<Path> path;
        std::string text;
    } cases[] = {
        {Path::make(), "."},
        {Path::fromField("points")->index(2)->field("x"), ".points[2].x"},
        {Path::fromKey("a"), "['a']"},
        {Path::fromEntry(str("a"))->index(0), "['a'].entry[0]"},
        {Path::fromField("tags")->element(2), ".tags.element[2]"},
        {Path::fromUnwrap(), "!"},
        {Path::fromPosition(position), "[{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}]"},
        {Path::fromKey(ValueInt64::make(-7)), "[-7]"},
        {Path::fromIndex(18446744073709551615ull), "[18446744073709551615]"},
        {Path::fromElement(1), ".element[1]"},
    };
    // Entry prints its key in brackets followed by .entry, so a map entry reads differently from a
    // Key with the same value. The largest index, 2^64 - 1, must print in full and not as a
    // negative number.
    for (const auto& c : cases)
        EXPECT_EQ(c.path->representation(), c.text);
}

TEST(Path, SubpathRepresentation) {
    auto path = Path::fromField("a")->index(1)->unwrap();
    // The argument is a count of leading components. Zero gives empty text, unlike
    // representation(), which prints a root as a dot.
    EXPECT_EQ(path->subpathRepresentation(0), "");
    EXPECT_EQ(path->subpathRepresentation(2), ".a[1]");
    EXPECT_EQ(path->subpathRepresentation(3), ".a[1]!");
    // The path has three components, so 3 is the highest count allowed. Going beyond it raises the
    // standard exception, not a Korvid Error.
    EXPECT_THROW(path->subpathRepresentation(4), std::out_of_range);
    EXPECT_EQ(Path::make()->subpathRepresentation(0), "");
}

TEST(Path, UnknownComponentKindIsNamedUnknown) {
    auto component = PathComponent::make(static_cast<PathComponentType>(9), ValueVoid::make());
    EXPECT_EQ(component->representation(), "{type: ???, value: void}");
}

TEST(Path, ComponentRepresentation) {
    EXPECT_EQ(Path::fromField("name")->components()[0]->representation(), "{type: Field, value: 'name':string}");
    EXPECT_EQ(Path::fromIndex(3)->components()[0]->representation(), "{type: Index, value: 3:uint64}");
}

TEST(Path, Queries) {
    auto entryKey = Path::fromEntry(str("k"))->index(0);
    const struct {
        std::shared_ptr<Path> path;
        // An entry key path needs Index 0 directly after its last Entry: ['k'].entry[0] is the key
        // side of the (key, value) tuple, and [1] is the value side. Steps after that index do not
        // change the answer. In these rows a path stops being regular once it contains an Entry or
        // an Element.
        bool root, regular, entryKey, element;
    } cases[] = {
        {Path::make(), true, true, false, false},
        {Path::fromField("f")->index(0), false, true, false, false},
        {entryKey, false, false, true, false},
        {Path::fromEntry(str("k"))->index(0)->field("f"), false, false, true, false},
        {Path::fromEntry(str("k")), false, false, false, false},
        {Path::fromEntry(str("k"))->index(1), false, false, false, false},
        // Only the last Entry counts.
        {Path::fromEntry(str("k"))->index(0)->entry(str("j")), false, false, false, false},
        {Path::fromField("s")->element(0)->field("f"), false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path->representation());
        EXPECT_EQ(c.path->isRoot(), c.root);
        EXPECT_EQ(c.path->isRegular(), c.regular);
        EXPECT_EQ(c.path->isEntryKeyPath(), c.entryKey);
        EXPECT_EQ(c.path->isElementPath(), c.element);
    }
}

TEST(Path, EqualityComparesKindsThenValues) {
    auto ab = Path::fromField("a")->index(1);
    EXPECT_TRUE(ab->isEqual(Path::fromField("a")->index(1)));
    EXPECT_TRUE(Path::make()->isEqual(Path::make()));
    EXPECT_FALSE(ab->isEqual(Path::fromIndex(1)->field("a")));
    // Same number, different kind: a position in a sequence and an element of a set must not be
    // confused.
    EXPECT_FALSE(Path::fromIndex(1)->isEqual(Path::fromElement(1)));
    EXPECT_FALSE(ab->isEqual(Path::fromField("a")));
    // A key of another type code is never equal.
    EXPECT_FALSE(Path::fromKey(ValueInt64::make(1))->isEqual(Path::fromKey(ValueUInt64::make(1))));
}

// Only the length of the shorter path is compared, so the order of the two does not matter and a
// root matches anything. Here .a[1] matches both .a and .a[1]!, but not .b[1], which differs at
// the first component.
TEST(Path, HasPrefixEitherWay) {
    auto ab = Path::fromField("a")->index(1);
    EXPECT_TRUE(ab->hasPrefix(Path::make()));
    EXPECT_TRUE(Path::make()->hasPrefix(ab));
    EXPECT_TRUE(ab->hasPrefix(Path::fromField("a")));
    EXPECT_TRUE(ab->hasPrefix(Path::fromField("a")->index(1)->unwrap()));
    EXPECT_FALSE(ab->hasPrefix(Path::fromField("b")->index(1)));
    EXPECT_FALSE(ab->hasPrefix(Path::fromField("a")->element(1)));
}

TEST(Path, CutsShareComponents) {
    auto path = Path::fromField("a")->index(1)->unwrap();
    // A reference to the path's own list, valid because nothing below modifies or releases path.
    const auto& mine = path->components();

    auto copy = path->copy();
    EXPECT_NE(copy, path);
    EXPECT_EQ(copy->components(), mine);

    // The component lists are compared by pointer, so this shows that the cut reuses the
    // components instead of cloning them.
    EXPECT_EQ(path->parent()->components(), (Path::Components{mine[0], mine[1]}));
    EXPECT_EQ(path->lastComponent()->components(), (Path::Components{mine[2]}));
    // On a root this returns another root, whereas parent() and lastComponentValue() raise an
    // error.
    EXPECT_TRUE(Path::make()->lastComponent()->isRoot());
    // fromComponent(i) drops the first i components, and toComponent(n) keeps the first n. The
    // count may equal the size, 3, but the start index has to name an existing component, so it
    // ends at 2.
    EXPECT_EQ(path->fromComponent(1)->components(), (Path::Components{mine[1], mine[2]}));
    EXPECT_EQ(path->fromComponent(2)->components(), (Path::Components{mine[2]}));
    EXPECT_TRUE(path->toComponent(0)->isRoot());
    EXPECT_EQ(path->toComponent(3)->components(), mine);
    // Even a cut that keeps everything is a separate path, so appending to it leaves the original
    // alone.
    EXPECT_NE(path->toComponent(3), path);
    EXPECT_EQ(path->lastComponentValue(), mine[2]->value());
}

TEST(Path, Ancestors) {
    auto path = Path::fromField("a")->index(1)->unwrap();
    // Runs from the full path down to the root, giving one path more than there are components:
    // three components, four paths. The first is a copy, not the path itself.
    const auto chain = path->ancestors();
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_NE(chain[0], path);
    EXPECT_TRUE(chain[0]->isEqual(path));
    EXPECT_EQ(chain[1]->representation(), ".a[1]");
    EXPECT_EQ(chain[2]->representation(), ".a");
    EXPECT_TRUE(chain[3]->isRoot());

    const auto rootChain = Path::make()->ancestors();
    ASSERT_EQ(rootChain.size(), 1u);
    EXPECT_TRUE(rootChain[0]->isRoot());
}

TEST(Path, Errors) {
    auto path = Path::fromField("a")->index(1);
    // The limits differ by one for the same two-component path: fromComponent already rejects 2,
    // while toComponent rejects only 3. A root has no valid start index, not even 0.
    const struct {
        std::function<void()> call;
        int64_t code;
        std::string message;
    } cases[] = {
        {[] { Path::make()->parent(); }, 0, "unexpected root Path [parent]."},
        {[] { Path::make()->lastComponentValue(); }, 0, "unexpected root Path [lastComponentValue]."},
        {[&] { path->fromComponent(2); }, 20, "invalid index 2 [fromComponent]."},
        {[] { Path::make()->fromComponent(0); }, 20, "invalid index 0 [fromComponent]."},
        {[&] { path->toComponent(3); }, 20, "invalid index 3 [toComponent]."},
    };
    // The calls run here and not when the table is built, so each error is caught together with
    // the row that expects it.
    for (const auto& c : cases)
        expectError(caught(c.call), kPath, "PathErrors", c.code, c.message);
}

TEST(Path, AppendingItselfDoublesOnce) {
    auto path = Path::fromField("a")->index(1);
    // Takes a copy of the list, not a reference, because the next line makes the path's own list
    // longer.
    const auto before = path->components();
    // Source and target are the same list, so the append must stop at the original two components;
    // following the growing list would never end.
    path->path(path);
    EXPECT_EQ(path->components(), (Path::Components{before[0], before[1], before[0], before[1]}));
    EXPECT_EQ(path->representation(), ".a[1].a[1]");
}

TEST(Path, ComponentsKeepTheirOwnCopyOfContainers) {
    auto key = int64s({1, 2});
    auto path = Path::fromKey(key)->entry(key);
    // Changes the caller's vector after it was used as a key. The path must still print 1, 2, or a
    // later edit elsewhere could silently change what it points to.
    key->append(ValueInt64::make(3));
    EXPECT_EQ(path->representation(), "[[1, 2]][[1, 2]].entry");
    // The component's own object, not a new copy on every call.
    EXPECT_EQ(path->lastComponentValue(), path->lastComponentValue());
    // The cast to the base type gives both sides the same pointer type. They must differ, as the
    // component holds its own copy.
    EXPECT_NE(path->lastComponentValue(), std::shared_ptr<Value>(key));
}

TEST(Path, InvalidUtf8LeavesThePathUnchanged) {
    auto path = Path::fromField("a");
    // The byte 0xFF never occurs in valid UTF-8, so one character is enough to be rejected.
    const std::string bad = "\xff";
    // The error names Korvid.ValueString, so it comes from creating the text value. The expected
    // message is taken from ValueString::make itself, which keeps its wording out of this test.
    expectError(caught([&] { path->field(bad); }), "Korvid.ValueString", "TypeErrors", 130,
                caught([&] { ValueString::make(std::string(bad)); }).message());
    EXPECT_THROW(path->key(bad), Error);
    EXPECT_THROW(Path::fromField(bad), Error);
    // Both failed calls left nothing behind: the text value must be created before the component
    // list is touched.
    EXPECT_EQ(path->representation(), ".a");
}

// The raisers return an Error instead of throwing it, so the table can hold the errors directly.
// unexpectedAtSubpath takes the actual kind first and the expected one second: Field, Index prints
// as "expected Index, got Field". In outOfRange the name and the number are joined, Vec and 3
// becoming Vec3, and an empty subpath leaves two spaces in a row.
TEST(PathErrors, MessagesOfTheRaisersNotReachedByPathOperations) {
    auto path = Path::fromEntry(str("k"));
    const struct {
        Error error;
        int64_t code;
        std::string message;
    } cases[] = {
        {PathErrors::unexpectedAtSubpath(kPath, "op", PathComponentType::Field, PathComponentType::Index, ".a"), 2,
         "expected Index, got Field at subpath .a [op]."},
        {PathErrors::unexpectedComponentType("Korvid.PathReader", "read", 255), 2,
         "unexpected path component type 255 [read]."},
        {PathErrors::outOfRange(kPath, "op", "Vec", 3, ""), 10, "Vec3 is out of range at subpath  [op]."},
        {PathErrors::notRegular(kPath, "op", *path), 20, "the path ['k'].entry is not regular [op]."},
        {PathErrors::isRegular(kPath, "op", *Path::make()), 21, "the path . is regular [op]."},
        {PathErrors::notEntryKeyPath(kPath, "op", ".a"), 20,
         "the subpath .a is not an path for a key of an entry [op]."},
        {PathErrors::notElementPath(kPath, "op", ".a"), 20,
         "the subpath .a is not a path for an element of a set [op]."},
        {PathErrors::unsupportedType(kPath, "op", TypeInt64::instance()), 1, "unsupported type int64 [op]."},
    };
    // The component differs between rows and is read from the error itself, so the table fixes the
    // code and the message.
    for (const auto& c : cases)
        expectError(c.error, c.error.component(), "PathErrors", c.code, c.message);
}

} // namespace KORVID_UNITY_ID
