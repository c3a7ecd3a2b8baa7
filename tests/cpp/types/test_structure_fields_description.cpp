// Tests of the description texts of structure fields and their default value suffix.
#include "Korvid_NameSpace.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::kApp;
using KorvidTest::kLib;

namespace {

using Fields = std::vector<std::shared_ptr<TypeStructureField>>;

// Makes a structure with a single int64 field. Each call draws a new runtime id, so two results
// are different types even when name space and name agree; a test that wants one type must reuse
// the pointer, as the mixed fields below do.
std::shared_ptr<TypeStructure> pointIn(const NameSpace& nameSpace) {
    auto descriptor = TypeStructureDescriptor::make("Point", "");
    descriptor->addField("x", TypeInt64::instance(), "");
    return TypeStructure::make(TypeName(nameSpace, "Point"), UUId::create(), descriptor);
}

} // namespace

TEST(StructureFieldsDescription, Fields) {
    // An empty field list is still written as a pair of braces.
    EXPECT_EQ(StringHelper::structureFieldsDescription(NameSpace::global(), {}), "{}");

    // A null default means the field has none, so "a" ends after its type. The uint8 default of
    // the second field is written as the number 3, not as a character.
    const Fields counted{TypeStructureField::make(0, "a", TypeUInt8::instance(), nullptr, ""),
                         TypeStructureField::make(1, "count", TypeUInt8::instance(), ValueUInt8::make(3), "")};
    EXPECT_EQ(StringHelper::structureFieldsDescription(NameSpace::global(), counted), "{a:uint8, count:uint8=3}");

    // Types are written from the given name space, defaults by their representation.
    auto point = pointIn(kApp);
    // The variant holds point as one alternative, to show that the viewing name space also reaches
    // types inside other types.
    auto variant = TypeVariant::make({TypeInt64::instance(), point});
    const Fields mixed{TypeStructureField::make(0, "p", point, nullptr, ""),
                       TypeStructureField::make(1, "ps", TypeVector::make(point), nullptr, ""),
                       TypeStructureField::make(2, "v", variant, nullptr, ""),
                       TypeStructureField::make(3, "t", TypeTuple::make({point, TypeString::instance()}), nullptr, ""),
                       TypeStructureField::make(4, "s", TypeString::instance(), ValueString::make("it's"), "")};
    // Seen from its own name space Point loses the prefix at every depth. The string default is
    // quoted and its apostrophe gets a backslash, which the literal here has to double.
    EXPECT_EQ(StringHelper::structureFieldsDescription(kApp, mixed),
              "{p:Point, ps:vector<Point>, v:int64|Point, t:tuple<Point, string>, s:string='it\\'s'}");
    // From another name space each Point gains "App::", while int64, string and the default text
    // stay as they were.
    EXPECT_EQ(StringHelper::structureFieldsDescription(kLib, mixed),
              "{p:App::Point, ps:vector<App::Point>, v:int64|App::Point, t:tuple<App::Point, string>, "
              "s:string='it\\'s'}");
}

TEST(StructureFieldsDescription, DefaultValueSuffix) {
    // No default and an empty string default must stay apart: a null pointer gives no text at all,
    // an empty string gives an equals sign and two quotes.
    EXPECT_EQ(StringHelper::defaultValueSuffix(nullptr), "");
    EXPECT_EQ(StringHelper::defaultValueSuffix(ValueUInt8::make(3)), "=3");
    EXPECT_EQ(StringHelper::defaultValueSuffix(ValueString::make("")), "=''");
}

} // namespace KORVID_UNITY_ID
