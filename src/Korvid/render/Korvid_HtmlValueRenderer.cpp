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
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <optional>
#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.HtmlValueRenderer";

template <class T>
const T& as(const std::shared_ptr<Value>& value) {
    return static_cast<const T&>(*value);
}

using Render = std::string (*)(const std::shared_ptr<Value>&);

std::string suffix(const std::shared_ptr<Value>& value) { return ":" + HtmlTypeRenderer::render(value->type()); }

std::string listed(const std::string& open, std::vector<std::string>&& texts, const std::string& close) {
    return open + StringHelper::join(texts, ", ") + close;
}

// The elements of a vector, a set, or the live values of an xarray.
template <class Elements>
std::string elements(const std::string& open, const Elements& values, Render render, const std::string& close) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const auto& element : values)
        texts.push_back(render(element));
    return listed(open, std::move(texts), close);
}

// Members 0 to count - 1, member i given by `at(i)`.
template <class At>
std::string indexed(const std::string& open, uint64_t count, const At& at, Render render, const std::string& close) {
    std::vector<std::string> texts;
    texts.reserve(count);
    for (uint64_t i = 0; i < count; ++i)
        texts.push_back(render(at(i)));
    return listed(open, std::move(texts), close);
}

std::string vectorElements(const ValueVector& vector, Render render) {
    return indexed(
        Html::openBracket(), vector.size(), [&](uint64_t i) { return vector.at(i); }, render, Html::closeBracket());
}

std::string mapEntries(const ValueMap& map, Render key, Render element) {
    std::vector<std::string> texts;
    texts.reserve(map.size());
    for (const auto& [k, v] : map.entries())
        texts.push_back(key(k) + ": " + element(v));
    return listed(Html::openBrace(), std::move(texts), Html::closeBrace());
}

std::string structureFields(const std::shared_ptr<Value>& value, Render render) {
    const auto& structure = as<ValueStructure>(value);
    std::vector<std::string> texts;
    for (const auto& field : structure.typeStructure()->fields())
        texts.push_back(field->name() + Html::equalSign() + render(structure.at(field->name())));
    return listed(Html::openBrace(), std::move(texts), Html::closeBrace());
}

Render formFor(const std::shared_ptr<Type>& type) {
    return TypeHelper::isPolymorphic(type->typeCode()) ? HtmlValueRenderer::descValue : HtmlValueRenderer::reprValue;
}

std::string wrapped(const std::string& name, const std::shared_ptr<Value>& held) {
    return Html::spanBuiltinType(name) + Html::openParen() + HtmlValueRenderer::reprValue(held) + Html::closeParen();
}

} // namespace

std::string HtmlValueRenderer::reprValue(const std::shared_ptr<Value>& value) {
    const TypeCode code = value->typeCode();
    if (code > TypeCode::Key)
        throw PanicErrors::unhandledType(kComponent, "reprValue", value->type());
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kComponent, "reprValue");
    switch (code) {
    case TypeCode::Void: return Html::spanKeyword("void");
    case TypeCode::Bool: return Html::spanKeyword(value->representation());
    case TypeCode::BlobId:
    case TypeCode::CommitId:
    case TypeCode::UUId: return Html::spanUuid(value->representation());
    case TypeCode::String: return Html::spanQuote(value->representation());
    case TypeCode::Blob:
        return Html::spanBuiltinType("blob") + Html::openParen() +
               Html::spanNumber(as<ValueBlob>(value).blob().size()) + Html::closeParen();
    case TypeCode::Vec: {
        const auto& vec = as<ValueVec>(value);
        return indexed(
            Html::openParen(), vec.size(), [&](uint64_t i) { return vec.at(i); }, reprValue, Html::closeParen());
    }
    case TypeCode::Mat: {
        const auto& mat = as<ValueMat>(value);
        const uint64_t rows = mat.typeMat()->rows();
        std::vector<std::string> columns;
        for (uint64_t column = 0; column < mat.typeMat()->columns(); ++column)
            columns.push_back(indexed(
                Html::openParen(), rows, [&](uint64_t row) { return mat.at(column, row); }, reprValue,
                Html::closeParen()));
        return listed(Html::openBracket(), std::move(columns), Html::closeBracket());
    }
    case TypeCode::Tuple: {
        const auto& tuple = as<ValueTuple>(value);
        return indexed(
            Html::openParen(), tuple.size(), [&](uint64_t i) { return tuple.at(i); }, reprValue, Html::closeParen());
    }
    case TypeCode::Optional: {
        const auto& optional = as<ValueOptional>(value);
        return optional.isNil() ? Html::spanKeyword("nil") : wrapped("Optional", optional.unwrap());
    }
    case TypeCode::Vector: return vectorElements(as<ValueVector>(value), reprValue);
    case TypeCode::Set:
        return elements(Html::openBracket(), as<ValueSet>(value).elements(), reprValue, Html::closeBracket());
    case TypeCode::Map: return mapEntries(as<ValueMap>(value), reprValue, reprValue);
    case TypeCode::XArray:
        return elements(Html::openBracket(), as<ValueXArray>(value).values(), reprValue, Html::closeBracket());
    case TypeCode::Any: {
        const auto& any = as<ValueAny>(value);
        return any.isNil() ? Html::spanKeyword("nil") : wrapped("Any", any.unwrap());
    }
    case TypeCode::Variant: return wrapped("Variant", as<ValueVariant>(value).unwrap());
    case TypeCode::Enumeration: return Html::spanString("." + as<ValueEnumeration>(value).caseName());
    case TypeCode::Structure: return structureFields(value, reprValue);
    case TypeCode::Key: return Html::spanUuid(as<ValueKey>(value).instanceId().encoded());
    // The numbers.
    default: return Html::spanNumber(value->representation());
    }
}

std::string HtmlValueRenderer::descValue(const std::shared_ptr<Value>& value) {
    const TypeCode code = value->typeCode();
    if (code > TypeCode::Key)
        throw PanicErrors::unhandledType(kComponent, "descValue", value->type());
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kComponent, "descValue");
    switch (code) {
    case TypeCode::Void: return Html::spanKeyword("void");
    case TypeCode::Optional: {
        const auto& optional = as<ValueOptional>(value);
        if (optional.isNil())
            return "nil" + suffix(value);
        return Html::openBrace() + descValue(optional.unwrap()) + Html::closeBrace() + suffix(value);
    }
    case TypeCode::Vector: {
        const auto& vector = as<ValueVector>(value);
        return vectorElements(vector, formFor(vector.typeVector()->elementType())) + suffix(value);
    }
    case TypeCode::Set: {
        const auto& set = as<ValueSet>(value);
        return elements(Html::openBrace(), set.elements(), formFor(set.typeSet()->elementType()), Html::closeBrace()) +
               suffix(value);
    }
    case TypeCode::Map: {
        const auto& map = as<ValueMap>(value);
        const auto& type = *map.typeMap();
        return mapEntries(map, formFor(type.keyType()), formFor(type.elementType())) + suffix(value);
    }
    case TypeCode::XArray: {
        const auto& xarray = as<ValueXArray>(value);
        return elements(Html::openBracket(), xarray.values(), formFor(xarray.typeXArray()->elementType()),
                        Html::closeBracket()) +
               suffix(value);
    }
    case TypeCode::Any: {
        const auto& any = as<ValueAny>(value);
        if (any.isNil())
            return "nil" + suffix(value);
        return Html::openBrace() + descValue(any.unwrap()) + Html::closeBrace() + suffix(value);
    }
    case TypeCode::Variant:
        return Html::openBrace() + descValue(as<ValueVariant>(value).unwrap()) + Html::closeBrace() + suffix(value);
    case TypeCode::Structure: return structureFields(value, descValue) + suffix(value);
    default: return reprValue(value) + suffix(value);
    }
}

} // namespace Korvid
