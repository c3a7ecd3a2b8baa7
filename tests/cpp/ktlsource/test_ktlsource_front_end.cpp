/*
 * Checks how KTL sources travel from strings, files and folders to registered runtime definitions.
 * KTLBuilder joins named parts into one text and keeps the line range of each, so that a parse
 * error can be placed relative to the part it came from. Problems in the grammar or meaning of a
 * source are gathered in a KTLParseReport, while missing paths, failing streams and bytes that are
 * not UTF-8 are thrown. Tests that need real files use the KTLSourceFiles fixture; the others work
 * on strings, often through parseKTL. A KTLSourceMap can be passed along to collect spans, and it
 * keeps growing when several parses share it.
 */
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLLiteral.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLType.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_TestKTLSource.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using Korvid::Test::parseKTL;
namespace fs = std::filesystem;

namespace {

// The braces are part of the uuid token, so the constant can be spliced straight after a namespace
// name. Its 38 characters count towards the error column that NestingIsBounded expects.
const std::string U1 = "{00000000-0000-0000-0000-000000000001}";

// Gives each test its own folder under the system's temporary path and deletes it afterwards, so
// no test sees the files of another.
class KTLSourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process.
        _dir = fs::temp_directory_path() / ("korvid_test_ktlsource_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids are reused, so a folder of
        // the same name may still hold old files.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Takes a name relative to the test's folder and creates the folders in between, so
    // "defs/sub/y.ktl" needs no preparation. An existing file of that name is overwritten.
    fs::path put(const std::string& name, const std::string& text) const {
        fs::path path = _dir / name;
        fs::create_directories(path.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a test can read the path. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path _dir;
};

// Returns the source names in a fixed order, because a directory is listed in no particular order
// and the parts cannot be compared as they come.
std::vector<std::string> sortedSources(const KTLBuilder& builder) {
    std::vector<std::string> sources;
    for (const auto& part : builder.parts())
        sources.push_back(part->source());
    std::sort(sources.begin(), sources.end());
    return sources;
}

} // namespace

TEST(KTLSourceBuilder, LineRanges) {
    auto builder = KTLBuilder::make();
    EXPECT_EQ(builder->content(), "");
    // The offset is the line at which the next part will start, hence 1 while nothing has been
    // appended.
    EXPECT_EQ(builder->lineOffset(), 1u);
    EXPECT_EQ(builder->part(1), nullptr);
    EXPECT_EQ(builder->lastPart(), nullptr);
    builder->append("one", "a");
    // A newline at the end opens one more line, so this text spans three: "b", "c" and an empty
    // one.
    builder->append("two", "b\nc\n");
    // A carriage return followed by a newline counts as one line end, which makes two lines here.
    builder->append("cr", "d\r\ne");
    // Even an empty part takes up a line, so it has a range of its own and can be found by line.
    builder->append("empty", "");
    std::vector<std::string> parts;
    for (const auto& part : builder->parts())
        parts.push_back(part->representation());
    EXPECT_EQ(parts, (std::vector<std::string>{"[1-1]:one", "[2-4]:two", "[5-6]:cr", "[7-7]:empty"}));
    EXPECT_EQ(builder->lineOffset(), 8u);
    // Each part is followed by one added newline. "b\nc\n" therefore ends in two of them, and the
    // last two characters are the ends of "e" and of the empty part.
    EXPECT_EQ(builder->content(), "a\nb\nc\n\nd\r\ne\n\n");
    EXPECT_EQ(builder->part(0), nullptr);
    EXPECT_EQ(builder->part(8), nullptr);
    EXPECT_EQ(builder->part(4)->source(), "two");
    EXPECT_EQ(builder->part(4)->relativeLine(4), 3u);
    EXPECT_EQ(builder->lastPart()->source(), "empty");
    // The end of file lies on the line just past the last part.
    EXPECT_EQ(builder->part(5)->relativeLine(7), 3u);
}

// Errors come out ordered by source, then line, then column, then message, whatever the order in
// which they were added.
TEST(KTLSourceReportOrder, SortedWithoutDuplicates) {
    auto report = KTLParseReport::make();
    EXPECT_FALSE(report->hasError());
    EXPECT_TRUE(report->errors().empty());
    report->add("b.ktl", 1, 1, "x");
    report->add("a.ktl", 10, 1, "x");
    report->add("a.ktl", 9, 30, "x");
    report->add("a.ktl", 9, 4, "x");
    report->add("a.ktl", 9, 4, "x");
    report->add("a.ktl", 0, 0, "unexpected");
    report->add("a.ktl", 0, 0, "The type");
    std::vector<std::string> lines;
    for (const auto& error : report->errors())
        lines.push_back(error->representation());
    EXPECT_EQ(lines, (std::vector<std::string>{"a.ktl:0:0: The type", "a.ktl:0:0: unexpected", "a.ktl:9:4: x",
                                               "a.ktl:9:30: x", "a.ktl:10:1: x", "b.ktl:1:1: x"}));
    std::ostringstream printed;
    KTLHelper::printErrors(report, printed);
    // The first printed line is 20 characters long with its newline, so this also checks that each
    // error ends its own line.
    EXPECT_EQ(printed.str().substr(0, 20), "a.ktl:0:0: The type\n");
    std::ostringstream none;
    KTLHelper::printErrors(KTLParseReport::make(), none);
    EXPECT_EQ(none.str(), "");
}

// A folder yields just the regular files directly inside it whose extension is exactly ".ktl"; a
// single file is taken by itself.
TEST_F(KTLSourceFiles, AssembleFilesAndFolders) {
    put("defs/x.ktl", "namespace g " + U1 + " { club C; };");
    put("defs/a.b.ktl", "function_pool p {00000000-0000-0000-0000-000000000009} { };");
    // A name that is nothing but ".ktl" counts as a stem without an extension. This file, the
    // upper-case one, the one in a subfolder and the folder named like a source must all be passed
    // over.
    put("defs/.ktl", "garbage");
    put("defs/a.KTL", "garbage");
    put("defs/sub/y.ktl", "garbage");
    fs::create_directories(_dir / "defs/folder.ktl");
    auto folder = KTLHelper::assemble(_dir / "defs");
    EXPECT_EQ(sortedSources(*folder),
              (std::vector<std::string>{(_dir / "defs/a.b.ktl").string(), (_dir / "defs/x.ktl").string()}));
    auto file = KTLHelper::assemble(_dir / "defs/x.ktl");
    // A file given directly is named by its file name alone, while files found through a folder
    // carry the full path. Error messages start with that name.
    EXPECT_EQ(sortedSources(*file), std::vector<std::string>{"x.ktl"});
    std::ostringstream out;
    EXPECT_TRUE(KTLHelper::validatePath(_dir / "defs", out));
    EXPECT_EQ(out.str(), "");

    // A path that does not exist throws; it does not give an empty builder, which would parse
    // without complaint.
    auto missing = KorvidTest::caught([&] { KTLHelper::assemble(_dir / "nothing"); });
    KorvidTest::expectError(missing, "Korvid.KTLHelper", "KTLErrors", 30,
                            "no such path " + (_dir / "nothing").string() + " [assemble].");
    // A source that cannot be read is an error naming it, not an empty part.
    fs::create_symlink(_dir / "gone", _dir / "defs/z.ktl");
    // The link points to a name that does not exist, so the folder listing shows an entry whose
    // opening fails.
    auto unreadable = KorvidTest::caught([&] { KTLHelper::assemble(_dir / "defs"); });
    KorvidTest::expectError(unreadable, "Korvid.KTLHelper", "StreamErrors", 0,
                            "fail to open a stream for " + (_dir / "defs/z.ktl").string() + ".");
}

// Definitions written to a file come back with their qualified names, and a target that cannot be
// opened is an error.
TEST_F(KTLSourceFiles, WriteAndReadDefinitions) {
    auto outcome = parseKTL("namespace g " + U1 + " { enum E { a }; struct S { E e = .a; }; };");
    ASSERT_TRUE(outcome.ok);
    auto path = (_dir / "defs.bin").string();
    KTLHelper::writeDefinitions(path, outcome.ktlDefinitions);
    auto read = KTLHelper::readDefinitions(path);
    EXPECT_EQ(read->structures.at(0)->typeName().representation(), "g::S");
    // The parent folders do not exist and writing does not create them, so opening the stream
    // fails.
    auto unwritable = KorvidTest::caught(
        [&] { KTLHelper::writeDefinitions((_dir / "no/such/dir.bin").string(), outcome.ktlDefinitions); });
    EXPECT_EQ(unwritable.domain(), "StreamErrors");
    EXPECT_EQ(unwritable.code(), 0);
}

// Follows one builder with a folder, a file and a literal string through parsing, conversion and
// registration. The parts depend on each other: the second uses concepts and a club declared in
// the first, and the third uses a structure of the second.
TEST_F(KTLSourceFiles, SourcesFromStringsFilesAndAFolderRegister) {
    put("defs/shop.ktl", "namespace Shop " + U1 +
                             " {\n"
                             "    \"\"\" A customer. \"\"\"\n"
                             "    concept Customer;\n"
                             "    concept Vip is a Customer;\n"
                             "    club Members;\n"
                             "    membership Members Vip;\n"
                             "};\n");
    // Opens the namespace Shop again with the same uuid, so bare names such as Customer and
    // Members resolve to the declarations in shop.ktl. Inside the structures, Item is named both
    // bare and qualified, and both forms must lead to the same type.
    put("more.ktl", "namespace Shop " + U1 +
                        " {\n"
                        "    enum Color { red, \"\"\"the green\"\"\" green };\n"
                        "    struct Item { string name = \"a\\tb\\u263a\"; float price = 1; vec<double, 2> pos = {1, 2.5}; "
                        "Color color = .green; uuid id = {ABCDEF00-0000-0000-0000-000000000001}; int32 n = -3; };\n"
                        "    struct Order { vector<Item> items; optional<Shop::Item> first; map<string, Item> byName; "
                        "key<Customer> customer; };\n"
                        "    attachment<Customer, Order> orders;\n"
                        "    attachment<Members, vector<Order>> history;\n"
                        "    attachment<any_concept, string> note;\n"
                        "};\n");
    auto builder = KTLHelper::assemble(_dir / "defs");
    builder->append("more.ktl", KTLHelper::readFile(_dir / "more.ktl"));
    // Function pools stand outside any namespace, so this source names the structure in full as
    // Shop::Item.
    builder->append("pools", "function_pool tools {00000000-0000-0000-0000-0000000000AA} { int32 count(Shop::Item "
                             "item, string text); };\n"
                             "attachment_function_pool edits {00000000-0000-0000-0000-0000000000BB} { mutable void "
                             "rename(string name); bool check(); };");
    // Each call starts with a fresh report and empty outputs, so the two calls share nothing but
    // the builder. Reported errors become test failures that show their text.
    auto parseOnce = [&] {
        auto report = KTLParseReport::make();
        std::shared_ptr<KTLDefinitions> ktl;
        std::shared_ptr<const Definitions> definitions;
        EXPECT_TRUE(KTLHelper::parse(builder, report, ktl, definitions, nullptr));
        for (const auto& error : report->errors())
            ADD_FAILURE() << error->representation();
        return std::make_pair(ktl, definitions);
    };
    auto [ktl, definitions] = parseOnce();
    // Everything below dereferences these two, so the test has to stop here if the parse gave
    // nothing.
    ASSERT_TRUE(ktl && definitions);
    // Passes only if parsing has given the definitions their runtime ids;
    // RuntimeIdsAndDefinitionsFiles shows the error when one is missing.
    EXPECT_NO_THROW(KTLHelper::checkRuntimeIds(ktl, "encode"));
    // Documentation is the text between the triple quotes as written, with its blanks: this one
    // keeps a space at each end, the one on "green" has none.
    EXPECT_EQ(ktl->concepts.at(0)->documentation(), " A customer. ");
    EXPECT_EQ(ktl->concepts.at(1)->parent()->typeName().representation(), "Shop::Customer");
    EXPECT_EQ(ktl->clubs.at(0)->members().at(0)->typeName().representation(), "Shop::Vip");
    EXPECT_EQ(ktl->enumerations.at(0)->members().at(1)->documentation(), "the green");
    const auto& fields = ktl->structures.at(0)->fields();
    std::vector<std::string> defaults;
    for (const auto& field : fields)
        defaults.push_back(field->defaultValue()->representation());
    EXPECT_EQ(defaults, (std::vector<std::string>{"\"a\\tb\xe2\x98\xba\"", "1.000000",
                                                  "{1.000000000000000, 2.500000000000000}", ".green",
                                                  "{ABCDEF00-0000-0000-0000-000000000001}", "-3"}));
    EXPECT_EQ(ktl->structures.at(1)->fields().at(1)->type()->representation(), "optional<Shop::Item>");
    EXPECT_EQ(ktl->attachments.at(2)->keyType()->representation(), "any_concept");
    // Unlike the uuid default above, a pool's uuid is parsed into a value and prints in lower
    // case.
    EXPECT_EQ(ktl->functionPools.at(0)->uuid().bracedRepresentation(), "{00000000-0000-0000-0000-0000000000aa}");
    EXPECT_TRUE(ktl->attachmentFunctionPools.at(0)->functions().at(0)->isMutable());
    EXPECT_FALSE(ktl->attachmentFunctionPools.at(0)->functions().at(1)->isMutable());
    EXPECT_EQ(definitions->attachments().size(), 3u);

    // Parsing must not use up the builder, and registering the same definitions again in one
    // process must give the same digest.
    auto [again, definitionsAgain] = parseOnce();
    EXPECT_EQ(definitions->hexDigest(), definitionsAgain->hexDigest());
}

// Fixes the order of the records in a source map and the exact ends of their spans, which index
// characters of the text from 0 and include the last character.
TEST(KTLSourceMapFill, OrderOfRecords) {
    auto map = KTLSourceMap::make();
    std::string text = "namespace Shop " + U1 +
                       " {\n"
                       "struct Item { int32 count = 5; };\n"
                       "\"\"\"An order.\"\"\"\n"
                       "struct Order { vector<Item> items; string note; };\n"
                       "concept K;\n"
                       "struct Keyed { key<K> k; vec<float, 3> v; };\n"
                       "};";
    auto outcome = parseKTL({{"a.ktl", text}}, map);
    ASSERT_TRUE(outcome.ok) << ::testing::PrintToString(outcome.errors);
    auto references = map->references();
    std::vector<std::string> referents;
    for (const auto& reference : references)
        referents.push_back(reference->referent()->representation());
    // Names appear in the order of their use in the text. The element "float" of vec<float, 3> is
    // absent, since it makes no reference of its own.
    EXPECT_EQ(referents, (std::vector<std::string>{"int32", "Shop::Item", "string", "Shop::K"}));
    std::vector<std::string> types;
    for (const auto& type : map->types())
        types.push_back(type->representation());
    // An element type is recorded before its container, so Shop::Item precedes vector<Shop::Item>.
    EXPECT_EQ(types, (std::vector<std::string>{"int32", "Shop::Item", "vector<Shop::Item>", "string",
                                               "key<Shop::K>", "vec<float, 3>"}));
    std::vector<std::string> declarations;
    for (const auto& declaration : map->declarations())
        declarations.push_back(declaration->identifier());
    // Declarations are grouped by kind, not by position: concept K comes first although two
    // structures precede it in the text.
    EXPECT_EQ(declarations, (std::vector<std::string>{"Shop::K", "Shop::Item", "Shop::Order", "Shop::Keyed"}));
    std::vector<std::string> fields;
    for (const auto& field : map->fields())
        fields.push_back(field->name());
    EXPECT_EQ(fields, (std::vector<std::string>{"count", "items", "note", "k", "v"}));
    ASSERT_EQ(map->nameSpaces().size(), 1u);
    auto name = map->nameSpaces()[0]->nameSpan();
    // "namespace " takes characters 0 to 9, so Shop covers 10 to 13. Lines count from 1, while
    // offsets count from 0.
    EXPECT_EQ(std::make_tuple(name->line(), name->start(), name->stop()), std::make_tuple(1u, 10u, 13u));
    // count: type span "int32 ", declaration "int32 count = 5", default "= 5".
    auto count = map->fields()[0];
    // An offset, not a line number. "struct Item { " is 14 characters long, so "int32" covers 14
    // to 18 and the type span also takes the blank at 19. The equals sign is at 26 and the digit 5
    // at 28.
    uint64_t line2 = text.find("struct Item");
    EXPECT_EQ(count->typeSpan()->start(), line2 + 14);
    EXPECT_EQ(count->typeSpan()->stop(), line2 + 19);
    EXPECT_EQ(count->declarationSpan()->stop(), line2 + 28);
    EXPECT_EQ(count->defaultSpan()->start(), line2 + 26);
    // A documented declaration's block starts at its comment and ends at the semicolon.
    auto order = map->declarations()[2];
    EXPECT_EQ(order->blockSpan()->start(), text.find("\"\"\"An order"));
    EXPECT_EQ(order->blockSpan()->stop(), text.find(";\nconcept K"));
    // A key's type record starts at the element name.
    EXPECT_EQ(map->types()[4]->span()->start(), text.find("K> k"));
    // Converting with or without a map gives the same definitions.
    auto plain = parseKTL(text);
    EXPECT_EQ(plain.definitions->hexDigest(), outcome.definitions->hexDigest());
}

// Malformed bytes raise an exception before any position exists to report, whereas a byte-order
// mark is accepted and does not shift the columns.
TEST(KTLSourceParse, InputThatIsNotUTF8OrStartsWithAMark) {
    // The byte ff never occurs in UTF-8, and ed a0 80 would encode the surrogate U+D800, which
    // UTF-8 forbids.
    for (const std::string& bad : {std::string("club \xff;"), std::string("\xed\xa0\x80")}) {
        auto builder = KTLBuilder::make();
        builder->append("a.ktl", bad);
        auto report = KTLParseReport::make();
        std::shared_ptr<KTLDefinitions> ktl;
        std::shared_ptr<const Definitions> definitions;
        try {
            KTLHelper::parse(builder, report, ktl, definitions, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "UTF-8 string contains an illegal byte sequence");
        }
        // The failure travels by exception alone, so a caller that looks only at the report would
        // miss it.
        EXPECT_FALSE(report->hasError());
    }
    // The runtime drops one leading byte-order mark: columns count from after it.
    auto outcome = parseKTL("\xef\xbb\xbf#");
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"a.ktl:1:1: unexpected character `#`."});
    // Columns count code points; a tab counts one.
    outcome = parseKTL("\t\xc3\xa9#");
    // The tab is column 1, the two-byte letter column 2 and "#" column 3. Counting bytes would put
    // "#" at column 4.
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"a.ktl:1:2: unexpected character `\xc3\xa9`.",
                                                        "a.ktl:1:3: unexpected character `#`."}));
}

// Positions must be relative to the source that holds the error, not to the joined text.
TEST(KTLSourceParse, ErrorsInTheSecondSourceAndAtTheEnd) {
    auto outcome = parseKTL({{"a.ktl", "namespace g " + U1 + " { club C; };"}, {"b.ktl", "\n\nnamespace h " + U1}});
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"b.ktl:4:1: unexpected end of file; expected `{`."});
    outcome = parseKTL({{"a.ktl", "namespace g " + U1 + " { club C; };"}, {"b.ktl", "namespace h " + U1 + " { club C\nclub D; };"}});
    // A missing semicolon is reported at the token found in its place, here on the next line, and
    // not where it was left out.
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"b.ktl:2:1: expected `;` before `club`."});
}

// The depth of types and literals is limited so that hostile or broken input cannot exhaust the
// stack of a parser that works by recursion.
TEST(KTLSourceParse, NestingIsBounded) {
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += "int32";
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // 255 vectors and the int32 inside them make 256 levels, the deepest nesting that passes.
    EXPECT_TRUE(parseKTL("namespace g " + U1 + " { struct S { " + nested(255, "vector<", ">") + " v; }; };").ok);
    auto deep = parseKTL("namespace g " + U1 + " { struct S { " + nested(300, "vector<", ">") + " v; }; };");
    ASSERT_EQ(deep.errors.size(), 1u);
    // The text before the first "vector<" is 12 + 38 + 14 = 64 characters long. 256 openings of 7
    // characters follow, so the 257th starts at column 64 + 1792 + 1 = 1857.
    EXPECT_EQ(deep.errors[0], "a.ktl:1:1857: unexpected `vector<`; nesting is limited to 256 levels.");
    // About 1.3 MB of open types: refused, not a stack overflow.
    std::string huge = "namespace g " + U1 + " { struct S { " + std::string();
    for (int i = 0; i < 190000; ++i)
        huge += "vector<";
    EXPECT_EQ(parseKTL(huge).errors.size(), 1u);
    // Default values nest through braces, apart from types, so they need the limit as well. Here
    // too a single error must come out, not one for each level.
    std::string literal = "namespace g " + U1 + " { struct S { vector<int32> v = " + nested(100000, "{", "}") + "; }; };";
    EXPECT_EQ(parseKTL(literal).errors.size(), 1u);
}

// Truncated and garbled sources end in a report or an Error, never in a
// crash or a hang.
TEST(KTLSourceParse, TruncatedAndGarbledSources) {
    const std::string source =
        "namespace Shop " + U1 +
        " {\n\"\"\"doc\"\"\" concept C is a D; concept D; club K; membership K C;\n"
        "enum E { a, \"\"\"b\"\"\" b };\nstruct S { map<string, vector<tuple<int32, E>>> m = {{\"x\", {{1, .a}}}}; "
        "optional<E> s; variant<int32, string> v; mat<float, 2, 2> q = {{1, 2}, {3, 4}}; key<C> k; };\n"
        "attachment<C, S> doc;\n};\nfunction_pool p {00000000-0000-0000-0000-000000000002} { int32 f(Shop::S s); };\n"
        "attachment_function_pool q {00000000-0000-0000-0000-000000000003} { mutable void g(); };\n";
    // The unchanged source has to parse without errors, or the cuts and edits below would start
    // from text that is already broken.
    ASSERT_EQ(parseKTL(source).errors, std::vector<std::string>{});
    // Problems in a source are reported, never thrown.
    auto survive = [](const std::string& text) {
        try {
            parseKTL(text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << text;
        }
    };
    // The source is plain ASCII, so no cut can split a character and set off the exception for
    // malformed UTF-8.
    for (size_t cut = 0; cut < source.size(); cut += 3)
        survive(source.substr(0, cut));
    // A fixed seed lets a failing round be repeated. The shift drops the low 33 bits, which have
    // short cycles in a generator of this kind, and leaves 31.
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    // Characters that matter to the lexer, and ASCII throughout, so that edits cannot make the
    // text invalid UTF-8.
    const std::string alphabet = "{}<>;,.=\"\\:-09eEazAZ_ \n\t";
    for (int round = 0; round < 400; ++round) {
        std::string garbled = source;
        // One to four edits. Each erases at most 8 characters, so the text never becomes empty and
        // the remainder by its size stays defined.
        for (int edits = 1 + static_cast<int>(next() % 4); edits > 0; --edits) {
            size_t at = next() % garbled.size();
            switch (next() % 3) {
            case 0:
                garbled[at] = alphabet[next() % alphabet.size()];
                break;
            case 1:
                garbled.erase(at, 1 + next() % 8);
                break;
            default:
                garbled.insert(at, garbled.substr(next() % garbled.size(), 1 + next() % 16));
            }
        }
        survive(garbled);
    }
}

// Random fields and defaults: whatever the checks let through converts and
// registers, and whatever they refuse is reported, never thrown.
TEST(KTLSourceParse, RandomFieldsAreReportedOrRegistered) {
    // Includes Sx, the structure being built, both directly and inside an optional, so that a type
    // that contains itself is tried as well.
    const std::vector<std::string> types = {
        "int32", "uint8", "float", "double", "string", "uuid", "bool", "E", "S2", "vec<float, 2>", "mat<int8, 2, 1>",
        "tuple<int32, E>", "optional<S2>", "vector<string>", "set<E>", "map<string, S2>", "xarray<double>",
        "variant<int32, string>", "key<C>", "any", "blob", "int64", "uint64", "Sx", "optional<Sx>"};
    const std::vector<std::string> literals = {
        "1", "-1", "1.5", "1e3", "\"x\"", "\"\\u00e9\"", "\"\\ud800\"", ".a", ".c", "true", "{1}", "{1, 2}", "{{1, .a}}",
        "{\"k\", {1}}", "{{\"k\", {1}}}", "{ABCDEF00-0000-0000-0000-000000000001}", "{.a, .b}", "{{1}, {2}}", "255", "-0",
        "18446744073709551615", "9223372036854775807", "{1.5, 2}", "{{1, 2}}"};
    uint64_t seed = 7;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    int registered = 0;
    for (int round = 0; round < 600; ++round) {
        std::string fields;
        for (int i = 0, n = 1 + static_cast<int>(next() % 3); i < n; ++i) {
            fields += types[next() % types.size()] + " f" + std::to_string(i);
            // Three fields in four get a default, picked without regard to the type.
            if (next() % 4)
                fields += " = " + literals[next() % literals.size()];
            fields += "; ";
        }
        std::string text = "namespace g " + U1 + " { concept C; enum E { a, b }; struct S2 { int32 x; }; struct Sx { " +
                           fields + "}; };";
        try {
            auto outcome = parseKTL(text);
            // A refusal without a message and a success with one are both failures.
            EXPECT_EQ(outcome.ok, outcome.errors.empty());
            registered += outcome.ok;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << text;
        }
    }
    // If every round were refused, conversion and registration would never have run and the test
    // would prove nothing.
    EXPECT_GT(registered, 0);
}

TEST_F(KTLSourceFiles, RuntimeIdsAndDefinitionsFiles) {
    auto outcome = parseKTL("namespace g " + U1 + " { concept K; struct S { int32 a; int32 b; }; attachment<K, S> d; };\n" +
                            "function_pool p {00000000-0000-0000-0000-000000000002} { };");
    ASSERT_TRUE(outcome.ok);
    const auto& fields = outcome.ktlDefinitions->structures.at(0)->fields();
    // Keyword types are the process's shared references.
    EXPECT_EQ(fields.at(0)->type(), fields.at(1)->type());
    // Both ids are cleared, yet the error names the structure, so structures are checked before
    // attachments.
    outcome.ktlDefinitions->attachments.at(0)->setRuntimeId(UUId::Invalid());
    outcome.ktlDefinitions->structures.at(0)->setRuntimeId(UUId::Invalid());
    KorvidTest::expectError(KorvidTest::caught([&] { KTLHelper::checkRuntimeIds(outcome.ktlDefinitions, "encode"); }),
                            "Korvid.KTLHelper", "KTLErrors", 10, "missing runtimeId for struct g::S [encode].");
    auto missing = KorvidTest::caught([&] { KTLHelper::readDefinitions((_dir / "none.bin").string()); });
    EXPECT_EQ(missing.domain(), "StreamErrors");
}

// Records of a later parse are added after those already in the map, and spans stay relative to
// the text of their own parse.
TEST(KTLSourceMapFill, ASecondParseAppends) {
    auto map = KTLSourceMap::make();
    std::string text = "namespace g " + U1 + " { enum E { a, \"\"\"b\"\"\" b }; club C; };";
    ASSERT_TRUE(parseKTL({{"a.ktl", text}}, map).ok);
    ASSERT_TRUE(parseKTL({{"a.ktl", text}}, map).ok);
    // Two cases from each of two parses. Index 3 is the "b" of the second, and its span has the
    // same offset as if it had been parsed first.
    ASSERT_EQ(map->cases().size(), 4u);
    EXPECT_EQ(map->cases()[3]->name(), "b");
    EXPECT_EQ(map->cases()[3]->documentationSpan()->start(), text.find("\"\"\"b"));
    EXPECT_EQ(map->declarations().size(), 4u);
    EXPECT_EQ(map->nameSpaces().size(), 2u);
    // A failed parse leaves the map as it was.
    EXPECT_FALSE(parseKTL({{"a.ktl", "namespace"}}, map).ok);
    EXPECT_EQ(map->declarations().size(), 4u);
}

} // namespace KORVID_UNITY_ID
