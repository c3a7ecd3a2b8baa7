#include "Korvid_HtmlTypeRenderer.h"

#include "Korvid_Html.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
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
#include "Korvid_WalkLevel.h"

#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.HtmlTypeRenderer";

template <class T>
const T& as(const std::shared_ptr<Type>& type) {
    return static_cast<const T&>(*type);
}

std::string angled(const std::string& keyword, const std::string& inner) {
    return Html::spanBuiltinType(keyword) + Html::openAngle() + inner + Html::closeAngle();
}

std::string joined(const std::vector<std::shared_ptr<Type>>& types, const std::string& separator) {
    std::vector<std::string> texts;
    texts.reserve(types.size());
    for (const auto& type : types)
        texts.push_back(HtmlTypeRenderer::renderType(type));
    return StringHelper::join(texts, separator);
}

} // namespace

std::string HtmlTypeRenderer::render(const std::shared_ptr<Type>& type) { return renderType(type); }

std::string HtmlTypeRenderer::renderType(const std::shared_ptr<Type>& type) {
    const TypeCode code = type->typeCode();
    if (code <= TypeCode::Blob)
        return Html::spanBuiltinType(type->representation());
    const WalkLevel level(WalkLevel::Walk::Types, kComponent, "renderType");
    switch (code) {
    case TypeCode::Vec: {
        const auto& vec = as<TypeVec>(type);
        return angled("vec", renderType(vec.elementType()) + "," + Html::spanNumber(vec.size()));
    }
    case TypeCode::Mat: {
        const auto& mat = as<TypeMat>(type);
        return angled("mat", renderType(mat.elementType()) + "," + Html::spanNumber(mat.columns()) + "," +
                                 Html::spanNumber(mat.rows()));
    }
    case TypeCode::Tuple: return angled("tuple", joined(as<TypeTuple>(type).types(), ", "));
    case TypeCode::Optional: return angled("optional", renderType(as<TypeOptional>(type).elementType()));
    case TypeCode::Vector: return angled("vector", renderType(as<TypeVector>(type).elementType()));
    case TypeCode::Set: return angled("set", renderType(as<TypeSet>(type).elementType()));
    case TypeCode::Map: {
        const auto& map = as<TypeMap>(type);
        return angled("map", renderType(map.keyType()) + "," + renderType(map.elementType()));
    }
    case TypeCode::XArray: return angled("xarray", renderType(as<TypeXArray>(type).elementType()));
    case TypeCode::Any: return Html::spanBuiltinType("any");
    case TypeCode::Variant: return joined(as<TypeVariant>(type).types(), "|");
    case TypeCode::Enumeration: return Html::spanUserType(as<TypeEnumeration>(type).typeName().name());
    case TypeCode::Structure: return Html::spanUserType(as<TypeStructure>(type).typeName().name());
    case TypeCode::Concept: return Html::spanUserType(as<TypeConcept>(type).typeName().name());
    case TypeCode::Club: return Html::spanUserType(as<TypeClub>(type).typeName().name());
    case TypeCode::Key:
        return Html::spanKeyword("key") + Html::openAngle() + renderType(as<TypeKey>(type).elementType()) +
               Html::closeAngle();
    // A valid element of key types (key<any_concept>): a keyword type like any.
    case TypeCode::AnyConcept: return Html::spanBuiltinType("any_concept");
    default: throw PanicErrors::unhandledType(kComponent, "renderType", type);
    }
}

} // namespace Korvid
