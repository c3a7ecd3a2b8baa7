/*
 * Fixes the exact HTML that three renderers give for types and values. HtmlTypeRenderer writes a
 * type; HtmlValueRenderer writes a value on one line, short through reprValue or with types
 * through descValue; HtmlValueRendererPretty spreads containers over indented child lines. Helpers
 * build the sample values and the expected markup. Most type suffixes expected in the value tests
 * come from HtmlTypeRenderer itself, so a fault in type markup shows up in the type test and
 * hardly in the others. The last test checks that excessive nesting ends in an error.
 */
#include "Korvid_Definitions.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_HtmlValueRenderer.h"
#include "Korvid_HtmlValueRendererPretty.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Nothing is escaped here: callers pass entities already written out, so the expectation stays
// independent of Html::escape.
std::string sp(const std::string& cssClass, const std::string& text) {
    return "<span class='" + cssClass + "'>" + text + "</span>";
}
std::string op(const std::string& text) { return sp("clr_operator", text); }
std::string kw(const std::string& text) { return sp("clr_keyword", text); }
std::string bt(const std::string& text) { return sp("clr_korvid_type", text); }
std::string num(const std::string& text) { return sp("clr_number", text); }
std::string ut(const std::string& text) { return sp("clr_user_type", text); }
// The inner text is finished markup, which lets calls nest, as in the optional of a vector of a
// map. The keyword gets the built-in type style, so key, which uses the keyword style, is composed
// by hand in the table.
std::string angled(const std::string& keyword, const std::string& inner) {
    return bt(keyword) + op("&lt;") + inner + op("&gt;");
}
// The pretty renderer's block of child lines.
std::string block(const std::vector<std::string>& children) {
    // The comma sits inside the child's own element and is left out after the last one, so
    // children 1 and 2 give a line "1," and a line "2". Without children the indented wrapper
    // remains, which the empty vector and set cases rely on.
    std::string text = "<div class='ch_indented'>";
    for (std::size_t i = 0; i < children.size(); ++i)
        text += "<div>" + children[i] + (i + 1 < children.size() ? "," : "") + "</div>";
    return text + "</div>";
}

std::shared_ptr<Value> i(int64_t n) { return ValueInt64::make(n); }
std::shared_ptr<Value> s(const std::string& text) { return ValueString::make(std::string(text)); }

// Elements are appended as passed, with no boxing, so for a vector of any the caller wraps them in
// ValueAny.
std::shared_ptr<ValueVector> vectorOf(const std::shared_ptr<Type>& type,
                                      const std::vector<std::shared_ptr<Value>>& xs) {
    auto vector = ValueVector::make(TypeVector::make(type), false, nullptr);
    for (const auto& x : xs)
        vector->append(x);
    return vector;
}

// The initialisers below dereference definitions, so it has to stay the first member. Each test
// makes its own instance and so declares the names in a fresh set.
struct Declared {
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeEnumeration> color = createEnumeration(*definitions, kApp, "Color", {"Red", "Blue"});
    std::shared_ptr<TypeStructure> pair =
        createStructure(*definitions, kApp, "Pair", {{"a", i64()}, {"b", TypeVector::make(i64())}});
    std::shared_ptr<TypeConcept> owner = definitions->createConcept(kLib, "Owner", "");
};

} // namespace

TEST(HtmlTypeRenderer, EveryKind) {
    const Declared d;
    const auto i32 = TypeInt32::instance();
    struct Case {
        std::shared_ptr<Type> type;
        std::string html;
    };
    // Separators differ by kind: vec, mat and map parameters are joined by a bare comma, tuple
    // members by a comma and a space, and variant alternatives by a bar with no enclosing
    // brackets. Declared types show only their name.
    const std::vector<Case> cases{
        {i64(), bt("int64")},
        {TypeVec::make(TypeFloat::instance(), 3), angled("vec", bt("float") + "," + num("3"))},
        {TypeMat::make(TypeDouble::instance(), 2, 4), angled("mat", bt("double") + "," + num("2") + "," + num("4"))},
        {TypeTuple::make({i32}), angled("tuple", bt("int32"))},
        {TypeTuple::make({i32, str()}), angled("tuple", bt("int32") + ", " + bt("string"))},
        {TypeOptional::make(TypeVector::make(TypeMap::make(str(), i64()))),
         angled("optional", angled("vector", angled("map", bt("string") + "," + bt("int64"))))},
        {TypeSet::make(i32), angled("set", bt("int32"))},
        {TypeXArray::make(i32), angled("xarray", bt("int32"))},
        {TypeAny::instance(), bt("any")},
        // Alternatives in the order given, not sorted.
        {TypeVariant::make({str(), i32}), bt("string") + "|" + bt("int32")},
        {d.color, ut("Color")},
        {d.pair, ut("Pair")},
        {d.owner, ut("Owner")},
        {TypeKey::make(d.owner), kw("key") + op("&lt;") + ut("Owner") + op("&gt;")},
        // key<any_concept> is valid, so any_concept renders like any.
        {TypeAnyConcept::instance(), bt("any_concept")},
        {TypeKey::make(TypeAnyConcept::instance()), kw("key") + op("&lt;") + bt("any_concept") + op("&gt;")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlTypeRenderer::render(c.type), c.html) << c.type->representation();
    EXPECT_EQ(HtmlTypeRenderer::renderType(d.pair), ut("Pair"));
}

TEST(HtmlValueRenderer, ShortAndLongForms) {
    const Declared d;
    const auto i32 = TypeInt32::instance();
    const auto suffix = [](const std::shared_ptr<Type>& type) { return ":" + HtmlTypeRenderer::render(type); };
    auto optional = ValueOptional::make(TypeOptional::make(i32), ValueInt32::make(5));
    auto nilOptional = ValueOptional::make(TypeOptional::make(i32));
    auto set = ValueSet::make(TypeSet::make(i64()));
    // Added in descending order while the expectation is -1 then 3, which shows that sets are
    // written in value order and not in order of insertion. The map below does the same with its
    // keys.
    set->add(i(3));
    set->add(i(-1));
    auto map = ValueMap::make(TypeMap::make(str(), TypeBool::instance()));
    map->set(s("b"), ValueBool::False());
    map->set(s("a"), ValueBool::True());
    auto anyMap = ValueMap::make(TypeMap::make(TypeAny::instance(), i32));
    anyMap->set(ValueAny::make(i(1)), ValueInt32::make(2));
    auto xarray = ValueXArray::make(TypeXArray::make(i64()));
    xarray->append(i(1));
    // append returns the position of the new element, which remove needs. Taking out the middle of
    // three must leave 1 and 3 with no gap in the output.
    const UUId gone = xarray->append(i(2));
    xarray->append(i(3));
    xarray->remove(gone);
    auto pair = ValueStructure::make(d.pair);
    // Field b is left unset and is expected as an empty vector, the state a fresh structure gives
    // it.
    pair->set("a", i(1));
    auto mat = ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 3));
    // The single index fills one column before the next: with 2 columns of 3 rows, k = 0 to 2 go
    // to the first and 3 to 5 to the second, hence the expected groups (0, 1, 2) and (3, 4, 5).
    for (uint64_t k = 0; k < 6; ++k)
        mat->set(k, ValueInt32::make(int32_t(k)));
    const auto anyVector = vectorOf(TypeAny::instance(), {ValueAny::make(i(7))});
    const auto tuple = ValueTuple::make({ValueAny::make(i(1)), s("x")});
    const auto key = ValueKey::make(TypeKey::make(d.owner), idOf(9));
    const std::string keyId = "<span class='clr_uuid'>" + idOf(9).encoded() + "</span>";
    const auto variant = ValueVariant::make(TypeVariant::make({str(), i64()}), i(4));

    struct Case {
        std::string what;
        std::shared_ptr<Value> value;
        // An empty string marks a form that the case leaves unchecked; the loop skips it instead
        // of expecting empty output.
        std::string shortForm, longForm;
    };
    // The long form is not just the short form plus a type. Optional, any and variant drop their
    // name and wrap the typed content in braces, so Optional(5) becomes {5:int32} followed by the
    // optional's type. A set changes from square brackets to braces, and nil loses its keyword
    // span. Elements of an int64 vector carry no type of their own, but those of a vector of any
    // do, since the container's type does not tell what they hold. Tuple members keep the short
    // form, and void takes no suffix.
    const std::vector<Case> cases{
        {"void", ValueVoid::make(), kw("void"), kw("void")},
        {"bool", ValueBool::True(), kw("true"), kw("true") + suffix(TypeBool::instance())},
        {"whole double", ValueDouble::make(2), num("2.0"), num("2.0") + suffix(TypeDouble::instance())},
        {"small double", ValueDouble::make(1e-7), num("1e-07"), ""},
        {"infinity", ValueDouble::make(std::numeric_limits<double>::infinity()), num("inf"), ""},
        {"nan", ValueDouble::make(std::nan("")), num("nan"), ""},
        {"float", ValueFloat::make(0.1f), num("0.1"), ""},
        {"string", s("it's <b>"), sp("clr_quote", "&#39;it\\&#39;s &lt;b&gt;&#39;"), ""},
        {"blob", ValueBlob::make(Blob{1, 2, 3}), bt("blob") + op("(") + num("3") + op(")"), ""},
        {"optional", optional, bt("Optional") + op("(") + num("5") + op(")"),
         op("{") + num("5") + suffix(i32) + op("}") + suffix(optional->type())},
        {"nil optional", nilOptional, kw("nil"), "nil" + suffix(nilOptional->type())},
        {"nil any", ValueAny::make(nullptr), kw("nil"), "nil" + suffix(TypeAny::instance())},
        {"empty vector", vectorOf(i64(), {}), op("[") + op("]"), ""},
        {"vector", vectorOf(i64(), {i(1), i(2)}), op("[") + num("1") + ", " + num("2") + op("]"),
         op("[") + num("1") + ", " + num("2") + op("]") + suffix(TypeVector::make(i64()))},
        {"vector of any", anyVector, op("[") + bt("Any") + op("(") + num("7") + op(")") + op("]"),
         op("[") + op("{") + num("7") + suffix(i64()) + op("}") + suffix(TypeAny::instance()) + op("]") +
             suffix(anyVector->type())},
        {"set in order", set, op("[") + num("-1") + ", " + num("3") + op("]"),
         op("{") + num("-1") + ", " + num("3") + op("}") + suffix(set->type())},
        {"map by key", map,
         op("{") + sp("clr_quote", "&#39;a&#39;") + ": " + kw("true") + ", " + sp("clr_quote", "&#39;b&#39;") + ": " +
             kw("false") + op("}"),
         ""},
        {"map of any keys", anyMap, "",
         op("{") + op("{") + num("1") + suffix(i64()) + op("}") + suffix(TypeAny::instance()) + ": " + num("2") +
             op("}") + suffix(anyMap->type())},
        {"xarray live values only", xarray, op("[") + num("1") + ", " + num("3") + op("]"),
         op("[") + num("1") + ", " + num("3") + op("]") + suffix(xarray->type())},
        {"tuple members stay short", tuple,
         op("(") + bt("Any") + op("(") + num("1") + op(")") + ", " + sp("clr_quote", "&#39;x&#39;") + op(")"),
         op("(") + bt("Any") + op("(") + num("1") + op(")") + ", " + sp("clr_quote", "&#39;x&#39;") + op(")") +
             suffix(tuple->type())},
        {"mat by column", mat,
         op("[") + op("(") + num("0") + ", " + num("1") + ", " + num("2") + op(")") + ", " + op("(") + num("3") + ", " +
             num("4") + ", " + num("5") + op(")") + op("]"),
         ""},
        {"structure", pair, op("{") + "a" + op("=") + num("1") + ", b" + op("=") + op("[") + op("]") + op("}"),
         op("{") + "a" + op("=") + num("1") + suffix(i64()) + ", b" + op("=") + op("[") + op("]") +
             suffix(TypeVector::make(i64())) + op("}") + suffix(d.pair)},
        {"enumeration", ValueEnumeration::make(d.color, "Red"), sp("clr_string", ".Red"),
         sp("clr_string", ".Red") + suffix(d.color)},
        {"key", key, keyId, keyId + suffix(key->type())},
        {"variant", variant, bt("Variant") + op("(") + num("4") + op(")"),
         op("{") + num("4") + suffix(i64()) + op("}") + suffix(variant->type())},
    };
    for (const auto& c : cases) {
        if (!c.shortForm.empty()) {
            EXPECT_EQ(HtmlValueRenderer::reprValue(c.value), c.shortForm) << c.what;
        }
        if (!c.longForm.empty()) {
            EXPECT_EQ(HtmlValueRenderer::descValue(c.value), c.longForm) << c.what;
        }
    }
}

TEST(HtmlValueRendererPretty, Layout) {
    const Declared d;
    const auto suffix = [](const std::shared_ptr<Value>& v) { return ":" + HtmlTypeRenderer::render(v->type()); };
    // Structure fields pass an equals sign as the glyph, maps and xarrays a colon. The spaces
    // around it are non-breaking, so a browser does not wrap the line there.
    const auto entry = [](const std::string& left, const std::string& glyph, const std::string& right) {
        return left + "&nbsp;" + op(glyph) + "&nbsp;" + right;
    };
    const auto vector = vectorOf(i64(), {i(1), i(2)});
    auto pair = ValueStructure::make(d.pair);
    pair->set("a", i(1));
    auto map = ValueMap::make(TypeMap::make(str(), TypeBool::instance()));
    map->set(s("b"), ValueBool::False());
    map->set(s("a"), ValueBool::True());
    auto mat = ValueMat::make(TypeMat::make(TypeInt32::instance(), 2, 3));
    for (uint64_t k = 0; k < 6; ++k)
        mat->set(k / 3, k % 3, ValueInt32::make(int32_t(k)));
    auto xarray = ValueXArray::make(TypeXArray::make(str()));
    const UUId first = xarray->append(s("x"));
    // The second element is appended and removed at once; neither its text nor its position may
    // show up in the output.
    xarray->remove(xarray->append(s("gone")));
    const auto nilOptional = ValueOptional::make(TypeOptional::make(i64()));
    const auto optional = ValueOptional::make(TypeOptional::make(i64()), i(3));
    const auto any = ValueAny::make(s("<"));
    // No component is assigned, so the case shows the starting value, written 0.0 for doubles.
    const auto vec = ValueVec::make(TypeVec::make(TypeDouble::instance(), 2));

    struct Case {
        std::string what;
        std::shared_ptr<Value> value;
        bool showType;
        std::string html;
    };
    // With showType set, the type goes after the closing bracket and also after each vector
    // element, which descValue leaves out for int64. Mat and vec components and xarray positions
    // stay untyped, and void gets no suffix. Empty containers keep their empty indented block,
    // while optional and any put their content inline in parentheses.
    const std::vector<Case> cases{
        {"void", ValueVoid::make(), true, kw("void")},
        {"whole double", ValueDouble::make(2), false, num("2.0")},
        {"vector", vector, false, op("[") + block({num("1"), num("2")}) + op("]")},
        {"vector with types", vector, true,
         op("[") + block({num("1") + suffix(i(1)), num("2") + suffix(i(2))}) + op("]") + suffix(vector)},
        {"empty vector", vectorOf(i64(), {}), false, op("[") + block({}) + op("]")},
        {"structure", pair, false,
         op("{") + block({entry("a", "=", num("1")), entry("b", "=", op("[") + block({}) + op("]"))}) + op("}")},
        {"map by key", map, false,
         op("{") +
             block({entry(sp("clr_quote", "&#39;a&#39;"), ":", kw("true")),
                    entry(sp("clr_quote", "&#39;b&#39;"), ":", kw("false"))}) +
             op("}")},
        {"mat components never typed", mat, true,
         op("(") + block({num("0"), num("1"), num("2"), num("3"), num("4"), num("5")}) + op(")") + suffix(mat)},
        {"vec", vec, true, op("(") + block({num("0.0"), num("0.0")}) + op(")") + suffix(vec)},
        {"xarray positions never typed", xarray, true,
         op("{") +
             block({entry(sp("clr_uuid", first.encoded()), ":", sp("clr_quote", "&#39;x&#39;") + ":" + bt("string"))}) +
             op("}") + suffix(xarray)},
        {"nil optional", nilOptional, true, kw("nil") + suffix(nilOptional)},
        {"optional inline", optional, true,
         bt("Optional") + op("(") + num("3") + suffix(i(3)) + op(")") + suffix(optional)},
        {"any", any, false, bt("Any") + op("(") + sp("clr_quote", "&#39;&lt;&#39;") + op(")")},
        {"enumeration", ValueEnumeration::make(d.color, "Blue"), false, sp("clr_string", ".Blue")},
        {"set", ValueSet::make(TypeSet::make(i64())), false, op("{") + block({}) + op("}")},
    };
    for (const auto& c : cases) {
        // Both entry points must give the same text for each case, so a change to one that is not
        // carried over to the other fails here.
        EXPECT_EQ(HtmlValueRendererPretty::render(c.value, c.showType), c.html) << c.what;
        EXPECT_EQ(HtmlValueRendererPretty::renderValue(c.value, c.showType), c.html) << c.what;
    }
}

// Values and types past the nesting the readers take end in the bound's
// error, in a child so that a walk running out of stack fails this test only.
TEST(HtmlRenderersDeathTest, DeepValuesAndTypesAreRefused) {
    // The threadsafe style runs the test binary again for the child instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit by itself with code 0, so a crash from stack overflow fails the
    // expectation. Leaving through std::exit also skips the destructors of the locals, so the
    // 100000-level chains are not torn down at the end.
    EXPECT_EXIT(
        {
            std::shared_ptr<Value> value = ValueInt32::make(1);
            std::shared_ptr<Type> type = TypeInt32::instance();
            for (int i = 0; i < 100000; ++i) {
                // Each pass adds one level to both chains, so they end far beyond the 256 named in
                // the error text.
                value = ValueAny::make(value);
                type = TypeOptional::make(type);
            }
            const auto refused = [](const std::function<void()>& render) {
                // Only an Error whose message names the bound counts as a refusal; another
                // message, or a render that returns normally, gives false. The calls below are
                // joined with &&, so the first renderer that does not refuse ends the check and
                // later ones are not run.
                try {
                    render();
                } catch (const Error& e) {
                    return e.message().find("nests deeper than 256 levels") != std::string::npos;
                }
                return false;
            };
            const bool ok = refused([&] { HtmlValueRenderer::reprValue(value); }) &&
                            refused([&] { HtmlValueRenderer::descValue(value); }) &&
                            refused([&] { HtmlValueRendererPretty::render(value, true); }) &&
                            refused([&] { HtmlTypeRenderer::render(type); });
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace KORVID_UNITY_ID
