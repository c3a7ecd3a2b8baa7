#include "Korvid_TestKTLSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvid;
using Korvid::Test::parseKTL;

namespace {

const std::string U1 = "{00000000-0000-0000-0000-000000000001}";
const std::string U2 = "{00000000-0000-0000-0000-000000000002}";
const std::string U3 = "{00000000-0000-0000-0000-000000000003}";

std::string ns(const std::string& name, const std::string& uuid, const std::string& body) {
    return "namespace " + name + " " + uuid + " {\n" + body + "\n};";
}

struct ReportCase {
    const char* what;
    std::string source;
    std::vector<std::string> errors;
};

void expectReports(const std::vector<ReportCase>& cases) {
    for (const auto& c : cases) {
        auto outcome = parseKTL(c.source);
        EXPECT_EQ(outcome.errors, c.errors) << c.what << "\n" << c.source;
        EXPECT_EQ(outcome.ok, c.errors.empty()) << c.what;
    }
}

} // namespace

TEST(KTLSourceReport, LexerEdgeCases) {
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
