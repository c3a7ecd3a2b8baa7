// Values as indented HTML trees.

#include "Korvid_HtmlValueRendererPretty.h"

#include "Korvid_Html.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <optional>
#include <sstream>

namespace Korvid {

namespace {

// Names this renderer in the unhandled-type errors and in the walk level that renderValue opens.
const std::string kHtmlValueRendererPrettyComponent = "Korvid.HtmlValueRendererPretty";

// Unchecked, like a plain static_cast. It holds because the private render methods are entered
// from the overload in renderValue that matches their kind; calling one with another kind of value
// would be undefined behaviour.
template <class T>
const T& asInHtmlValueRendererPretty(const std::shared_ptr<Value>& value) {
    return static_cast<const T&>(*value);
}

// The indented block of `count` child lines, child i written by `child(i)`,
// between the bracket spans, then the value's type suffix.
template <class Child>
std::string block(const std::shared_ptr<Value>& value, bool showType, const std::string& open, uint64_t count,
                  const Child& child, const std::string& close) {
    std::ostringstream out;
    out << open << Html::divBeginWithClass("ch_indented");
    // Calls `child` exactly once for each i, in ascending order. renderSet and renderMap depend on
    // this, since their callbacks ignore i and advance an iterator. The comma goes inside the
    // child's own div after all but the last: with 3 children, i = 0 and 1 get one and i = 2 does
    // not. A count of 0 leaves an empty indented div between the brackets.
    for (uint64_t i = 0; i < count; ++i)
        out << Html::divBegin() << child(i) << (i + 1 < count ? "," : "") << Html::divEnd();
    out << Html::divEnd() << close;
    // The suffix follows the closing bracket, outside the indented div, and belongs to the
    // container, not to its last child.
    HtmlValueRendererPretty::renderTypeSuffix(value, out, showType);
    return out.str();
}

// A held value inline: "Optional" ( x ) and the like.
std::string wrappedInHtmlValueRendererPretty(const std::shared_ptr<Value>& value, bool showType, const std::string& name,
                    const std::shared_ptr<Value>& held) {
    std::ostringstream out;
    // `showType` goes on to the held value too, so with types shown both appear: the held value's
    // inside the parentheses, the wrapper's after them.
    out << Html::spanBuiltinType(name) << Html::openParen() << HtmlValueRendererPretty::renderValue(held, showType)
        << Html::closeParen();
    HtmlValueRendererPretty::renderTypeSuffix(value, out, showType);
    return out.str();
}

// Shared by the optional and the Any. The suffix is what tells the two apart, so without types
// both read as a bare nil.
std::string nil(const std::shared_ptr<Value>& value, bool showType) {
    std::ostringstream out;
    out << Html::spanKeyword("nil");
    HtmlValueRendererPretty::renderTypeSuffix(value, out, showType);
    return out.str();
}

// One line for a map entry, an xarray item or a structure field. Only the glyph between the halves
// differs, and the non-breaking spaces keep a line wrap from separating it from them.
std::string entry(const std::string& left, const std::string& glyph, const std::string& right) {
    return left + Html::nbsp() + Html::spanOperator(glyph) + Html::nbsp() + right;
}

} // namespace

// Adds nothing to renderValue, which is also the function that the nested values recurse through.
std::string HtmlValueRendererPretty::render(const std::shared_ptr<Value>& value, bool showType) {
    return renderValue(value, showType);
}

// Tests `showType` itself, so callers can call it unconditionally. The scalars do not come through
// here: `typed` in renderValue builds the same ending on a string instead of a stream.
void HtmlValueRendererPretty::renderTypeSuffix(const std::shared_ptr<Value>& value, std::ostream& out, bool showType) {
    if (showType)
        out << ':' << HtmlTypeRenderer::render(value->type());
}

// The one dispatcher of the tree. It picks a render method by kind, and that method comes back
// here for each child, so the kind check and the walk level apply at every depth.
std::string HtmlValueRendererPretty::renderValue(const std::shared_ptr<Value>& value, bool showType) {
    const TypeCode code = value->typeCode();
    // Compares by enumerator order: a kind declared after Key is refused before a level is opened
    // or anything is written.
    if (code > TypeCode::Key)
        throw PanicErrors::unhandledType(kHtmlValueRendererPrettyComponent, "renderValue", value->type());
    // None of the private render methods opens a level, so this one covers them. It has to live
    // until the return, because the children are rendered inside the visit below.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kHtmlValueRendererPrettyComponent, "renderValue");
    // Scalars, enumerations and keys: the text, then the type when shown.
    const auto typed = [&](std::string text) {
        if (showType)
            text += ":" + HtmlTypeRenderer::render(value->type());
        return text;
    };
    // The container overloads pass on `value` rather than the concrete reference they receive,
    // because the type suffix and the methods' signatures need the shared pointer. Void ignores
    // `showType` and gets no suffix.
    return visitValue<std::string>(*value, Overloaded{
        [](const ValueVoid&) { return Html::spanKeyword("void"); },
        [&](const ValueVec&) { return renderVec(value, showType); },
        [&](const ValueMat&) { return renderMat(value, showType); },
        [&](const ValueTuple&) { return renderTuple(value, showType); },
        [&](const ValueOptional&) { return renderOptional(value, showType); },
        [&](const ValueVector&) { return renderVector(value, showType); },
        [&](const ValueSet&) { return renderSet(value, showType); },
        [&](const ValueMap&) { return renderMap(value, showType); },
        [&](const ValueXArray&) { return renderXArray(value, showType); },
        [&](const ValueAny&) { return renderAny(value, showType); },
        [&](const ValueStructure&) { return renderStructure(value, showType); },
        [&](const ValueVariant& variant) { return wrappedInHtmlValueRendererPretty(value, showType, "Variant", variant.unwrap()); },
        [&](const ValueBool&) { return typed(Html::spanKeyword(value->representation())); },
        [&](const NumericValue auto&) { return typed(Html::spanNumber(value->representation())); },
        [&](const ValueOfCategory<TypeCategory::Identifier> auto&) {
            return typed(Html::spanUuid(value->representation()));
        },
        [&](const ValueString&) { return typed(Html::spanQuote(value->representation())); },
        [&](const ValueBlob& blob) {
            // The size stands in for the content, so a blob stays a single short line however
            // large it is.
            return typed(Html::spanBuiltinType("blob") + Html::openParen() + Html::spanNumber(blob.blob().size()) +
                         Html::closeParen());
        },
        [&](const ValueEnumeration& enumeration) { return typed(Html::spanString("." + enumeration.caseName())); },
        [&](const ValueKey& key) { return typed(Html::spanUuid(key.instanceId().encoded())); },
        // Refused above.
        [&](StrayValue) -> std::string { throw PanicErrors::unhandledType(kHtmlValueRendererPrettyComponent, "renderValue", value->type()); },
    });
}

// Elements are rendered with `showType` false whatever the caller asked for, so the type shows
// once, after the closing parenthesis, and is not repeated on each line.
std::string HtmlValueRendererPretty::renderVec(const std::shared_ptr<Value>& value, bool showType) {
    const auto& vec = asInHtmlValueRendererPretty<ValueVec>(value);
    return block(
        value, showType, Html::openParen(), vec.typeVec()->size(),
        [&](uint64_t i) { return renderValue(vec.at(i), false); }, Html::closeParen());
}

// Flattens the matrix into one block, column after column, without a bracket per column. With 3
// rows, i = 4 gives column 4 / 3 = 1 and row 4 % 3 = 1. With 0 rows the count is 0, so the
// callback and its division do not run.
std::string HtmlValueRendererPretty::renderMat(const std::shared_ptr<Value>& value, bool showType) {
    const auto& mat = asInHtmlValueRendererPretty<ValueMat>(value);
    const auto& type = *mat.typeMat();
    const uint64_t rows = type.rows();
    return block(
        value, showType, Html::openParen(), type.columns() * rows,
        [&](uint64_t i) { return renderValue(mat.at(i / rows, i % rows), false); }, Html::closeParen());
}

// Unlike the elements of a vec, the members of a tuple each have a type of their own, so
// `showType` is passed on. The count comes from the type's list of member types.
std::string HtmlValueRendererPretty::renderTuple(const std::shared_ptr<Value>& value, bool showType) {
    const auto& tuple = asInHtmlValueRendererPretty<ValueTuple>(value);
    return block(
        value, showType, Html::openParen(), tuple.typeTuple()->types().size(),
        [&](uint64_t i) { return renderValue(tuple.at(i), showType); }, Html::closeParen());
}

// The nil case must be settled before unwrap is called.
std::string HtmlValueRendererPretty::renderOptional(const std::shared_ptr<Value>& value, bool showType) {
    const auto& optional = asInHtmlValueRendererPretty<ValueOptional>(value);
    return optional.isNil() ? nil(value, showType) : wrappedInHtmlValueRendererPretty(value, showType, "Optional", optional.unwrap());
}

// Elements keep `showType`, so with types shown every line carries one in addition to the vector's
// own suffix.
std::string HtmlValueRendererPretty::renderVector(const std::shared_ptr<Value>& value, bool showType) {
    const auto& vector = asInHtmlValueRendererPretty<ValueVector>(value);
    return block(
        value, showType, Html::openBracket(), vector.size(),
        [&](uint64_t i) { return renderValue(vector.at(i), showType); }, Html::closeBracket());
}

std::string HtmlValueRendererPretty::renderSet(const std::shared_ptr<Value>& value, bool showType) {
    // Walked in order once: indexing a set walks it from the start each time.
    const auto& elements = asInHtmlValueRendererPretty<ValueSet>(value).elements();
    // The callback moves this iterator on by one per call, which stays within the set because
    // block makes exactly elements.size() calls.
    auto next = elements.begin();
    return block(
        value, showType, Html::openBrace(), elements.size(), [&](uint64_t) { return renderValue(*next++, showType); },
        Html::closeBrace());
}

std::string HtmlValueRendererPretty::renderMap(const std::shared_ptr<Value>& value, bool showType) {
    const auto& entries = asInHtmlValueRendererPretty<ValueMap>(value).entries();
    // The same single pass as in renderSet: the iterator is shared by all calls of the callback,
    // and the index from block is ignored.
    auto next = entries.begin();
    return block(
        value, showType, Html::openBrace(), entries.size(),
        [&](uint64_t) {
            // Reads and advances in one step, so key and element come from the same entry.
            // Advancing separately for each half would pair a key with the element of the next
            // entry.
            const auto& [key, element] = *next++;
            return entry(renderValue(key, showType), ":", renderValue(element, showType));
        },
        Html::closeBrace());
}

std::string HtmlValueRendererPretty::renderXArray(const std::shared_ptr<Value>& value, bool showType) {
    // The list is fetched once and kept for the whole block, so the count and the indexes refer to
    // the same items.
    const auto items = asInHtmlValueRendererPretty<ValueXArray>(value).items();
    return block(
        value, showType, Html::openBrace(), items.size(),
        [&](uint64_t i) {
            // The id is wrapped as a value so that renderValue writes it like any other UUId. Its
            // type is left out even when types are shown; the type of the stored value still
            // follows `showType`.
            return entry(renderValue(ValueUUId::make(items[i].first), false), ":",
                         renderValue(items[i].second, showType));
        },
        Html::closeBrace());
}

// Has the same shape as renderOptional; with types shown, the suffix inside the parentheses gives
// the type of the held value.
std::string HtmlValueRendererPretty::renderAny(const std::shared_ptr<Value>& value, bool showType) {
    const auto& any = asInHtmlValueRendererPretty<ValueAny>(value);
    return any.isNil() ? nil(value, showType) : wrappedInHtmlValueRendererPretty(value, showType, "Any", any.unwrap());
}

std::string HtmlValueRendererPretty::renderStructure(const std::shared_ptr<Value>& value, bool showType) {
    const auto& structure = asInHtmlValueRendererPretty<ValueStructure>(value);
    // The type's field list sets both the number and the order of the lines; the values are looked
    // up by name.
    const auto& fields = structure.typeStructure()->fields();
    return block(
        value, showType, Html::openBrace(), fields.size(),
        [&](uint64_t i) {
            return entry(fields[i]->name(), "=", renderValue(structure.at(fields[i]->name()), showType));
        },
        Html::closeBrace());
}

} // namespace Korvid
