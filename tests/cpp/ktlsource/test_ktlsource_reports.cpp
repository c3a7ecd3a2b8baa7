/*
 * Checks the exact diagnostics the KTL parser gives for small sources written inline. Every test
 * fills a table of ReportCase entries and hands it to expectReports, which parses each source
 * through parseKTL and compares the returned error list, as well as the ok flag, with the table.
 * Messages are compared whole and in order, so wording, line, column and sequence are all part of
 * the contract. Most sources are built by ns, whose fixed layout determines the positions that the
 * expected messages quote.
 */
#include "Korvid_TestKTLSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using Korvid::Test::parseKTL;

namespace {

// The text of U1 is also written out inside several expected messages, so a new value has to be
// changed there too. All three are 38 characters long, and pool sources put them on the same line
// as the functions. In `function_pool p ` + uuid + ` { void f(`, for example, the name f lands on
// column 16 + 38 + 9 = 63.
const std::string U1 = "{00000000-0000-0000-0000-000000000001}";
const std::string U2 = "{00000000-0000-0000-0000-000000000002}";
const std::string U3 = "{00000000-0000-0000-0000-000000000003}";

std::string ns(const std::string& name, const std::string& uuid, const std::string& body) {
    return "namespace " + name + " " + uuid + " {\n" + body + "\n};";
}

// An empty errors list means that the source must be accepted, so passing and failing sources
// share one table.
struct ReportCase {
    // Used only as a label in failure output, never compared.
    const char* what;
    std::string source;
    // Order counts because the vectors are compared element by element. In these tables the
    // messages run by ascending source position, whichever check raised them.
    std::vector<std::string> errors;
};

void expectReports(const std::vector<ReportCase>& cases) {
    for (const auto& c : cases) {
        auto outcome = parseKTL(c.source);
        // A non-fatal EXPECT lets the remaining cases run after a mismatch. The source is printed
        // along with the label so that the columns can be counted in the failure output.
        EXPECT_EQ(outcome.errors, c.errors) << c.what << "\n" << c.source;
        // Checked separately from the list, so a parse that reports errors yet claims success, or
        // fails without a message, is caught too.
        EXPECT_EQ(outcome.ok, c.errors.empty()) << c.what;
    }
}

} // namespace

// `is a` is one token with exactly one blank inside. With two blanks or a tab, `is` becomes an
// ordinary name that the parser rejects. The token needs no word boundary after it either: `is
// alpha` reads as `is a` followed by `lpha`, which is why the first concept in that case is called
// lpha. `key<` likewise tolerates no blank before the `<`.
TEST(KTLSourceReport, LexerEdgeCases) {
    // An unexpected character report may cover more than one character, and what it covers is lost
    // to the parser. In `x = -; }` the text `-;` goes as a unit, so the parser meets `}` while it
    // still wants a value. In the bad escape case the closing quote opens a new string that runs
    // to the end. Line breaks are quoted as \n, and the last line counts as ended by one even
    // though ns adds none, so a three-line source reports its end of file at 4:1.
    expectReports({
        {"is a with one blank", ns("g", U1, "concept A;\nconcept B is a A;"), {}},
        {"is a with two blanks", ns("g", U1, "concept A;\nconcept B is  a A;"),
         {"a.ktl:3:11: unexpected `is`; expected `;` or `is a`."}},
        {"is a with a tab", ns("g", U1, "concept A;\nconcept B is\ta A;"),
         {"a.ktl:3:11: unexpected `is`; expected `;` or `is a`."}},
        {"is alpha", ns("g", U1, "concept lpha;\nconcept B is alpha;"), {}},
        {"keyword with a blank before <", ns("g", U1, "struct S { key <C> k; };"),
         {"a.ktl:2:16: unexpected character `<`.", "a.ktl:2:18: unexpected `>`; expected a field or `;`."}},
        {"twice qualified name", ns("g", U1, "struct S { a::b::c x; };"),
         {"a.ktl:2:16: unexpected character `:`.", "a.ktl:2:17: unexpected character `:`.",
          "a.ktl:2:20: unexpected `x`; expected a field or `;`."}},
        {"point and a digit", ns("g", U1, "struct S { int32 x = .5; };"),
         {"a.ktl:2:22: unexpected character `.5`.", "a.ktl:2:24: unexpected `;`; expected a value."}},
        {"a lone minus", ns("g", U1, "struct S { int32 x = -; };"), {"a.ktl:2:22: unexpected character `-;`.", "a.ktl:2:25: unexpected `}`; expected a value.",
          "a.ktl:4:1: unexpected end of file; expected a definition or `}`."}},
        {"a stray number sign", "#\n" + ns("g", U1, "club C;"), {"a.ktl:1:1: unexpected character `#`."}},
        {"keywords are case-sensitive", ns("g", U1, "Struct S { int32 x; };"),
         {"a.ktl:2:1: unexpected `Struct`; expected a definition or `}`."}},
        {"namespaces is a name", "namespaces", {"a.ktl:1:1: unexpected `namespaces`; expected a top-level declaration or end of file."}},
        {"a bad escape", ns("g", U1, "struct S { string x = \"a\\x\"; };"),
         {"a.ktl:2:23: unexpected character `\"a\\x`.", "a.ktl:2:27: unexpected character `\"; };\\n};\\n`.",
          "a.ktl:4:1: unexpected end of file; expected a value."}},
        {"a docstring without its end", ns("g", U1, "\"\"\"doc\nstruct S { int32 x; };"),
         {"a.ktl:2:1: unexpected `\"\"`; expected a definition or `}`.",
          "a.ktl:2:3: unexpected character `\"doc\\nstruct S { int32 x; };\\n};\\n`."}},
    });
}

// Covers what the grammar itself rejects. An empty enum fails here because a case name is
// required, whereas an empty struct parses and is left to a later check. A source that is empty or
// all blanks is valid and declares nothing.
TEST(KTLSourceReport, SyntaxErrors) {
    expectReports({
        {"empty input", "", {}},
        {"blanks only", " \t\n\r\n", {}},
        {"a top-level name", "name", {"a.ktl:1:1: unexpected `name`; expected a top-level declaration or end of file."}},
        {"namespace without its name", "namespace {", {"a.ktl:1:11: unexpected `{`; expected a name."}},
        {"documented namespace", "\"\"\"doc\"\"\" namespace g " + U1 + " { };",
         {"a.ktl:1:11: unexpected `namespace`; expected a top-level declaration."}},
        {"documented membership", ns("g", U1, "club C;\nconcept K;\n\"\"\"d\"\"\" membership C K;"),
         {"a.ktl:4:9: unexpected `membership`; expected a definition."}},
        {"an empty enumeration", ns("g", U1, "enum E { };"), {"a.ktl:2:10: unexpected `}`; expected a name or a documentation comment."}},
        {"a trailing comma in cases", ns("g", U1, "enum E { a, };"),
         {"a.ktl:2:13: unexpected `}`; expected a name or a documentation comment."}},
        {"a trailing comma in a list", ns("g", U1, "struct S { vec<int32, 2> v = {1, }; };"),
         {"a.ktl:2:34: unexpected `}`; expected a value."}},
        {"an empty list literal", ns("g", U1, "struct S { vector<int32> v = {}; };"),
         {"a.ktl:2:31: unexpected `}`; expected a value."}},
        {"a trailing parameter comma", "function_pool p " + U1 + " { void f(int32 a,); };",
         {"a.ktl:1:73: unexpected `)`; expected a type."}},
        {"vec of a type expression", ns("g", U1, "struct S { vec<vector<int32>, 3> v; };"),
         {"a.ktl:2:16: unexpected `vector<`; expected a name.", "a.ktl:2:28: unexpected `>`; expected a field or `,`."}},
        {"a value in a type position", ns("g", U1, "struct S { = x; };"),
         {"a.ktl:2:12: unexpected `=`; expected a field or `}`.",
          "a.ktl:3:1: unexpected `}`; expected a top-level declaration or end of file."}},
        {"missing closing at the end", "namespace g " + U1 + " {\nstruct S { int32 x;",
         {"a.ktl:3:1: unexpected end of file; expected a field or `}`."}},
        {"a stray semicolon at the end", ns("g", U1, "club C;") + ";",
         {"a.ktl:3:3: unexpected `;`; expected a top-level declaration or end of file."}},
        {"a concept without its semicolon", ns("g", U1, "concept C\nclub D;"),
         {"a.ktl:3:1: unexpected `club`; expected `;` or `is a`."}},
        {"a missing semicolon after a field", ns("g", U1, "struct S { int32 x };"),
         {"a.ktl:2:20: unexpected `}`; expected a field or `;`.",
          "a.ktl:4:1: unexpected end of file; expected a definition or `}`."}},
    });
}

// Checks run in five stages, and a stage with errors stops the later ones. Stage 1 looks at
// reserved and qualified identifiers, 2 at namespace names and uuids, 3 at names declared twice, 4
// at type resolution, and 5 at the remaining rules. Within a stage all checks run, so several
// messages can appear together.
TEST(KTLSourceReport, StageGating) {
    // Each "hides" case plants a second mistake that belongs to a later stage and expects no word
    // of it. `Unknown u` together with an empty struct gives only the unknown type, because
    // emptiness is tested in stage 5. Moving a check to another stage breaks this table first.
    expectReports({
        {"no declaration", "", {}},
        {"stage 1 only: a qualified field name, an empty struct",
         ns("g", U1, "struct S { int32 a::b; };\nstruct E { };"),
         {"a.ktl:2:18: a type reference a::b is used as an identifier at a.ktl:2:18."}},
        {"stage 1 runs both checks", ns("g", U1, "struct class { int32 a::b; };"),
         {"a.ktl:2:8: class is an identifier reserved by korvid.",
          "a.ktl:2:22: a type reference a::b is used as an identifier at a.ktl:2:22."}},
        {"stage 2 hides an unknown type",
         ns("a", U1, "club C;") + "\n" + ns("b", U1, "struct S { Unknown u; };"),
         {"a.ktl:4:1: The namespace name b for uuid {00000000-0000-0000-0000-000000000001} is different from the "
          "previous definition a at a.ktl:1:1."}},
        {"stage 3 hides an unknown type", ns("g", U1, "club C;\nenum C { a };\nstruct S { Unknown u; };"),
         {"a.ktl:3:6: The identifier C is already used by club C at a.ktl:2:1."}},
        {"stage 4 hides an empty struct", ns("g", U1, "struct S { Unknown u; };\nstruct E { };"),
         {"a.ktl:2:12: The type g::Unknown is unknown."}},
        {"stage 5 runs every checker", ns("g", U1, "struct E { };\nenum M { a, a };"),
         {"a.ktl:2:8: The struct E is empty.", "a.ktl:3:13: The case a for enum M is already defined at a.ktl:3:10."}},
    });
}

// A conflict is reported at the later declaration and refers to the first one, so a third name for
// one uuid is still compared with A, not with B. Uuids are compared and printed in lower case.
TEST(KTLSourceReport, IdentifiersAndNameSpaces) {
    expectReports({
        {"one namespace in two blocks", ns("a", U1, "club C;") + "\n" + ns("a", U1, "club D;"), {}},
        {"three names for one uuid",
         ns("A", U1, "") + "\n" + ns("B", U1, "") + "\n" + ns("C", U1, ""),
         {"a.ktl:4:1: The namespace name B for uuid {00000000-0000-0000-0000-000000000001} is different from the "
          "previous definition A at a.ktl:1:1.",
          "a.ktl:7:1: The namespace name C for uuid {00000000-0000-0000-0000-000000000001} is different from the "
          "previous definition A at a.ktl:1:1."}},
        {"one name with two uuids, upper-case hex",
         ns("A", U1, "") + "\n" + ns("A", "{0000000A-0000-0000-0000-00000000000B}", ""),
         {"a.ktl:4:1: The namespace uuid {0000000a-0000-0000-0000-00000000000b} for A is different from the "
          "previous definition {00000000-0000-0000-0000-000000000001} at a.ktl:1:1."}},
        {"the nil uuid", ns("g", "{00000000-0000-0000-0000-000000000000}", "club C;"),
         {"a.ktl:1:1: The namespace uuid {00000000-0000-0000-0000-000000000000} for g is the uuid of the global "
          "namespace."}},
        {"a club above a concept of one name", ns("g", U1, "club X;\nconcept X;"),
         {"a.ktl:2:6: The identifier X is already used by concept X at a.ktl:3:1."}},
        {"three structs of one name", ns("g", U1, "struct S { int32 a; };\nstruct S { int32 a; };\nstruct S { int32 a; };"),
         {"a.ktl:3:8: The identifier S is already used by struct S at a.ktl:2:1.",
          "a.ktl:4:8: The identifier S is already used by struct S at a.ktl:2:1."}},
        {"the first is documented", ns("g", U1, "\"\"\"doc\"\"\"\nconcept X;\nenum X { a };"),
         {"a.ktl:4:6: The identifier X is already used by concept X at a.ktl:2:1."}},
        {"one name in two namespaces", ns("a", U1, "club X;") + "\n" + ns("b", U2, "club X;"), {}},
        {"a struct and an attachment of one name",
         ns("g", U1, "concept K;\nstruct S { int32 a; };\nattachment<K, int32> S;"), {}},
        {"a qualified case", ns("g", U1, "enum E { a::b };"),
         {"a.ktl:2:10: a type reference a::b is used as an identifier at a.ktl:2:10."}},
        {"qualified function and parameter names pass",
         "function_pool p " + U1 + " { void a::f(int32 b::x); };", {}},
        {"a qualified namespace name", ns("a::b", U1, ""),
         {"a.ktl:1:11: a type reference a::b is used as an identifier at a.ktl:1:11."}},
    });
}

// Inside a namespace a bare name means that namespace only: Point in geo becomes geo::Point and is
// unknown even if another namespace has a Point. A pool belongs to no namespace, so there a bare
// name is searched in all of them, and two hits are ambiguous until the name is qualified.
TEST(KTLSourceReport, Resolution) {
    const std::string point = "struct Point { int32 x; };";
    // An attachment key is reported at the attachment name, not at the key, so the unknown
    // document at column 18 comes before the key at column 27. Counts may be 0, and 2.5 is read as
    // 2. The byte limit includes the element size: 9223372036854775807 int8 elements just fit, the
    // same number of floats needs four times as much, and 2^32 x 2^32 doubles need 2^67 bytes.
    expectReports({
        {"a bare name only in its namespace", ns("geo", U1, "struct S { Point p; };") + "\n" + ns("o", U2, point),
         {"a.ktl:2:12: The type geo::Point is unknown."}},
        {"ambiguous in a pool",
         ns("a", U1, point) + "\n" + ns("b", U2, point) + "\nfunction_pool p " + U3 + " { void f(Point p); };",
         {"a.ktl:7:65: The type Point is ambiguous, candidates are a::Point, b::Point."}},
        {"qualified in a pool", ns("a", U1, point) + "\n" + ns("b", U2, point) +
                                    "\nfunction_pool p " + U3 + " { void f(a::Point p); };", {}},
        {"a parent that is a club", ns("geo", U1, "club Shape;\nconcept C is a Shape;"),
         {"a.ktl:3:9: The type P=geo::Shape in concept T isa P is not a concept."}},
        {"a keyword parent", ns("geo", U1, "concept C is a int32;"),
         {"a.ktl:2:9: The type P=int32 in concept T isa P is not a concept."}},
        {"an unknown parent", ns("geo", U1, "concept C is a geo::Shape;"),
         {"a.ktl:2:9: The type P=geo::Shape in concept T isa P is unknown."}},
        {"a membership of two unknown names", ns("g", U1, "membership A B;"),
         {"a.ktl:2:1: The type Cl=g::A in membership Cl Co is unknown.",
          "a.ktl:2:1: The type Co=g::B in membership Cl Co is unknown."}},
        {"a membership of the wrong kinds", ns("g", U1, "concept A;\nclub B;\nmembership A B;"),
         {"a.ktl:4:1: The type Cl=g::A in membership Cl Co is not a club.",
          "a.ktl:4:1: The type Co=g::B in membership Cl Co is not a concept."}},
        {"numeric elements", ns("g", U1, "struct S { vec<double, 3> v; mat<int8, 2, 2> m; vec<geo::float, 3> q; vec<string, 3> s; };"),
         {"a.ktl:2:53: The type T=geo::float in vec<T, size> must be a numeric type.",
          "a.ktl:2:75: The type T=string in vec<T, size> must be a numeric type."}},
        {"a mat of strings", ns("g", U1, "struct S { mat<string, 2, 2> m; };"),
         {"a.ktl:2:16: The type T=string in mat<T, cols, rows> must be a numeric type."}},
        {"key of any", ns("g", U1, "struct S { key<any_concept> a; key<any> b; };"),
         {"a.ktl:2:36: The type T=any in Key<T> must be a concept, a club or any_concept."}},
        {"a key of a struct", ns("g", U1, "struct T { int32 a; };\nstruct S { key<T> k; };"),
         {"a.ktl:3:16: The type T=g::T in Key<T> must be a concept, a club or any_concept."}},
        {"a concept as a plain type", ns("geo", U1, "concept Shape;\nstruct S { optional<map<string, Shape>> s; any_concept a; };"),
         {"a.ktl:3:33: The type geo::Shape must redefined as key<geo::Shape>",
          "a.ktl:3:44: The type any_concept must redefined as key<any_concept>"}},
        {"keywords as plain types", ns("g", U1, "struct S { any a; void v; blob b; uuid u; };"), {}},
        {"an attachment key and its document", ns("g", U1, "attachment<Nope, Missing> doc;"),
         {"a.ktl:2:18: The type g::Missing is unknown.", "a.ktl:2:27: The type K=g::Nope in attachment<K, D> is unknown."}},
        {"an attachment keyed by any", ns("g", U1, "attachment<any, int32> doc;"),
         {"a.ktl:2:24: The type K=any in attachment<K, D> must be a concept, a club or any_concept."}},
        {"every failing leaf", ns("g", U1, "struct S { tuple<A, B> t; };"),
         {"a.ktl:2:18: The type g::A is unknown.", "a.ktl:2:21: The type g::B is unknown."}},
        {"negative and oversized counts",
         ns("g", U1, "struct S { vec<float, -3> v; mat<float, 2, 99999999999999999999> m; };"),
         {"a.ktl:2:23: The number -3 in vec<T, size> must be a count from 0 to 9223372036854775807.",
          "a.ktl:2:44: The number 99999999999999999999 in mat<T, cols, rows> must be a count from 0 to "
          "9223372036854775807."}},
        {"a fraction reads its leading integer", ns("g", U1, "struct S { vec<float, 2.5> v; vec<int8, 0> e; };"), {}},
        {"arrays past 2^63 - 1 bytes",
         ns("g", U1, "struct S { vec<float, 9223372036854775807> v; mat<double, 4294967296, 4294967296> m; "
                     "vec<int8, 9223372036854775807> fits; };"),
         {"a.ktl:2:16: The type vec<float, 9223372036854775807> exceeds 2^63 - 1 bytes.",
          "a.ktl:2:51: The type mat<double, 4294967296, 4294967296> exceeds 2^63 - 1 bytes."}},
    });
}

// Being on a circle and merely leading into one are treated differently by kind. A concept whose
// parents run into a circle is reported along with its members, but a struct or namespace that
// only uses a member of a circle is not. A namespace in several blocks is reported once for each
// block.
TEST(KTLSourceReport, Recursion) {
    // For structs, optional, map, variant and vector all count as containing their element types,
    // while a key does not. The message names the next struct on the circle: P holds Base and then
    // Q, and Q leads back, so P is recursive with Q. Names are followed in resolved form, which
    // keeps a::P and b::P apart.
    expectReports({
        {"two namespaces using each other",
         ns("a", U1, "struct A { b::B x; };") + "\n" + ns("b", U2, "struct B { int32 y; };\nattachment<a::K, int32> d;") +
             "\n" + ns("a", U1, "concept K;") + "\n" + ns("c", U3, "struct C { a::A a; };"),
         {"a.ktl:1:11: The namespace a is recursive with b.", "a.ktl:4:11: The namespace b is recursive with a.",
          "a.ktl:8:11: The namespace a is recursive with b."}},
        {"a concept its own parent", ns("geo", U1, "concept A is a A;"),
         {"a.ktl:2:9: The concept geo::A is recursive with geo::A."}},
        {"a concept circle and one leading into it", ns("geo", U1, "concept A is a B;\nconcept B is a A;\nconcept C is a A;"),
         {"a.ktl:2:9: The concept geo::A is recursive with geo::B.",
          "a.ktl:3:9: The concept geo::B is recursive with geo::A.",
          "a.ktl:4:9: The concept geo::C is recursive with geo::A."}},
        {"one written name in two namespaces is no circle",
         ns("a", U1, "concept A is a P;\nconcept P is a b::X;") + "\n" + ns("b", U2, "concept X is a P;\nconcept P;"), {}},
        {"a long chain ends", ns("g", U1, "concept A;\nconcept B is a A;\nconcept C is a B;\nconcept D is a C;"), {}},
        {"a struct in its own containers",
         ns("geo", U1, "struct S { optional<S> a; };\nstruct T { map<string, variant<int32, T>> b; };"),
         {"a.ktl:2:8: The struct geo::S is recursive with geo::S.",
          "a.ktl:3:8: The struct geo::T is recursive with geo::T."}},
        {"two structs and one outside the circle",
         ns("geo", U1, "struct A { B b; };\nstruct B { A a; };\nstruct C { A a; };"),
         {"a.ktl:2:8: The struct geo::A is recursive with geo::B.",
          "a.ktl:3:8: The struct geo::B is recursive with geo::A."}},
        {"the search order decides the name",
         ns("geo", U1, "struct P { Base b; Q q; };\nstruct Q { Base b; P p; };\nstruct Base { int32 x; };"),
         {"a.ktl:2:8: The struct geo::P is recursive with geo::Q.",
          "a.ktl:3:8: The struct geo::Q is recursive with geo::P."}},
        {"a key is no structure", ns("geo", U1, "concept C;\nstruct S { key<C> k; vector<S> s; };"),
         {"a.ktl:3:8: The struct geo::S is recursive with geo::S."}},
    });
}

TEST(KTLSourceReport, Duplicates) {
    // Each pool stays on a single line because the expected columns are counted through its uuid.
    // The function pairs differ in parameters and return type or mutability, which shows that a
    // name may be used once per pool regardless of signature.
    const std::string pools = "function_pool tools " + U1 + " { void f(int32 a, int32 a); int32 f(); };\n" +
                              "function_pool tools " + U2 + " { };\n" + "attachment_function_pool tools " + U3 +
                              " { mutable void g(int32 b, int32 b); void g(); };";
    expectReports({
        {"cases, fields and variants",
         ns("g", U1, "enum E { Red, red, Red, Red };\nstruct S { int32 a; variant<int32, string, int32> a; "
                     "vector<variant<int32, int32>> v; };"),
         {"a.ktl:2:20: The case Red for enum E is already defined at a.ktl:2:10.",
          "a.ktl:2:25: The case Red for enum E is already defined at a.ktl:2:10.",
          "a.ktl:3:21: The type int32 is duplicated in variant<int32, string, int32> at a.ktl:3:29.",
          "a.ktl:3:51: The field a of struct S is already defined at a.ktl:3:18.",
          "a.ktl:3:54: The type int32 is duplicated in vector<variant<int32, int32>> at a.ktl:3:69."}},
        {"attachments across blocks",
         ns("g", U1, "concept K;\nattachment<K, int32> d;\nattachment<g::K, int32> d;") + "\n" +
             ns("g", U1, "attachment<K, string> d;\nattachment<K, int32> e;"),
         {"a.ktl:7:23: the attachment<K, D> d where K=K is already defined at a.ktl:3:22."}},
        {"pools, functions and parameters", pools,
         {"a.ktl:1:84: The function parameter a is already defined at a.ktl:1:75.",
          "a.ktl:1:94: The function f is already defined at a.ktl:1:67.",
          "a.ktl:2:15: The identifier tools is already used by the pool function_pool tools at a.ktl:1:15.",
          "a.ktl:3:103: The function parameter b is already defined at a.ktl:3:94.",
          "a.ktl:3:112: The function g is already defined at a.ktl:3:86."}},
    });
}

TEST(KTLSourceReport, ReservedAndLimits) {
    std::string cases256, cases257, members256, members257;
    for (int i = 0; i < 257; ++i) {
        // Distinct names keep the duplicate check quiet, so the limit is the only rule that can
        // fail.
        std::string name = "c" + std::to_string(i);
        // A different size makes each member a different type, for the same reason. Sizes run from
        // 1 to 257.
        std::string type = "vec<int32, " + std::to_string(i + 1) + ">";
        // The last round, i = 256, is left out here, so these lists end one entry below the others
        // and sit exactly on the limit.
        if (i < 256) {
            // No separator before the first entry, since the grammar accepts neither a leading nor
            // a trailing comma.
            cases256 += (i ? ", " : "") + name;
            members256 += (i ? ", " : "") + type;
        }
        cases257 += (i ? ", " : "") + name;
        members257 += (i ? ", " : "") + type;
    }
    // Reserved words match by exact case: None and True are refused as declaration names, Class is
    // not. Members follow a different list, so a field may be called let although a pool may not,
    // and cases and attachments may even be called class. Exceeding a limit gives one message for
    // the whole declaration, at the enum name or at the outermost type, here column 12 where
    // `optional<` begins, rather than one for each surplus entry.
    expectReports({
        {"reserved declaration names", ns("None", U1, "concept True;\nstruct Class { int32 none; };") + "\n" +
                                           "function_pool let " + U2 + " { };",
         {"a.ktl:1:11: None is an identifier reserved by korvid.", "a.ktl:2:9: True is an identifier reserved by korvid.",
          "a.ktl:5:15: let is an identifier reserved by korvid."}},
        {"reserved members, functions and parameters",
         ns("g", U1, "struct S { int32 hash; int32 let; int32 type; };") + "\nfunction_pool p " + U2 +
             " { void copy(int32 number, int32 at); };\nattachment_function_pool q " + U3 +
             " { void class(int32 class); };",
         {"a.ktl:2:18: The field hash of struct S uses a reserved identifier by korvid.",
          "a.ktl:2:41: The field type of struct S uses a reserved identifier by korvid.",
          "a.ktl:4:63: The function copy uses a reserved identifier by korvid.",
          "a.ktl:4:74: The function parameter number uses a reserved identifier by korvid.",
          "a.ktl:5:74: The function class uses a reserved identifier by korvid.",
          "a.ktl:5:86: The function parameter class uses a reserved identifier by korvid."}},
        {"an empty struct named class reports the name only", ns("g", U1, "struct class { };"),
         {"a.ktl:2:8: class is an identifier reserved by korvid."}},
        {"a case and an attachment named class", ns("g", U1, "concept K;\nenum E { class };\nattachment<K, int32> class;"), {}},
        {"256 cases pass", ns("g", U1, "enum E { " + cases256 + " };"), {}},
        {"257 cases", ns("g", U1, "enum E { " + cases257 + " };"),
         {"a.ktl:2:6: too many case for an enum E (cases are limited to 256)."}},
        {"256 members pass", ns("g", U1, "struct S { variant<" + members256 + "> v; };"), {}},
        {"257 members at the outer type", ns("g", U1, "struct S { optional<variant<" + members257 + ">> v; };"),
         {"a.ktl:2:12: variant element types are limited to 256."}},
    });
}

TEST(KTLSourceReport, DefaultValues) {
    auto field = [](const std::string& declaration) {
        return ns("g", U1, "enum Mode { read, write };\nconcept Item;\nstruct Pair { uint8 a; string b; };\nstruct S { " +
                               declaration + " };");
    };
    // The line is fixed at 5 to match the layout of field; adding a helper type there means
    // changing it here. The recursive case builds its source with ns directly and so spells out
    // its positions.
    auto at = [](const std::string& column, const std::string& message) { return "a.ktl:5:" + column + ": " + message; };
    // A wrong list length does not stop the element checks, which go on up to the shorter count:
    // {1, 2, 3} for tuple<uint8, string> also reports that 2 is not a string, and 3 is not looked
    // at. mat<float, 2, 3> takes 2 lists of 3. Integers drop a fraction, so 1.9 fits uint8, but -0
    // is refused for its sign. The double 2e-324 rounds to zero and fails, while 5e-324 is still
    // representable. Nested defaults are followed only as deep as the literal goes, which ends the
    // check of a recursive struct.
    expectReports({
        {"fitting integers", field("uint8 a = 255; int8 b = -128; uint8 c = 1.9; int64 d = -9223372036854775808;"), {}},
        {"integers out of range", field("uint8 a = 256; uint8 b = -0; int8 c = 128; uint8 d = 300.5; uint64 e = 18446744073709551616;"),
         {at("22", "the literal 256 is in not the range of uint8."), at("37", "the literal -0 is in not the range of uint8."),
          at("50", "the literal 128 is in not the range of int8."),
          at("65", "the literal 300.5 is in not the range of uint8."),
          at("83", "the literal 18446744073709551616 is in not the range of uint64.")}},
        {"floats and doubles", field("float a = 1e39; double b = 1e-400; float c = 1e-50;"),
         {at("22", "the literal 1e39 is in not the range of float."),
          at("39", "the literal 1e-400 is in not the range of double.")}},
        {"subnormal doubles pass, an underflow to zero does not",
         field("double a = 5e-324; double b = 1e-310; double c = 2e-324;"),
         {at("61", "the literal 2e-324 is in not the range of double.")}},
        {"wrong kinds", field("bool a = 1; uint8 b = true; string c = 1; uuid d = \"x\"; Mode m = 1; Mode n = .append;"),
         {at("21", "the literal 1 is not a bool."), at("34", "the literal true is not a number."),
          at("51", "the literal 1 is not a string."), at("63", "the literal \"x\" is in not an uuid."),
          at("77", "the literal 1 is in not an enum case."), at("89", ".append is in not a case of the enum Mode.")}},
        {"lists", field("vec<float, 3> v = {1, 2}; vec<float, 2> w = 1; mat<float, 2, 3> m = {{1, 2}, {3, 4}};"),
         {at("30", "the length of the list must be 3."), at("56", "the literal 1 is not a list of literals."),
          at("81", "the length of the list must be 3."), at("89", "the length of the list must be 3.")}},
        {"tuples pair up to the shorter count", field("tuple<uint8, string> t = {1}; tuple<uint8, string> u = {1, 2, 3};"),
         {at("37", "the length of the list must be 2."), at("67", "the length of the list must be 2."),
          at("71", "the literal 2 is not a string.")}},
        {"map entries and optionals", field("map<uint8, uint8> m = {{1, 2}, {3}}; optional<uint8> o = 300;"),
         {at("43", "the length of the list must be 2."), at("69", "the literal 300 is in not the range of uint8.")}},
        {"types without literals",
         field("key<Item> k = 1; variant<int32, string> v = 1; blob b = 1; any a = 1; blob_id i = 1;"),
         {at("26", "the type key<T> where T=Item cannot be initialized."),
          at("56", "The type variant<int32, string> cannot be initialized."),
          at("68", "The type blob cannot be initialized."), at("79", "The type any cannot be initialized."),
          at("94", "The type blob_id cannot be initialized.")}},
        {"structure members", field("Pair p = {1}; Pair q = {300, \"x\"};"),
         {at("21", "the length of the list must be 2."), at("36", "the literal 300 is in not the range of uint8.")}},
        {"an escaped surrogate decodes to no UTF-8", field("string s = \"\\ud83d\\ude00\"; string t = \"\\u00e9\";"),
         {at("23", "the literal \"\\ud83d\\ude00\" is not a valid UTF-8 string.")}},
        {"a recursive struct stays finite", ns("g", U1, "struct R { int32 x; optional<R> r = {1, {2, {3}}}; };"),
         {"a.ktl:2:8: The struct g::R is recursive with g::R.", "a.ktl:2:45: the length of the list must be 2."}},
    });
}

} // namespace KORVID_UNITY_ID
