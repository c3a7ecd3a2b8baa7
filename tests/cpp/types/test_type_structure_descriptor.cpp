// Tests of TypeStructureDescriptor: fields, their indices and names, the checks of each form and defaults.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVoid.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kBadDocumentation;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// Component that the refusals in these tests must report; expectError gets it ahead of the domain,
// code and message.
const std::string kDescriptor = "Korvid.TypeStructureDescriptor";

// Builds the complete refusal text, with the trailing tag of the refusing method, so a test
// compares whole messages. For an empty name the two quotes simply stand next to each other.
std::string badName(const std::string& name) {
    return "the identifier '" + name + "' is invalid for a field definition [addField].";
}

// A value of a kind that has no class here yet (any, variant): only its code
// and type are looked at before the refusal.
class StandInValue : public Value {
public:
    // The type must not be null, because typeCode() reads through it. Code and type come from the
    // same object, so the two cannot disagree.
    explicit StandInValue(std::shared_ptr<Type> type) : _type(std::move(type)) {}
    TypeCode typeCode() const override { return _type->typeCode(); }
    std::shared_ptr<Type> type() const override { return _type; }
    // From here on the answers are fixed and merely make the class concrete. checkType() accepts
    // everything and equal() denies even the object itself, so an instance is of no use once a
    // value is compared with a default.
    void checkType(const std::string&, const std::string&, const Type&) const override {}
    std::string representation() const override { return "?"; }
    std::string description() const override { return "?"; }
    std::string descriptionIn(const NameSpace&) const override { return "?"; }
    uint64_t hash() const override { return 0; }
    bool equal(const std::shared_ptr<Value>&) const override { return false; }
    int compare(const std::shared_ptr<Value>&) const override { return 0; }

private:
    std::shared_ptr<Type> _type;
};

// Keeps the order of fields(), so comparing the result with {"a", "b"} checks positions as well as
// names.
std::vector<std::string> namesOf(const TypeStructureDescriptor& descriptor) {
    std::vector<std::string> names;
    for (const auto& f : descriptor.fields())
        names.push_back(f->name());
    return names;
}

// A descriptor holding the int64 fields a and b.
std::shared_ptr<TypeStructureDescriptor> withAB() {
    // Both fields go through the form that takes a type and no default. They get the indices 0 and
    // 1 and leave nextIndex() at 2, which is the state the refusal tests expect to find unchanged.
    auto descriptor = TypeStructureDescriptor::make("S", "");
    descriptor->addField("a", TypeInt64::instance(), "");
    descriptor->addField("b", TypeInt64::instance(), "");
    return descriptor;
}

// Each call creates a new UUId, so a test that needs a value and a field of the same type calls
// this once and shares the result. The order x, then d is also the order in the expected texts, as
// in {x=5, d=0.0}.
std::shared_ptr<TypeStructure> pointType() {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    descriptor->addField("x", TypeInt64::instance(), "");
    descriptor->addField("d", TypeDouble::instance(), "");
    return TypeStructure::make(TypeName(kApp, "Point"), UUId::create(), descriptor);
}

} // namespace

TEST(TypeStructureDescriptor, Make) {
    auto descriptor = TypeStructureDescriptor::make("Point", "A point.");
    EXPECT_EQ(descriptor->name(), "Point");
    EXPECT_EQ(descriptor->documentation(), "A point.");
    // With no fields yet, the first index to be handed out is 0.
    EXPECT_EQ(descriptor->nextIndex(), 0u);
    EXPECT_TRUE(descriptor->fields().empty());
    // The registry checks the name, not the descriptor.
    EXPECT_EQ(TypeStructureDescriptor::make("1 not a name", "")->name(), "1 not a name");
    // Two texts are refused with the same code and message: one with three double quotes in a row
    // in its middle, and one made of the byte 0xff, which never occurs in UTF-8.
    for (const std::string& documentation : {std::string("a\"\"\"b"), std::string("\xff")})
        expectError(caught([&] { TypeStructureDescriptor::make("Point", documentation); }), kDescriptor,
                    "TypeErrors", 131, kBadDocumentation);
}

// The third field is added to a descriptor that already holds a and b, so its index must continue
// from theirs and not start again.
TEST(TypeStructureDescriptor, FieldsTakeIndicesInOrder) {
    auto descriptor = withAB();
    descriptor->addField("c", TypeString::instance(), "The third.");
    ASSERT_EQ(descriptor->fields().size(), 3u);
    // The size was asserted before this loop, since a shorter list would be read past its end
    // here.
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(descriptor->fields()[i]->index(), i);
    // Indices 0, 1 and 2 are taken, so the next one equals the number of fields.
    EXPECT_EQ(descriptor->nextIndex(), 3u);
    EXPECT_EQ(descriptor->fields()[2]->documentation(), "The third.");
}

TEST(TypeStructureDescriptor, FieldNames) {
    // TypeScript words are fine for fields; C++, Python, member names and the
    // definitions language are not.
    for (const char* name : {"string", "number", "Type", "a_1", "x"}) {
        // A new descriptor for each name keeps the outcome dependent on the name alone and not on
        // fields added in earlier rounds.
        auto descriptor = TypeStructureDescriptor::make("S", "");
        EXPECT_NO_THROW(descriptor->addField(name, TypeInt64::instance(), "")) << name;
    }
    // The list starts with malformed names: empty, a leading digit, a leading underscore. The
    // others are well formed and are refused because the word itself is reserved.
    for (const char* name :
         {"", "1a", "_a", "class", "int", "None", "lambda", "type", "set", "copy", "hash", "at", "description",
          "representation", "type_structure", "struct", "enum", "true"}) {
        auto descriptor = TypeStructureDescriptor::make("S", "");
        // Type and documentation are acceptable here, so code 81 can come from the name alone.
        expectError(caught([&] { descriptor->addField(name, TypeInt64::instance(), ""); }), kDescriptor,
                    "TypeErrors", 81, badName(name));
    }
}

// Covers the form with four arguments: name, type, default value, documentation. When an argument
// list breaks two rules, the reported code tells which check ran first.
TEST(TypeStructureDescriptor, BaseFormChecksInOrder) {
    struct Case {
        const char* what;
        std::string name;
        std::string documentation;
        int64_t code;
        std::string message;
    };
    // "class" with three quotes as documentation breaks two rules and gives 81, not 131, so the
    // name is checked first. "a" with a lone 0xc3, a UTF-8 lead byte without its continuation,
    // also breaks two and gives 131, not 40, so the duplicate check comes after the documentation.
    const std::vector<Case> cases{
        {"name before documentation", "class", "\"\"\"", 81, badName("class")},
        {"name before the duplicate", "1a", "", 81, badName("1a")},
        {"documentation before the duplicate", "a", "\xc3", 131, kBadDocumentation},
        {"duplicate", "b", "", 40, "the field b is already defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto descriptor = withAB();
        // The null pointer fills the place of the default value, and that extra argument is what
        // selects this form.
        expectError(caught([&] { descriptor->addField(c.name, TypeInt64::instance(), nullptr, c.documentation); }),
                    kDescriptor, "TypeErrors", c.code, c.message);
        // A refused call must leave no trace: still a and b, and the next index still 2. The
        // checks therefore have to finish before a field is stored or an index is used up.
        EXPECT_EQ(namesOf(*descriptor), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(descriptor->nextIndex(), 2u);
    }
}

// Void and a concept are refused with codes 43 and 1 by the form that takes just a type, yet they
// pass here. A caller of this form gets no check of the type or of the default against it.
TEST(TypeStructureDescriptor, BaseFormTakesAnyTypeAndAnyDefault) {
    auto animal = Testing::standIn(TypeCode::Concept, kApp, "Animal");
    auto descriptor = TypeStructureDescriptor::make("S", "");
    descriptor->addField("v", TypeVoid::instance(), nullptr, "");
    descriptor->addField("c", animal, nullptr, "");
    // Neither compared with the type nor with the type's default.
    descriptor->addField("n", TypeInt64::instance(), ValueString::make("x"), "");
    // An explicit 0 is kept and printed as z:int64=0, although it equals the type's own default.
    // The form that takes a value without a type would drop it.
    descriptor->addField("z", TypeInt64::instance(), ValueInt64::make(0), "");
    // A field with a null default prints as name:type, and one with a default adds = and the
    // value. The name of the structure follows the closing brace.
    EXPECT_EQ(descriptor->description(), "{v:void, c:App::Animal, n:int64='x', z:int64=0}:S");
}

// This form takes a type but no default. It looks at the type before the name, and at the name
// before duplicates.
TEST(TypeStructureDescriptor, TypedFormChecksTheTypeFirst) {
    auto animal = Testing::standIn(TypeCode::Concept, kApp, "Animal");
    auto tag = Testing::standIn(TypeCode::Club, kApp, "Tag");
    struct Case {
        const char* what;
        std::shared_ptr<Type> type;
        std::string name;
        int64_t code;
        std::string message;
    };
    // Void with the name "class" gives 43, not 81, and the concept with "1a" gives 1, not 81, so
    // the type wins both times. A string type passes that step, and then "hash" fails with 81 and
    // "a" with 40. For concept, club and any_concept the message names the key type that is
    // expected in place of the bare type.
    const std::vector<Case> cases{
        {"void", TypeVoid::instance(), "f", 43, "the type void for field f is not supported."},
        {"void before the name", TypeVoid::instance(), "class", 43,
         "the type void for field class is not supported."},
        {"void before the duplicate", TypeVoid::instance(), "a", 43, "the type void for field a is not supported."},
        {"concept before the name", animal, "1a", 1, "expected key<App::Animal>, got App::Animal [addField]."},
        {"club", tag, "f", 1, "expected key<App::Tag>, got App::Tag [addField]."},
        {"any_concept", TypeAnyConcept::instance(), "f", 1,
         "expected key<any_concept>, got any_concept [addField]."},
        {"then the name", TypeString::instance(), "hash", 81, badName("hash")},
        {"then the duplicate", TypeString::instance(), "a", 40, "the field a is already defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto descriptor = withAB();
        expectError(caught([&] { descriptor->addField(c.name, c.type, ""); }), kDescriptor, "TypeErrors", c.code,
                    c.message);
        // The rule of the base form holds here too: a refusal adds no field and uses no index.
        EXPECT_EQ(namesOf(*descriptor), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(descriptor->nextIndex(), 2u);
    }

    auto descriptor = TypeStructureDescriptor::make("S", "");
    // The same concept that was refused bare is accepted inside a key. This form has no place for
    // a default, so the stored one is null.
    descriptor->addField("k", TypeKey::make(animal), "A key is fine.");
    EXPECT_EQ(descriptor->fields()[0]->defaultValue(), nullptr);
    EXPECT_EQ(descriptor->fields()[0]->documentation(), "A key is fine.");
}

// Here the field's type is taken from the value. The checks run in the order kind of value (42),
// finite number (45), name (81), duplicate (40).
TEST(TypeStructureDescriptor, ValueFormChecksInOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    const float finf = std::numeric_limits<float>::infinity();
    auto variant = TypeVariant::make({TypeInt64::instance(), TypeString::instance()});
    // Takes the type's text first and the field name second, the order in which the message shows
    // them.
    const auto noDefault = [](const std::string& type, const std::string& field) {
        return "the type " + type + " for field " + field + " does not support default value initialization.";
    };
    const auto notExpressible = [](const std::string& value, const std::string& field) {
        return "the default value " + value + " for field " + field + " is not expressible.";
    };
    struct Case {
        const char* what;
        std::shared_ptr<Value> value;
        std::string name;
        int64_t code;
        std::string message;
    };
    // Pairs of broken rules fix the order: an empty blob named "class" gives 42, and a NaN named
    // "1a" gives 45. The name "copy" is tried with 0 and with 5, because a value equal to the
    // type's default must not slip past the name check. The last case is valid in everything but
    // its name b, which is taken, so it reaches 40.
    const std::vector<Case> cases{
        {"void", ValueVoid::make(), "f", 42, noDefault("void", "f")},
        {"blob_id", ValueBlobId::Invalid(), "f", 42, noDefault("blob_id", "f")},
        {"commit_id", ValueCommitId::make(), "f", 42, noDefault("commit_id", "f")},
        {"blob", ValueBlob::make(Blob{1, 2}), "f", 42, noDefault("blob", "f")},
        {"any", std::make_shared<StandInValue>(TypeAny::instance()), "f", 42, noDefault("any", "f")},
        {"variant", std::make_shared<StandInValue>(variant), "f", 42, noDefault("int64|string", "f")},
        {"key", ValueKey::makeDefault(TypeAnyConcept::keyType()), "f", 42, noDefault("key<any_concept>", "f")},
        {"the kind before the name", ValueBlob::Empty(), "class", 42, noDefault("blob", "class")},
        {"the kind before the duplicate", ValueBlob::Empty(), "a", 42, noDefault("blob", "a")},
        {"NaN double", ValueDouble::NaN(), "f", 45, notExpressible("nan", "f")},
        {"infinite double", ValueDouble::make(inf), "f", 45, notExpressible("inf", "f")},
        {"negative infinite double", ValueDouble::make(-inf), "f", 45, notExpressible("-inf", "f")},
        {"NaN float", ValueFloat::NaN(), "f", 45, notExpressible("nan", "f")},
        {"infinite float", ValueFloat::make(finf), "f", 45, notExpressible("inf", "f")},
        {"the number before the name", ValueDouble::NaN(), "1a", 45, notExpressible("nan", "1a")},
        {"then the name of a default", ValueInt64::make(0), "copy", 81, badName("copy")},
        {"then the name of a non-default", ValueInt64::make(5), "copy", 81, badName("copy")},
        {"then the duplicate", ValueInt64::make(5), "b", 40, "the field b is already defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto descriptor = withAB();
        // The second argument is a shared pointer to a Value, which selects the form that derives
        // the type from it.
        expectError(caught([&] { descriptor->addField(c.name, c.value, ""); }), kDescriptor, "TypeErrors", c.code,
                    c.message);
        EXPECT_EQ(namesOf(*descriptor), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(descriptor->nextIndex(), 2u);
    }
}

// A given value is stored as the field's default just when it differs from the default of its
// type; otherwise the field keeps the type alone.
TEST(TypeStructureDescriptor, ValueFormKeepsOnlyDefaultsThatDiffer) {
    auto colorDescriptor = TypeEnumerationDescriptor::make("Color", "");
    // Red is added first, which makes it the default of the enumeration. A field given Red thus
    // has no stored default, while Green is kept.
    colorDescriptor->addCase("Red", "");
    colorDescriptor->addCase("Green", "");
    auto color = TypeEnumeration::make(TypeName(kApp, "Color"), UUId::create(), colorDescriptor);
    auto point = pointType();
    // Starts with the default of each field, x=0 and d=0.0. Changing x alone is enough to make the
    // whole structure differ.
    auto moved = ValueStructure::make(point);
    moved->set("x", ValueInt64::make(5));

    struct Case {
        const char* what;
        std::shared_ptr<Value> value;
        std::string field; // the field's representation
    };
    // An equals sign in the expected text shows that a default was stored: int64 0 gives f:int64,
    // and int64 5 gives f:int64=5. Negative zero compares equal to 0.0 and is dropped. The changed
    // structure is stored whole, so its untouched d=0.0 is printed as well.
    const std::vector<Case> cases{
        {"int64 0", ValueInt64::make(0), "f:int64"},
        {"int64 5", ValueInt64::make(5), "f:int64=5"},
        {"uint8 3", ValueUInt8::make(3), "f:uint8=3"},
        {"false", ValueBool::False(), "f:bool"},
        {"true", ValueBool::True(), "f:bool=true"},
        {"-0.0 equals the default", ValueDouble::make(-0.0), "f:double"},
        {"1.5", ValueDouble::make(1.5), "f:double=1.5"},
        {"empty string", ValueString::make(""), "f:string"},
        {"nil uuid", ValueUUId::Invalid(), "f:uuid"},
        {"first case", ValueEnumeration::make(color), "f:App::Color"},
        {"second case", ValueEnumeration::make(color, "Green"), "f:App::Color=.Green"},
        {"default structure", ValueStructure::make(point), "f:App::Point"},
        {"changed structure", moved, "f:App::Point={x=5, d=0.0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto descriptor = TypeStructureDescriptor::make("S", "");
        descriptor->addField("f", c.value, "Doc.");
        ASSERT_EQ(descriptor->fields().size(), 1u);
        const auto& field = descriptor->fields()[0];
        EXPECT_EQ(field->representation(), c.field);
        // The type must match that of the value even where the value itself was dropped.
        EXPECT_EQ(field->type()->runtimeId(), c.value->type()->runtimeId());
        EXPECT_EQ(field->documentation(), "Doc.");
    }
}

// Both forms that accept a default must store their own copy, since the caller can go on changing
// a structure it has passed in.
TEST(TypeStructureDescriptor, DefaultsAreDeepCopied) {
    auto point = pointType();
    auto given = ValueStructure::make(point);
    given->set("x", ValueInt64::make(5));
    // A non-finite number below the top level is not looked at.
    given->set("d", ValueDouble::NaN());

    auto descriptor = TypeStructureDescriptor::make("S", "");
    // Field p uses the form that derives the type and q the form that is given one. For p the
    // value has to differ from the default, which x=5 ensures, or there would be no copy to
    // examine.
    descriptor->addField("p", given, "");
    descriptor->addField("q", point, given, "");
    for (const auto& field : descriptor->fields()) {
        SCOPED_TRACE(field->name());
        ASSERT_NE(field->defaultValue(), nullptr);
        // The stored object must be another one with equal content. Both hold NaN in d, so the
        // next check passes only if equal() treats NaN as equal to NaN, unlike the == operator on
        // doubles.
        EXPECT_NE(field->defaultValue().get(), given.get());
        EXPECT_TRUE(field->defaultValue()->equal(given));
    }
    // Changes the original after both fields were added. The texts must still show x=5; a shared
    // structure would print x=6.
    given->set("x", ValueInt64::make(6));
    EXPECT_EQ(descriptor->fields()[0]->representation(), "p:App::Point={x=5, d=nan}");
    EXPECT_EQ(descriptor->fields()[1]->representation(), "q:App::Point={x=5, d=nan}");
}

} // namespace KORVID_UNITY_ID
