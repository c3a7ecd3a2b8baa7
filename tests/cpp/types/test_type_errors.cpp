#include "Korvid_PanicErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

const NameSpace kApp(UUId::parse("0a990000-0000-0000-0000-0000000000a1"), "app");

// Fills in kApp for Testing::standIn. A description is passed only for color, the type used to
// tell the description from the representation.
std::shared_ptr<Type> standIn(TypeCode code, const std::string& name, const std::string& description = "") {
    return Testing::standIn(code, kApp, name, description);
}

// One returned error with what is expected of it. The component is not stored because rows()
// passes the same one everywhere, and the domain follows from the label.
struct Row {
    // Label shown when a check fails. It also decides the expected domain: a label starting with
    // PanicErrors selects PanicErrors, any other one TypeErrors, so a new panic row needs that
    // prefix.
    const char* raiser;
    // Created while the table is filled and inspected after rows() has returned, when its local
    // types may be gone; it therefore has to carry its own text.
    Error error;
    int64_t code;
    std::string message;
};

// The three ids as messages print them: in braces and in lower case. They must match a, b and a
// default-made UUId in rows().
const std::string kIdA = "{00000000-0000-0000-0000-00000000000a}";
const std::string kIdB = "{00000000-0000-0000-0000-00000000000b}";
const std::string kNil = "{00000000-0000-0000-0000-000000000000}";
// Shared by the code 86 messages about two definitions with one runtime id. In the rows it follows
// the id and a point directly, and the context is appended after it.
const std::string kCorrupted =
    "This means that definitions are globally corrupted and the ecosystem is no longer sustainable";
// Common ending of codes 93 to 97. It stops after the opening bracket, so a row adds its context
// and the closing part: with "extend]." the message ends in "[extend].".
const std::string kNotExpressible = "; the merged definitions are no longer KTL-expressible [";

std::vector<Row> rows() {
    // Component given to the functions. The first test compares against the same text as a
    // literal, so both must change together.
    const std::string c = "Korvid.Test";
    // The capital A is accepted by parse, yet messages print a small one, as in kIdA, so these
    // rows also show that the letter case of the input is not kept.
    const UUId a = UUId::parse("00000000-0000-0000-0000-00000000000A");
    const UUId b = UUId::parse("00000000-0000-0000-0000-00000000000b");
    const std::shared_ptr<Type> i64 = TypeInt64::instance();
    const std::shared_ptr<Type> str = TypeString::instance();
    const auto user = standIn(TypeCode::Concept, "User");
    const auto admin = standIn(TypeCode::Concept, "Admin");
    const auto team = standIn(TypeCode::Club, "Team");
    // The only input with a description passed in. notNumeric has to print {.Red,
    // .Green}:app::Color; if it used the representation, its row would fail.
    const auto color = standIn(TypeCode::Enumeration, "Color", "{.Red, .Green}:app::Color");
    const auto variant = standIn(TypeCode::Variant, "V");
    // Just a name, not a type: it prints as app::Order, while global below, made without a name
    // space, prints as Order.
    const TypeName order(kApp, "Order");
    // Two types with one name and different runtime ids. Both print as app::Member, so a mismatch
    // message made of names alone would say the same on both sides; the rows using them expect the
    // ids to be added. The constructor is called directly because the local helper takes no id.
    const auto memberA = std::make_shared<Testing::StandInType>(TypeCode::Structure, TypeName(kApp, "Member"), "", a);
    const auto memberB = std::make_shared<Testing::StandInType>(TypeCode::Structure, TypeName(kApp, "Member"), "", b);
    // Vectors carry the ambiguity up a level: both print as vector<app::Member>. Their ids come
    // from the made vectors and not from a constant, so the expected text reads them back from the
    // two objects.
    const std::shared_ptr<Type> vectorA = TypeVector::make(memberA);
    const std::shared_ptr<Type> vectorB = TypeVector::make(memberB);
    const TypeName global("Order");

    // Rows run in ascending order of code, with the panic row last. The mismatch functions take
    // the actual type before the expected one, although the text prints them the other way round:
    // typeMismatch with str, then i64 gives "expected int64, got string". Both arguments have the
    // same type there, so a swap would compile and reverse the message. Codes 86, 110 and 132 are
    // each shared by several functions, so the message is what tells such errors apart.
    return {
        {"expectedConceptLike", TypeErrors::expectedConceptLike(c, "make", i64), 0,
         "expected a concept, a club or any_concept, got int64 [make]."},
        {"expectedKey shows the type twice", TypeErrors::expectedKey(c, "make", user), 1,
         "expected key<app::User>, got app::User [make]."},
        {"expectedKey empty context", TypeErrors::expectedKey(c, "", team), 1,
         "expected key<app::Team>, got app::Team []."},

        {"conceptHasNoParent", TypeErrors::conceptHasNoParent(c, user), 10, "the concept app::User has no parent."},
        {"conceptNotDescendant", TypeErrors::conceptNotDescendant(c, user, admin), 11,
         "the concept app::User is not a descendant of app::Admin."},
        {"conceptNotInClub: club first, concept first in the text", TypeErrors::conceptNotInClub(c, team, user), 20,
         "the concept app::User is neither a member of club app::Team nor a descendant of a member."},

        {"caseAlreadyDefined", TypeErrors::caseAlreadyDefined(c, "Red"), 30, "the case Red is already defined."},
        {"tooManyCases", TypeErrors::tooManyCases(c), 31, "the enum cases are limited to 256."},
        {"enumWithoutCase", TypeErrors::enumWithoutCase(c, "createEnumeration", "Color"), 32,
         "the enum Color requires at least one case [createEnumeration]."},
        {"caseNotDefined", TypeErrors::caseNotDefined(c, "index", "app::Color", "Blue"), 33,
         "the case Blue is not defined for enum app::Color [index]."},
        {"caseIndexNotDefined", TypeErrors::caseIndexNotDefined(c, "caseAt", "app::Color", 255), 34,
         "the index 255 is not defined for enum app::Color [caseAt]."},

        {"fieldAlreadyDefined", TypeErrors::fieldAlreadyDefined(c, "x"), 40, "the field x is already defined."},
        {"fieldNotDefined: struct first, field first in the text", TypeErrors::fieldNotDefined(c, "app::Point", "z"),
         41, "the field z is not defined in struct app::Point."},
        {"noDefaultValueInitialization", TypeErrors::noDefaultValueInitialization(c, "id", str), 42,
         "the type string for field id does not support default value initialization."},
        {"fieldTypeNotSupported", TypeErrors::fieldTypeNotSupported(c, "v", i64), 43,
         "the type int64 for field v is not supported."},
        {"structWithoutField", TypeErrors::structWithoutField(c, "createStructure", "Point"), 44,
         "the struct Point requires at least one field [createStructure]."},
        {"defaultValueNotExpressible", TypeErrors::defaultValueNotExpressible(c, "w", "inf"), 45,
         "the default value inf for field w is not expressible."},

        {"notNumeric shows the description", TypeErrors::notNumeric(c, "make", color), 50,
         "the type {.Red, .Green}:app::Color is not a numeric type [make]."},
        {"elementTypeMismatch", TypeErrors::elementTypeMismatch(c, "uint8s", TypeCode::UInt8, TypeCode::Double), 51,
         "expected element type double, got uint8 for uint8s."},
        {"elementTypeMismatch unknown code",
         TypeErrors::elementTypeMismatch(c, "x", static_cast<TypeCode>(200), TypeCode::Float), 51,
         "expected element type float, got ??? for x."},
        {"notFixedSize", TypeErrors::notFixedSize(c, "sizeOf", str), 60,
         "string is not a type with a fixed size [sizeOf]."},

        {"variantWithoutType", TypeErrors::variantWithoutType(c), 70, "a variant expect at least on type."},
        {"tooManyVariantTypes", TypeErrors::tooManyVariantTypes(c, 257), 71,
         "variant types are limited to 256, got 257 ."},
        {"typeAlreadyUsed", TypeErrors::typeAlreadyUsed(c, "make", i64), 72, "the type int64 is already used [make]."},
        {"variantIndexNotMember", TypeErrors::variantIndexNotMember(c, "readVariant", variant, 0), 73,
         "the index 0 is not a member of variant app::V [readVariant]."},
        {"variantTypeNotMember: variant first, type first in the text",
         TypeErrors::variantTypeNotMember(c, "wrap", variant, str), 74,
         "the type string is not a member of variant app::V [wrap]."},

        {"globalNamespaceRegistration", TypeErrors::globalNamespaceRegistration(c, "createConcept"), 80,
         "try to register a type in the global namespace [createConcept]."},
        {"invalidIdentifier", TypeErrors::invalidIdentifier(c, "addCase", "case", "1st"), 81,
         "the identifier '1st' is invalid for a case definition [addCase]."},
        {"runtimeIdAlreadyRegistered", TypeErrors::runtimeIdAlreadyRegistered(c, "createEnumeration", "enum", a,
                                                                               "app::Color"),
         82,
         "the runtime ID " + kIdA +
             " is already registered for the definition of a enum named app::Color [createEnumeration]."},
        {"typeAlreadyRegistered: the article stays a", TypeErrors::typeAlreadyRegistered(c, "createClub", order,
                                                                                          "enum"),
         83, "the type app::Order is already registered for a enum [createClub]."},
        {"attachmentAlreadyRegistered: two blanks",
         TypeErrors::attachmentAlreadyRegistered(c, "createAttachment", user, "app::profile"), 84,
         "an attachment<K, D> app::profile  where K is app::User is already registered [createAttachment]."},
        {"unregistered", TypeErrors::unregistered(c, "checkConcept", b, "TypeConcept"), 85,
         "unregistered TypeConcept " + kIdB + " [checkConcept]."},
        {"unregistered nil id", TypeErrors::unregistered(c, "checkType", UUId(), "type"), 85,
         "unregistered type " + kNil + " [checkType]."},
        {"typesShareRuntimeId: no blank after the point", TypeErrors::typesShareRuntimeId(c, "extend", a, user, team),
         86,
         "The type app::User and the type app::Team differ in definition but use the same runtime ID " + kIdA + "." +
             kCorrupted + " [extend]."},
        {"attachmentsShareRuntimeId",
         TypeErrors::attachmentsShareRuntimeId(c, "extend", a, "attachment<User, P>:app::p",
                                               "attachment<User, Q>:app::p"),
         86,
         "The attachment attachment<User, P>:app::p and the attachment attachment<User, Q>:app::p differ in "
         "definition but use the same runtime ID " +
             kIdA + "." + kCorrupted + " [extend]."},
        {"runtimeIdMismatch: expected printed first", TypeErrors::runtimeIdMismatch(c, "readTypeClub", "app::Team",
                                                                                     a, b),
         86, "mismatch runtime ID for app::Team expected " + kIdB + ", got " + kIdA + " [readTypeClub]."},
        {"collectorNotUsed", TypeErrors::collectorNotUsed(c, "extract"), 88,
         "the collector is not used by the definitions from which it was created [extract]."},

        {"unknownTypeNameId", TypeErrors::unknownTypeNameId(c, "checkConcept", order), 90,
         "Unknown type name id app::Order [checkConcept]."},
        {"unknownTypeNameId global", TypeErrors::unknownTypeNameId(c, "registeredType", global), 90,
         "Unknown type name id Order [registeredType]."},
        {"unknownAttachmentIdentifier", TypeErrors::unknownAttachmentIdentifier(c, "checkAttachment", "User.p"), 91,
         "Unknown attachment identifier User.p [checkAttachment]."},
        {"unknownUUId: no blank before uuid", TypeErrors::unknownUUId(c, "checkFunctionPool", "function pool", a), 92,
         "Unknown function pooluuid " + kIdA + " [checkFunctionPool]."},

        {"namespaceNameBoundToTwoUUIds", TypeErrors::namespaceNameBoundToTwoUUIds(c, "extend", "app", a, b), 93,
         "The namespace \"app\" is bound to two different uuids " + kIdA + " and " + kIdB + kNotExpressible +
             "extend]."},
        {"namespaceUUIdBoundToTwoNames", TypeErrors::namespaceUUIdBoundToTwoNames(c, "createConcept", a, "app",
                                                                                   "App"),
         94,
         "The namespace uuid " + kIdA + " is bound to two different names \"app\" and \"App\"" + kNotExpressible +
             "createConcept]."},
        {"namespaceDependencyCycle", TypeErrors::namespaceDependencyCycle(c, "createStructure", "app"), 95,
         "The namespace \"app\" takes part in a namespace dependency cycle in the merged definitions" +
             kNotExpressible + "createStructure]."},
        {"typeNameDivergentRuntimeIds: no quotes", TypeErrors::typeNameDivergentRuntimeIds(c, "extend", order, a, b),
         96,
         "The type name app::Order is defined by two divergent runtime ids " + kIdA + " and " + kIdB +
             kNotExpressible + "extend]."},
        {"attachmentDivergentRuntimeIds", TypeErrors::attachmentDivergentRuntimeIds(c, "extend", "p", user, a, b),
         97,
         "The attachment (\"p\", key app::User) is defined by two divergent runtime ids " + kIdA + " and " + kIdB +
             kNotExpressible + "extend]."},

        {"checkTypeMismatch: expected printed first", TypeErrors::checkTypeMismatch(c, "set", str, *i64), 110,
         "expected int64, got string [set]."},
        {"kindMismatch", TypeErrors::kindMismatch(c, "cast", i64, "vector"), 110, "expected vector, got int64 [cast]."},
        {"typeMismatch: expected printed first", TypeErrors::typeMismatch(c, "checkArguments.f.a", str, i64), 110,
         "expected int64, got string [checkArguments.f.a]."},
        {"heldTypeMismatch", TypeErrors::heldTypeMismatch(c, "write", "$.a[0]", str, *i64), 110,
         "expected int64, got string at $.a[0] [write]."},
        // Two types of one name are told apart by their runtime ids.
        {"checkTypeMismatch: one name", TypeErrors::checkTypeMismatch(c, "set", memberB, *memberA), 110,
         "expected app::Member of runtime id " + kIdA + ", got app::Member of runtime id " + kIdB + " [set]."},
        {"typeMismatch: one name", TypeErrors::typeMismatch(c, "update", vectorB, vectorA), 110,
         "expected vector<app::Member> of runtime id " + vectorA->runtimeId().bracedRepresentation() +
             ", got vector<app::Member> of runtime id " + vectorB->runtimeId().bracedRepresentation() + " [update]."},
        {"heldTypeMismatch: one name", TypeErrors::heldTypeMismatch(c, "write", "$.m", memberB, *memberA), 110,
         "expected app::Member of runtime id " + kIdA + ", got app::Member of runtime id " + kIdB +
             " at $.m [write]."},

        {"invalidUTF8String", TypeErrors::invalidUTF8String(c), 130,
         "the value is not valid UTF-8; a string holds UTF-8 text (use a blob for arbitrary bytes)."},
        {"invalidDocumentation", TypeErrors::invalidDocumentation(c), 131,
         "the documentation must be valid UTF-8 and must not contain \"\"\"."},
        {"xmlControlCharacter", TypeErrors::xmlControlCharacter(c), 132,
         "the string contains a control character forbidden by XML (only tab, newline and carriage return are "
         "allowed below U+0020)."},
        {"xmlNonCharacter", TypeErrors::xmlNonCharacter(c), 132,
         "the string contains U+FFFE or U+FFFF, which XML forbids."},

        {"PanicErrors::unhandledType", PanicErrors::unhandledType(c, "writeType", user), 0,
         "Panic: unhandled type app::User [writeType]."},
    };
}

} // namespace

// EXPECT checks do not stop the test, so one run reports all rows that differ; the label streamed
// into them names the row.
TEST(TypeErrors, EveryRaiserCodeAndMessage) {
    for (const auto& row : rows()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "PanicErrors::unhandledType" gives 0, while "expectedKey empty context"
        // gives npos.
        const bool panic = std::string(row.raiser).rfind("PanicErrors", 0) == 0;
        EXPECT_EQ(row.error.component(), "Korvid.Test") << row.raiser;
        EXPECT_EQ(row.error.domain(), panic ? "PanicErrors" : "TypeErrors") << row.raiser;
        // Code 0 occurs in both domains, for expectedConceptLike and for unhandledType, so a code
        // identifies an error only together with its domain.
        EXPECT_EQ(row.error.code(), row.code) << row.raiser;
        EXPECT_EQ(row.error.message(), row.message) << row.raiser;
        // what() merely has to contain the message, so text around it may change without breaking
        // this test.
        EXPECT_NE(std::string(row.error.what()).find(row.message), std::string::npos) << row.raiser;
    }
}

TEST(TypeErrors, TypesPrintTheirRepresentationFromTheGlobalNameSpace) {
    // Seen from its own name space a declared type would be bare; messages
    // always qualify it. Scalars stay bare.
    const auto user = standIn(TypeCode::Concept, "User");
    EXPECT_EQ(user->representationIn(kApp), "User");
    EXPECT_EQ(TypeErrors::kindMismatch("k", "cast", user, "set").message(), "expected set, got app::User [cast].");
    // notNumeric prints the description, and for double that is its bare name, with no name space
    // or case list.
    EXPECT_EQ(TypeErrors::notNumeric("k", "make", TypeDouble::instance()).message(),
              "the type double is not a numeric type [make].");
}

} // namespace KORVID_UNITY_ID
