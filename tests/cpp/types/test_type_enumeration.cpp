/*
 * Checks enumerations from definition to lookup. A descriptor collects cases and validates them as
 * they are added; TypeEnumeration::make turns it into a type whose case list no longer follows the
 * descriptor, and that type finds cases by name, by position and by case object. Refusals go
 * through caught and expectError with the expected component, domain, code and text. The last test
 * rebuilds the runtime id byte by byte, so a change in its input layout shows up here.
 */
#include "Korvid_HashMD5.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kBadDocumentation;
using KorvidTest::enumerationOf;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

const std::string kDescriptor = "Korvid.TypeEnumerationDescriptor";
const std::string kEnumeration = "Korvid.TypeEnumeration";

// Goes through addCase, so the names must satisfy its checks: a bad or repeated name, or a 257th
// one, would raise while the fixture is being built.
std::shared_ptr<TypeEnumerationDescriptor> descriptorOf(const std::string& name,
                                                        const std::vector<std::string>& cases) {
    auto descriptor = TypeEnumerationDescriptor::make(name, "");
    for (const auto& c : cases)
        descriptor->addCase(c, "");
    return descriptor;
}

// c0, c1, ..., c<n-1>.
std::vector<std::string> numberedCases(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("c" + std::to_string(i));
    return names;
}

// Keeps the order of the cases, so comparing the result with a list checks their positions as well
// as their names.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<TypeEnumerationCase>>& cases) {
    std::vector<std::string> names;
    for (const auto& c : cases)
        names.push_back(c->name());
    return names;
}

} // namespace

TEST(TypeEnumerationDescriptor, Make) {
    auto descriptor = TypeEnumerationDescriptor::make("Color", "Colours.");
    EXPECT_EQ(descriptor->name(), "Color");
    EXPECT_EQ(descriptor->documentation(), "Colours.");
    EXPECT_TRUE(descriptor->cases().empty());
    EXPECT_EQ(descriptor->description(), "{}:Color");
    // The registry checks the name, not the descriptor.
    EXPECT_EQ(TypeEnumerationDescriptor::make("1 not a name", "")->name(), "1 not a name");

    // The first text holds three double quotes in a row, the second a byte that cannot occur in
    // UTF-8. Both are refused when the descriptor is made, with the same error addCase gives for
    // the documentation of a case.
    for (const std::string& documentation : {std::string("a\"\"\"b"), std::string("\xff")})
        expectError(caught([&] { TypeEnumerationDescriptor::make("Color", documentation); }), kDescriptor,
                    "TypeErrors", 131, kBadDocumentation);
}

// Several rows break two rules at once to fix which one is reported: name, then documentation,
// then the limit, then the duplicate. With c0 to c255 present, adding c0 again is both a duplicate
// and a 257th case, and code 31 has to win over 30.
TEST(TypeEnumerationDescriptor, AddCaseChecksInOrder) {
    struct Case {
        const char* what;
        int existing; // cases c0 ... already added
        std::string name;
        std::string documentation;
        int64_t code;
        std::string message;
    };
    const std::string tooMany = "the enum cases are limited to 256.";
    const std::vector<Case> cases{
        {"empty name", 0, "", "", 81, "the identifier '' is invalid for a case definition [addCase]."},
        {"leading digit", 0, "1a", "", 81, "the identifier '1a' is invalid for a case definition [addCase]."},
        {"leading underscore", 0, "_a", "", 81, "the identifier '_a' is invalid for a case definition [addCase]."},
        {"KTL enum", 0, "enum", "", 81, "the identifier 'enum' is invalid for a case definition [addCase]."},
        {"KTL struct", 0, "struct", "", 81,
         "the identifier 'struct' is invalid for a case definition [addCase]."},
        {"KTL true", 0, "true", "", 81, "the identifier 'true' is invalid for a case definition [addCase]."},
        {"name before documentation", 0, "1a", "\"\"\"", 81,
         "the identifier '1a' is invalid for a case definition [addCase]."},
        {"name before the limit", 256, "1a", "", 81,
         "the identifier '1a' is invalid for a case definition [addCase]."},
        {"bad documentation", 0, "Red", "\"\"\"", 131, kBadDocumentation},
        {"documentation before the limit", 256, "Red", "\xc3", 131, kBadDocumentation},
        {"the 257th case", 256, "Red", "", 31, tooMany},
        {"the limit before the duplicate", 256, "c0", "", 31, tooMany},
        {"duplicate", 2, "c1", "", 30, "the case c1 is already defined."},
    };
    for (const auto& c : cases) {
        auto descriptor = descriptorOf("Color", numberedCases(c.existing));
        expectError(caught([&] { descriptor->addCase(c.name, c.documentation); }), kDescriptor, "TypeErrors",
                    c.code, c.message);
        // A refused addCase must leave the list untouched: after the duplicate c1 the descriptor
        // still holds just c0 and c1.
        EXPECT_EQ(namesOf(descriptor->cases()), numberedCases(c.existing)) << c.what;
    }
}

TEST(TypeEnumerationDescriptor, AcceptedCases) {
    // Keywords of C++ and Python are fine; only the definitions language is reserved.
    auto descriptor = descriptorOf("Words", {"class", "None", "Red", "red", "a_1"});
    // Red and red are two cases, so the duplicate check respects letter case. An underscore is
    // accepted inside a name, as in a_1, though not at its start.
    EXPECT_EQ(namesOf(descriptor->cases()), (std::vector<std::string>{"class", "None", "Red", "red", "a_1"}));
    descriptor->addCase("Green", "The colour of grass.");
    EXPECT_EQ(descriptor->cases().back()->documentation(), "The colour of grass.");
    EXPECT_EQ(descriptor->cases().back()->representation(), ".Green");

    EXPECT_EQ(descriptorOf("Big", numberedCases(256))->cases().size(), 256u);
}

TEST(TypeEnumeration, Texts) {
    auto color = enumerationOf("Color", {"Red", "Green"});
    EXPECT_EQ(color->typeCode(), TypeCode::Enumeration);
    EXPECT_EQ(color->representation(), "App::Color");
    EXPECT_EQ(color->representationIn(kApp), "Color");
    EXPECT_EQ(color->description(), "{.Red, .Green}:App::Color");
    EXPECT_EQ(color->descriptionIn(kApp), "{.Red, .Green}:Color");
    EXPECT_EQ(descriptorOf("Color", {"Red", "Green"})->description(), "{.Red, .Green}:Color");

    // A TypeName made without a name space is global: there is no qualifier to drop, so the text
    // is the same with or without kApp.
    auto global = TypeEnumeration::make(TypeName("Color"), UUId::create(), descriptorOf("Color", {"Red"}));
    EXPECT_EQ(global->representation(), "Color");
    EXPECT_EQ(global->description(), "{.Red}:Color");
    EXPECT_EQ(global->descriptionIn(kApp), "{.Red}:Color");
    // make accepts an empty descriptor; the registry refuses it earlier.
    EXPECT_EQ(enumerationOf("Nothing", {})->description(), "{}:App::Nothing");
}

TEST(TypeEnumeration, MakeFreezesTheDescriptor) {
    auto descriptor = TypeEnumerationDescriptor::make("Color", "Colours.");
    descriptor->addCase("Red", "Warm.");
    descriptor->addCase("Green", "");
    const UUId id = UUId::create();
    auto color = TypeEnumeration::make(TypeName(kApp, "Color"), id, descriptor);
    // Added after make, so it must reach the descriptor alone; the checks below fail if the type
    // still reads the descriptor's live list.
    descriptor->addCase("Blue", "");

    EXPECT_EQ(color->runtimeId(), id);
    EXPECT_EQ(color->typeName(), TypeName(kApp, "Color"));
    EXPECT_EQ(color->documentation(), "Colours.");
    EXPECT_EQ(namesOf(color->cases()), (std::vector<std::string>{"Red", "Green"}));
    EXPECT_EQ(color->cases()[0].get(), descriptor->cases()[0].get()); // shared case objects
    EXPECT_EQ(color->query("Blue"), nullptr);
}

// query reports a miss with null, while check, caseAt and index raise. The text passed first to
// check and caseAt is a context that ends the message in brackets; index supplies its own name
// there.
TEST(TypeEnumeration, Lookups) {
    auto color = enumerationOf("Color", {"Red", "Green", "Blue"});
    EXPECT_EQ(color->query("Green").get(), color->cases()[1].get());
    EXPECT_EQ(color->query("green"), nullptr);
    EXPECT_EQ(color->check("parse", "Blue").get(), color->cases()[2].get());
    EXPECT_EQ(color->caseAt("read", 0).get(), color->cases()[0].get());
    EXPECT_EQ(color->index(color->cases()[2]), 2);

    // A case of another enumeration is found by its name.
    auto light = enumerationOf("Light", {"Green", "Red"});
    // Green is at position 0 in light but at 1 in color, so the result shows that neither object
    // identity nor the old position is used.
    EXPECT_EQ(color->index(light->cases()[0]), 1);

    auto big = enumerationOf("Big", numberedCases(256));
    EXPECT_EQ(big->caseAt("read", 255)->name(), "c255");
    EXPECT_EQ(big->index(big->cases()[255]), 255);

    struct Case {
        const char* what;
        std::function<void()> call;
        int64_t code;
        std::string message;
    };
    // Three cases make 0 to 2 the valid positions, so 3 is the first one refused. An empty context
    // still leaves its brackets in the message.
    const std::vector<Case> cases{
        {"check", [&] { color->check("parse", "Purple"); }, 33,
         "the case Purple is not defined for enum App::Color [parse]."},
        {"check with an empty context", [&] { color->check("", "red"); }, 33,
         "the case red is not defined for enum App::Color []."},
        {"caseAt one past the end", [&] { color->caseAt("read", 3); }, 34,
         "the index 3 is not defined for enum App::Color [read]."},
        {"caseAt 255", [&] { color->caseAt("read", 255); }, 34,
         "the index 255 is not defined for enum App::Color [read]."},
        {"index", [&] { color->index(TypeEnumerationCase::make("Purple", "")); }, 33,
         "the case Purple is not defined for enum App::Color [index]."},
    };
    for (const auto& c : cases)
        expectError(caught(c.call), kEnumeration, "TypeErrors", c.code, c.message);
}

TEST(TypeEnumeration, Cast) {
    // Held as the base type, so cast has to recover the enumeration; it must return the same
    // object, not a copy.
    std::shared_ptr<Type> color = enumerationOf("Color", {"Red"});
    EXPECT_EQ(TypeEnumeration::cast(color).get(), color.get());
    expectError(caught([&] { TypeEnumeration::cast(TypeInt64::instance()); }), kEnumeration, "TypeErrors", 110,
                "expected enum, got int64 [cast].");
}

TEST(TypeEnumeration, RuntimeIds) {
    // The identity stream by hand: name-space uuid, name, each case name.
    auto byHand = [](const TypeName& typeName, const std::vector<std::string>& caseNames) {
        // Each string is preceded by its length, so the boundaries count: without it the cases ab,
        // c and a, bc would give the same bytes. For Color with Red and Green the strings take 13
        // + 11 + 13 = 37 bytes after the uuid.
        std::vector<uint8_t> bytes;
        const auto uuid = typeName.nameSpace().uuid().bytes();
        bytes.insert(bytes.end(), uuid.begin(), uuid.end());
        std::vector<std::string> strings{typeName.name()};
        strings.insert(strings.end(), caseNames.begin(), caseNames.end());
        for (const auto& s : strings) {
            // The length takes eight bytes, lowest first: Red gives 3 and seven zeros, then its
            // letters. Widening to 64 bits before the shift keeps shifts of up to 56 defined even
            // where size_t is narrower.
            for (int i = 0; i < 8; ++i)
                bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(s.size()) >> (8 * i)));
            bytes.insert(bytes.end(), s.begin(), s.end());
        }
        return UUId::parse(StringHelper::formatAsUUId(HashMD5::hash(bytes.data(), bytes.size())));
    };
    const TypeName color(kApp, "Color");
    auto id = [&](const std::vector<std::string>& caseNames) {
        return TypeHelper::enumerationRuntimeId(color, descriptorOf("Color", caseNames));
    };
    EXPECT_EQ(id({"Red", "Green"}), byHand(color, {"Red", "Green"}));
    EXPECT_EQ(id({}), byHand(color, {}));
    // With no cases the stream ends after the type name, and the id equals that of a club of the
    // same name.
    EXPECT_EQ(id({}), TypeHelper::clubRuntimeId(color));
    // Order and number of cases are part of the identity: swapping two cases or appending one
    // gives a new id.
    EXPECT_NE(id({"a", "b"}), id({"b", "a"}));
    EXPECT_NE(id({"a"}), id({"a", "b"}));
    EXPECT_EQ(enumerationOf("Color", {"Red"})->runtimeId(), id({"Red"}));

    // Documentation, of the enumeration or of a case, never enters the id.
    auto documented = TypeEnumerationDescriptor::make("Color", "Colours.");
    documented->addCase("Red", "Warm.");
    EXPECT_EQ(TypeHelper::enumerationRuntimeId(color, documented), id({"Red"}));
}

} // namespace KORVID_UNITY_ID
