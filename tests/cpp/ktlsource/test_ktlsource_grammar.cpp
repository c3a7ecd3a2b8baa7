/*
 * Pins the generated KTL lexer and parser, and the helpers built on them, at the level of single
 * tokens and type entries. The token numbers tie the tests together: the tables below list them,
 * and the wording and resolution tests use the bare numbers. Lexer tests turn text into tokens,
 * while the type-stack and inspector tests build their input by hand and need no parse. A change
 * in the grammar that renumbers tokens therefore shows up in several tests at once.
 */
#include "KTLLexer.h"
#include "KTLParser.h"
#include "Korvid_KTLPDefinitionsInspector.h"
#include "Korvid_KTLPListener.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPSyntaxWording.h"
#include "Korvid_TestSupport.h"

#include <antlr4-runtime.h>
#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// The index is the token type. Slot 0 is blank because ANTLR numbers types from 1, and the
// literals fill 1 to 31. A literal inserted in the grammar shifts all later numbers. Type keywords
// such as 'key<' include the bracket, so one token both names the type and opens it.
const std::vector<std::string> kLiterals = {
    "",           "'namespace'", "'{'",        "'}'",         "';'",        "'concept'",
    "'is a'",     "'club'",      "'membership'", "'enum'",    "','",        "'struct'",
    "'attachment<'", "'>'",      "'function_pool'", "'('",    "')'",        "'attachment_function_pool'",
    "'mutable'",  "'key<'",      "'vec<'",     "'mat<'",      "'variant<'", "'optional<'",
    "'tuple<'",   "'vector<'",   "'set<'",     "'map<'",      "'xarray<'",  "'='",
    "'true'",     "'false'"};
// These follow the literals: IDENTIFIER is type 32 and COMMENT is 39.
const std::vector<std::string> kSymbols = {"IDENTIFIER", "CASE", "DOCSTR", "STRING", "NUMBER", "UUID", "WS", "COMMENT"};

// The tokens of a text, as the lexer makes them.
std::vector<std::string> lexed(const std::string& text) {
    // The input must outlive the tokens, since a token reads its text back from the stream.
    antlr4::ANTLRInputStream input(text);
    ::KTLP::KTLLexer lexer(&input);
    // Without listeners, characters that match no rule are dropped silently, so expected lists
    // leave them out.
    lexer.removeErrorListeners();
    std::vector<std::string> tokens;
    // A keyword shows as its quoted literal and any other token as its rule name, as in
    // "'club':club" and "CASE:.Red_1".
    for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken())
        tokens.push_back(lexer.getVocabulary().getDisplayName(token->getType()) + ":" + token->getText());
    return tokens;
}

} // namespace

// Guards the names and numbers that error wording and tools look up at run time.
TEST(KTLSourceGrammar, VocabularyAndRules) {
    antlr4::ANTLRInputStream input("");
    ::KTLP::KTLLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    ::KTLP::KTLParser parser(&tokens);
    const auto& vocabulary = parser.getVocabulary();
    // A type has either a literal name or a symbolic name, and the other one is blank.
    for (size_t type = 0; type < kLiterals.size(); ++type) {
        EXPECT_EQ(vocabulary.getLiteralName(type), kLiterals[type]) << type;
        EXPECT_EQ(vocabulary.getSymbolicName(type), "") << type;
    }
    for (size_t i = 0; i < kSymbols.size(); ++i) {
        EXPECT_EQ(vocabulary.getSymbolicName(32 + i), kSymbols[i]);
        EXPECT_EQ(vocabulary.getLiteralName(32 + i), "");
    }
    EXPECT_EQ(vocabulary.getMaxTokenType(), 39u);
    EXPECT_EQ(vocabulary.getDisplayName(antlr4::Token::EOF), "EOF");
    // The rules, with "namespace" and "concept" renamed for the C++ target.
    EXPECT_EQ(parser.getRuleNames(),
              (std::vector<std::string>{
                  "definitions", "definition", "namespace_", "namespaceDefinitions", "namespaceDefinition",
                  "concept_", "isa", "club", "membership", "enumeration", "enumerationCases", "enumerationCase",
                  "structure", "structureFields", "structureField", "attachment", "functionPool", "functions",
                  "function", "attachmentFunctionPool", "attachmentFunctions", "attachmentFunction",
                  "attachmentMutable", "functionReturnType", "functionParameters", "functionParameter", "types",
                  "type", "defaultValue", "literal", "literalList", "literalListMembers", "literalValue"}));
    // The 31 unnamed rules T__0 to T__30 belong to token types 1 to 31. The named ones include
    // helpers such as LETTER and ESC, which have no token type and are missing from kSymbols.
    std::vector<std::string> lexerRules;
    for (int i = 0; i <= 30; ++i)
        lexerRules.push_back("T__" + std::to_string(i));
    for (const char* rule : {"IDENTIFIER", "LETTER", "CASE", "DOCSTR", "STRING", "ESC", "UNICODE", "HEX", "NUMBER",
                             "UUID", "INT", "EXP", "WS", "COMMENT"})
        lexerRules.push_back(rule);
    EXPECT_EQ(lexer.getRuleNames(), lexerRules);
    EXPECT_EQ(lexer.getChannelNames(), (std::vector<std::string>{"DEFAULT_TOKEN_CHANNEL", "HIDDEN"}));
    EXPECT_EQ(lexer.getModeNames(), std::vector<std::string>{"DEFAULT_MODE"});
    EXPECT_EQ(lexer.getGrammarFileName(), "KTL.g4");
    EXPECT_EQ(parser.getGrammarFileName(), "KTL.g4");
}

// The longest match wins, and between equal lengths the keyword beats IDENTIFIER. So "namespaces"
// is a name, while "namespace" is a keyword.
TEST(KTLSourceGrammar, LongestMatchFirst) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // Some splits look odd but follow from the rules. "is a" contains its blank and wins over
    // "is", so "is alpha" leaves "lpha". An exponent takes no leading zero, so 1e05 gives 1e0 and
    // 5. A fraction needs a digit, so 1.e5 gives 1 and the case .e5. Strings may run across lines.
    const std::vector<Case> cases = {
        {"namespaces namespace True true Struct", {"IDENTIFIER:namespaces", "'namespace':namespace", "IDENTIFIER:True",
                                                   "'true':true", "IDENTIFIER:Struct"}},
        {"is a isa is alpha", {"'is a':is a", "IDENTIFIER:isa", "'is a':is a", "IDENTIFIER:lpha"}},
        {"a::b .Red_1 key<", {"IDENTIFIER:a::b", "CASE:.Red_1", "'key<':key<"}},
        {"0 -0 -1.5 1e5 2E+3 4e-1 1e05 1.e5", {"NUMBER:0", "NUMBER:-0", "NUMBER:-1.5", "NUMBER:1e5", "NUMBER:2E+3",
                                              "NUMBER:4e-1", "NUMBER:1e0", "NUMBER:5", "NUMBER:1", "CASE:.e5"}},
        {"007", {"NUMBER:0", "NUMBER:0", "NUMBER:7"}},
        // A braced uuid missing a digit: "{", then what the rest lexes as ("-a" and "-e" are errors).
        {"{ABCDEF01-2345-6789-abcd-ef0123456789} {ABCDEF01-2345-6789-abcd-ef012345678}",
         {"UUID:{ABCDEF01-2345-6789-abcd-ef0123456789}", "'{':{", "IDENTIFIER:ABCDEF01", "NUMBER:-2345", "NUMBER:-6789",
          "IDENTIFIER:bcd", "IDENTIFIER:f012345678", "'}':}"}},
        {"\"a\nb\" \"\\u263a\\\"\\/\"", {"STRING:\"a\nb\"", "STRING:\"\\u263a\\\"\\/\""}},
        {"\"\"\"doc \"\" x\"\"\" \"\"", {"DOCSTR:\"\"\"doc \"\" x\"\"\"", "STRING:\"\""}},
        {"// comment\nclub", {"'club':club"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lexed(c.text), c.tokens) << c.text;
}

// Turns a set of acceptable token types into the words of an error message. Some full sets get a
// summary name; otherwise the tokens are listed one by one.
TEST(KTLSourceGrammar, ExpectedTokenWording) {
    antlr4::ANTLRInputStream input("");
    ::KTLP::KTLLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    ::KTLP::KTLParser parser(&tokens);
    using Set = antlr4::misc::IntervalSet;
    // Signed, because the end of the file has token type -1.
    auto set = [](std::initializer_list<ssize_t> types) {
        Set result;
        for (ssize_t type : types)
            result.add(type);
        return result;
    };
    struct Case {
        Set expected;
        std::string words;
    };
    // The set for "a value" holds seven types. With just three of them, { 2, 30, 36 }, the summary
    // would promise too much, so each is named. An empty set still gives usable words.
    const std::vector<Case> cases = {
        {set({-1, 1, 14, 17, 34}), "a top-level declaration or end of file"},
        {set({32}), "a name"},
        {set({3, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32, 34}), "a type, `}` or a documentation comment"},
        {set({3, 5, 7, 8, 9, 11, 12, 34}), "a definition or `}`"},
        {set({2, 30, 31, 33, 35, 36, 37}), "a value"},
        {set({4, 6}), "`;` or `is a`"},
        {set({3, 10}), "`}` or `,`"},
        {set({2, 30, 36}), "`{`, `true` or a number"},
        {set({}), "more input"},
        {set({33, 34, 35, 37}), "an enumeration case, a documentation comment, a string or a UUID"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Korvid::KTLP::describeExpected(&parser, c.expected, true), c.words) << c.words;
    // A null token is accepted and reads as the end of the input.
    EXPECT_EQ(Korvid::KTLP::describeToken(nullptr), "end of file");
}

// The listener keeps a type as a flat list in prefix order, and _buildType_ turns that list back
// into a tree.
TEST(KTLSourceGrammar, ListenerTypeStack) {
    using Entry = Korvid::KTLP::Listener::TypeStack;
    // Only vec and mat use the two numbers, for their dimensions; container entries carry neither
    // text nor numbers.
    auto entry = [](int32_t kind, std::string text = "", int64_t first = 0, int64_t second = 0) {
        Entry e;
        e.kind = kind;
        e.text = std::move(text);
        e.first = first;
        e.second = second;
        return e;
    };
    struct Case {
        std::vector<Entry> stack;
        std::string representation;
    };
    // A container takes what follows it: Map consumes two types, Vector one. Tuples and variants
    // hold any number, so they need an end marker, which also lets them nest. Vec, Mat and Key
    // carry their element name in the entry itself. A size of -3 passes, so ranges are not checked
    // at this stage.
    const std::vector<Case> cases = {
        {{entry(Entry::Map), entry(Entry::Reference, "string"), entry(Entry::Vector), entry(Entry::Reference, "int32")},
         "map<string, vector<int32>>"},
        {{entry(Entry::TupleBegin), entry(Entry::Reference, "int32"), entry(Entry::TupleBegin),
          entry(Entry::Reference, "bool"), entry(Entry::TupleEnd), entry(Entry::VariantBegin),
          entry(Entry::Reference, "string"), entry(Entry::Reference, "uuid"), entry(Entry::VariantEnd),
          entry(Entry::TupleEnd)},
         "tuple<int32, tuple<bool>, variant<string, uuid>>"},
        {{entry(Entry::Vec, "float", -3)}, "vec<float, -3>"},
        {{entry(Entry::Mat, "float", 2, 3)}, "mat<float, 2, 3>"},
        {{entry(Entry::Key, "Shape")}, "key<Shape>"},
        {{entry(Entry::XArray), entry(Entry::Set), entry(Entry::Optional), entry(Entry::Reference, "A::B")},
         "xarray<set<optional<A::B>>>"},
    };
    Korvid::KTLP::Listener listener;
    // Copies each case, because building consumes the stack it is given. A stack that is not empty
    // afterwards would mean entries were left unread.
    for (auto c : cases) {
        auto node = listener._buildType_(c.stack);
        EXPECT_EQ(node->representation(), c.representation);
        EXPECT_TRUE(c.stack.empty());
    }
    // Running out of entries and meeting an end marker without its beginning are internal errors,
    // so they are thrown and not reported as problems in a source.
    std::vector<Entry> empty;
    KorvidTest::expectError(KorvidTest::caught([&] { listener._buildType_(empty); }), "Korvid.KTLP.Listener",
                            "PanicErrors", 10, "Panic: empty types [_buildType_].");
    std::vector<Entry> end{entry(Entry::TupleEnd)};
    KorvidTest::expectError(KorvidTest::caught([&] { listener._buildType_(end); }), "Korvid.KTLP.Listener",
                            "PanicErrors", 10, "Panic: unhandled TypeStack [_buildType_].");
    EXPECT_EQ(Korvid::KTLP::leadingInteger("2.5"), 2);
    EXPECT_EQ(Korvid::KTLP::leadingInteger("1e3"), 1);
    // One more than the largest signed 64-bit value: overflow gives no value, neither wrapped nor
    // clamped. Above, reading stops at the first character that is not a digit.
    EXPECT_EQ(Korvid::KTLP::leadingInteger("9223372036854775808"), std::nullopt);
}

// Resolves names against two namespaces that each declare an Order, one as a structure and one as
// a concept.
TEST(KTLSourceGrammar, InspectorResolution) {
    auto definitions = Korvid::KTLP::Definitions::make();
    NameSpace shop(UUId::parse("00000000-0000-0000-0000-000000000001"), "Shop");
    NameSpace billing(UUId::parse("00000000-0000-0000-0000-000000000002"), "Billing");
    // Type 32 is IDENTIFIER. Both nodes are made from this one token, so only the namespace tells
    // the two apart.
    antlr4::CommonToken order(32, "Order");
    definitions->structures.push_back(Korvid::KTLP::NodeStructure::make(shop, nullptr, &order, nullptr));
    definitions->concepts.push_back(Korvid::KTLP::NodeConcept::make(billing, nullptr, &order, nullptr));
    auto inspector = Korvid::KTLP::DefinitionsInspector::make(definitions);
    auto global = NameSpace::global();
    auto keyword = inspector->resolve("int32", shop);
    EXPECT_TRUE(keyword.isPrimitive());
    EXPECT_EQ(keyword.typeName().representation(), "int32");
    EXPECT_TRUE(inspector->resolve("any_concept", shop).isKeyable());
    EXPECT_FALSE(inspector->resolve("any", shop).isKeyable());
    // The namespace of the caller comes first, so the bare name is not ambiguous here although
    // Billing has an Order too.
    auto inShop = inspector->resolve("Order", shop);
    EXPECT_TRUE(inShop.isStructure());
    EXPECT_EQ(inShop.name, "Shop::Order");
    // Seen from the global namespace neither one is nearer, so both are returned as candidates and
    // none is picked.
    auto ambiguous = inspector->resolve("Order", global);
    EXPECT_TRUE(ambiguous.isAmbiguous());
    EXPECT_EQ(ambiguous.candidates, (std::vector<std::string>{"Billing::Order", "Shop::Order"}));
    // Keywords belong to no namespace, so a qualified one is not found. The result keeps the name
    // as written, for use in a message.
    auto unknown = inspector->resolve("Shop::int32", global);
    EXPECT_TRUE(unknown.isUnknown());
    EXPECT_EQ(unknown.name, "Shop::int32");
    // Callers have to test the kind before using an accessor: an unknown result has no type name,
    // and a structure cannot be read as a club or an enumeration.
    KorvidTest::expectError(KorvidTest::caught([&] { unknown.typeName(); }), "Korvid.KTLP.DefinitionsInspector",
                            "PanicErrors", 10, "Panic: Result::Type is not handled [typeName].");
    KorvidTest::expectError(KorvidTest::caught([&] { inShop.asClub(); }), "Korvid.KTLP.DefinitionsInspector",
                            "PanicErrors", 10, "Panic: not a club [asClub].");
    KorvidTest::expectError(KorvidTest::caught([&] { inShop.asEnumeration(); }), "Korvid.KTLP.DefinitionsInspector",
                            "PanicErrors", 10, "Panic: not a enum [asEnumeration].");
}

} // namespace KORVID_UNITY_ID
