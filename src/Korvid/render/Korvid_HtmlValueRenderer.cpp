// Values as one line of HTML, in the short and the long form.

#include "Korvid_HtmlValueRenderer.h"

#include "Korvid_Html.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueEnumeration.h"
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
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <optional>
#include <vector>

namespace Korvid {

namespace {

// Names this renderer in the unhandled-type errors and in each walk level opened below.
const std::string kHtmlValueRendererComponent = "Korvid.HtmlValueRenderer";

// The cast is unchecked, so the caller must already know the kind, here from the ValueStructure
// overload of a visit. The result is a reference into the value and lives no longer than what
// `value` keeps alive.
template <class T>
const T& asInHtmlValueRenderer(const std::shared_ptr<Value>& value) {
    return static_cast<const T&>(*value);
}

using Render = std::string (*)(const std::shared_ptr<Value>&);

// The type comes from the value itself, not from the container that holds it, so a value taken out
// of an Any is labelled with its own type.
std::string suffix(const std::shared_ptr<Value>& value) { return ":" + HtmlTypeRenderer::render(value->type()); }

// Every bracketed kind ends here, which keeps the separator the same for all of them. The texts
// "1" and "2" between parentheses become (1, 2).
std::string listed(const std::string& open, std::vector<std::string>&& texts, const std::string& close) {
    return open + StringHelper::join(texts, ", ") + close;
}

// The elements of a vector, a set, or the live values of an xarray.
template <class Elements>
std::string elements(const std::string& open, const Elements& values, Render render, const std::string& close) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    // The order written is the iteration order of the container; nothing is sorted here.
    for (const auto& element : values)
        texts.push_back(render(element));
    return listed(open, std::move(texts), close);
}

// Members 0 to count - 1, member i given by `at(i)`.
template <class At>
std::string indexed(const std::string& open, uint64_t count, const At& at, Render render, const std::string& close) {
    std::vector<std::string> texts;
    texts.reserve(count);
    // `at` is called once for each index in ascending order, and a count of 0 calls neither it nor
    // `render`.
    for (uint64_t i = 0; i < count; ++i)
        texts.push_back(render(at(i)));
    return listed(open, std::move(texts), close);
}

// Both forms write a vector through this and differ in the `render` they pass, so the brackets
// cannot drift apart between them.
std::string vectorElements(const ValueVector& vector, Render render) {
    return indexed(
        Html::openBracket(), vector.size(), [&](uint64_t i) { return vector.at(i); }, render, Html::closeBracket());
}

// Key and element take separate renderers because the long form decides for each from its own
// declared type: a map with plain keys and polymorphic elements writes its keys short and its
// elements long.
std::string mapEntries(const ValueMap& map, Render key, Render element) {
    std::vector<std::string> texts;
    texts.reserve(map.size());
    for (const auto& [k, v] : map.entries())
        texts.push_back(key(k) + ": " + element(v));
    return listed(Html::openBrace(), std::move(texts), Html::closeBrace());
}

std::string structureFields(const std::shared_ptr<Value>& value, Render render) {
    const auto& structure = asInHtmlValueRenderer<ValueStructure>(value);
    std::vector<std::string> texts;
    // The fields are walked through the type, so they come out in the order of the type's field
    // list, and each value is then looked up by the field's name.
    for (const auto& field : structure.typeStructure()->fields())
        texts.push_back(field->name() + Html::equalSign() + render(structure.at(field->name())));
    return listed(Html::openBrace(), std::move(texts), Html::closeBrace());
}

// Decides how the long form writes the contents of a container. For a non-polymorphic element type
// the container's own suffix already tells the type, so two numbers read [1, 2] and then one type.
// For a polymorphic one each element may differ and needs its own suffix.
Render formFor(const std::shared_ptr<Type>& type) {
    return TypeHelper::isPolymorphic(type->typeCode()) ? HtmlValueRenderer::descValue : HtmlValueRenderer::reprValue;
}

// Used by the short form alone: the held value is written short as well, so no type shows at any
// depth. The caller checks for nil before it unwraps.
std::string wrappedInHtmlValueRenderer(const std::string& name, const std::shared_ptr<Value>& held) {
    return Html::spanBuiltinType(name) + Html::openParen() + HtmlValueRenderer::reprValue(held) + Html::closeParen();
}

} // namespace

// Recursive: containers pass this function itself as the renderer of their contents, so everything
// below a value in the short form is short too.
std::string HtmlValueRenderer::reprValue(const std::shared_ptr<Value>& value) {
    const TypeCode code = value->typeCode();
    // This relies on the order of the TypeCode enumerators: whatever is declared after Key is
    // refused. A new value kind has to sit at or before Key to be rendered, and the refusal comes
    // before any level is opened.
    if (code > TypeCode::Key)
        throw PanicErrors::unhandledType(kHtmlValueRendererComponent, "reprValue", value->type());
    // The level is held in an optional so that only kinds that hold values open one. It stays open
    // until this call returns, and so spans the recursive calls made by the visit below; a
    // narrower scope would end it before the contents are walked.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kHtmlValueRendererComponent, "reprValue");
    // The overload is chosen by the concrete class of the value, so the order of the lambdas does
    // not matter. A kind without a lambda of its own ends in the StrayValue one.
    return visitValue<std::string>(*value, Overloaded{
        [](const ValueVoid&) { return Html::spanKeyword("void"); },
        [&](const ValueBool&) { return Html::spanKeyword(value->representation()); },
        [&](const NumericValue auto&) { return Html::spanNumber(value->representation()); },
        [&](const ValueOfCategory<TypeCategory::Identifier> auto&) { return Html::spanUuid(value->representation()); },
        [&](const ValueString&) { return Html::spanQuote(value->representation()); },
        [](const ValueBlob& blob) {
            // The content of a blob is not written, just its size: a size of 3 reads blob(3).
            return Html::spanBuiltinType("blob") + Html::openParen() + Html::spanNumber(blob.blob().size()) +
                   Html::closeParen();
        },
        [](const ValueVec& vec) {
            // The elements go through reprValue like any other value, which gives them the colour
            // of their own kind.
            return indexed(
                Html::openParen(), vec.size(), [&](uint64_t i) { return vec.at(i); }, reprValue, Html::closeParen());
        },
        [](const ValueMat& mat) {
            // One parenthesised list per column, with the row index running inside it. With 2
            // columns and 3 rows the result is two lists of three, the first holding at(0, 0),
            // at(0, 1) and at(0, 2).
            const uint64_t rows = mat.typeMat()->rows();
            std::vector<std::string> columns;
            for (uint64_t column = 0; column < mat.typeMat()->columns(); ++column)
                columns.push_back(indexed(
                    Html::openParen(), rows, [&](uint64_t row) { return mat.at(column, row); }, reprValue,
                    Html::closeParen()));
            return listed(Html::openBracket(), std::move(columns), Html::closeBracket());
        },
        [](const ValueTuple& tuple) {
            return indexed(
                Html::openParen(), tuple.size(), [&](uint64_t i) { return tuple.at(i); }, reprValue,
                Html::closeParen());
        },
        [](const ValueOptional& optional) {
            // The nil test comes first because there is no held value to unwrap otherwise.
            return optional.isNil() ? Html::spanKeyword("nil") : wrappedInHtmlValueRenderer("Optional", optional.unwrap());
        },
        [](const ValueVector& vector) { return vectorElements(vector, reprValue); },
        [](const ValueSet& set) {
            // The short form puts a set in brackets, as it does a vector; descValue uses braces
            // for it.
            return elements(Html::openBracket(), set.elements(), reprValue, Html::closeBracket());
        },
        [](const ValueMap& map) { return mapEntries(map, reprValue, reprValue); },
        [](const ValueXArray& xarray) {
            // Only the values are written. The ids they are stored under do not show in this form,
            // nor in the long one.
            return elements(Html::openBracket(), xarray.values(), reprValue, Html::closeBracket());
        },
        [](const ValueAny& any) { return any.isNil() ? Html::spanKeyword("nil") : wrappedInHtmlValueRenderer("Any", any.unwrap()); },
        [](const ValueVariant& variant) { return wrappedInHtmlValueRenderer("Variant", variant.unwrap()); },
        [](const ValueEnumeration& enumeration) { return Html::spanString("." + enumeration.caseName()); },
        [&](const ValueStructure&) { return structureFields(value, reprValue); },
        [](const ValueKey& key) { return Html::spanUuid(key.instanceId().encoded()); },
        // Refused above.
        [&](StrayValue) -> std::string { throw PanicErrors::unhandledType(kHtmlValueRendererComponent, "reprValue", value->type()); },
    });
}

// Follows the same steps as reprValue, but each container decides how its contents are written:
// optionals, anys, variants and structures use the long form throughout, while vectors, sets, maps
// and xarrays ask formFor.
std::string HtmlValueRenderer::descValue(const std::shared_ptr<Value>& value) {
    const TypeCode code = value->typeCode();
    if (code > TypeCode::Key)
        throw PanicErrors::unhandledType(kHtmlValueRendererComponent, "descValue", value->type());
    // Held until the return, as in reprValue. A value-holding kind that goes through
    // represented(), such as a tuple, has reprValue open a further level for the same value while
    // this one is still open.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kHtmlValueRendererComponent, "descValue");
    // What holds no polymorphic values reads as its representation.
    const auto represented = [&] { return reprValue(value) + suffix(value); };
    // Void is the one kind written without a suffix, since its keyword already says all there is.
    return visitValue<std::string>(*value, Overloaded{
        [](const ValueVoid&) { return Html::spanKeyword("void"); },
        [&](const ValueOptional& optional) {
            if (optional.isNil())
                return "nil" + suffix(value);
            // The held value is written long without asking formFor, so both types appear: the
            // inner one inside the braces, the optional's own after them.
            return Html::openBrace() + descValue(optional.unwrap()) + Html::closeBrace() + suffix(value);
        },
        [&](const ValueVector& vector) {
            // The form is chosen once from the declared element type and then applied to all
            // elements, not decided element by element.
            return vectorElements(vector, formFor(vector.typeVector()->elementType())) + suffix(value);
        },
        [&](const ValueSet& set) {
            return elements(Html::openBrace(), set.elements(), formFor(set.typeSet()->elementType()),
                            Html::closeBrace()) +
                   suffix(value);
        },
        [&](const ValueMap& map) {
            // Keys and elements are judged separately, so one map can mix the two forms.
            const auto& type = *map.typeMap();
            return mapEntries(map, formFor(type.keyType()), formFor(type.elementType())) + suffix(value);
        },
        [&](const ValueXArray& xarray) {
            return elements(Html::openBracket(), xarray.values(), formFor(xarray.typeXArray()->elementType()),
                            Html::closeBracket()) +
                   suffix(value);
        },
        [&](const ValueAny& any) {
            if (any.isNil())
                return "nil" + suffix(value);
            // An Any does not fix the type of what it holds, so the inner suffix is the one place
            // where that type can be read.
            return Html::openBrace() + descValue(any.unwrap()) + Html::closeBrace() + suffix(value);
        },
        [&](const ValueVariant& variant) {
            // There is no nil branch here, unlike for an optional or an Any: the variant is
            // unwrapped straight away.
            return Html::openBrace() + descValue(variant.unwrap()) + Html::closeBrace() + suffix(value);
        },
        [&](const ValueStructure&) { return structureFields(value, descValue) + suffix(value); },
        [&](const ValueOfCategory<TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                  TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob,
                                  TypeCategory::Array, TypeCategory::Key> auto&) { return represented(); },
        [&](const ValueTuple&) { return represented(); },
        [&](const ValueEnumeration&) { return represented(); },
        // Refused above.
        [&](StrayValue) -> std::string { throw PanicErrors::unhandledType(kHtmlValueRendererComponent, "descValue", value->type()); },
    });
}

} // namespace Korvid
