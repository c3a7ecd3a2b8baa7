// Types as HTML: keywords, parameters and declared names in their spans.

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
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_WalkLevel.h"

#include <vector>

namespace Korvid {

namespace {

const std::string kHtmlTypeRendererComponent = "Korvid.HtmlTypeRenderer";

template <class T>
const T& asInHtmlTypeRenderer(const std::shared_ptr<Type>& type) {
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
    const auto composite = Overloaded{
        [](const TypeVec& vec) {
            return angled("vec", renderType(vec.elementType()) + "," + Html::spanNumber(vec.size()));
        },
        [](const TypeMat& mat) {
            return angled("mat", renderType(mat.elementType()) + "," + Html::spanNumber(mat.columns()) + "," +
                                     Html::spanNumber(mat.rows()));
        },
        [](const TypeTuple& tuple) { return angled("tuple", joined(tuple.types(), ", ")); },
        [](const TypeOptional& optional) { return angled("optional", renderType(optional.elementType())); },
        [](const TypeVector& vector) { return angled("vector", renderType(vector.elementType())); },
        [](const TypeSet& set) { return angled("set", renderType(set.elementType())); },
        [](const TypeMap& map) { return angled("map", renderType(map.keyType()) + "," + renderType(map.elementType())); },
        [](const TypeXArray& xarray) { return angled("xarray", renderType(xarray.elementType())); },
        [](const TypeAny&) { return Html::spanBuiltinType("any"); },
        [](const TypeVariant& variant) { return joined(variant.types(), "|"); },
        [](const TypeOfCategory<TypeCategory::Declared> auto& declared) {
            return Html::spanUserType(declared.typeName().name());
        },
        [](const TypeConcept& concept_) { return Html::spanUserType(concept_.typeName().name()); },
        [](const TypeClub& club) { return Html::spanUserType(club.typeName().name()); },
        [](const TypeKey& key) {
            return Html::spanKeyword("key") + Html::openAngle() + renderType(key.elementType()) + Html::closeAngle();
        },
        // A valid element of key types (key<any_concept>): a keyword type like any.
        [](const TypeAnyConcept&) { return Html::spanBuiltinType("any_concept"); },
        [&](StrayType) -> std::string { throw PanicErrors::unhandledType(kHtmlTypeRendererComponent, "renderType", type); },
    };
    return visitType<std::string>(*type, Overloaded{
        // The keyword scalars hold no types: they take no level.
        [&](const PrimitiveType auto&) { return Html::spanBuiltinType(type->representation()); },
        [&](const auto& other) {
            const WalkLevel level(WalkLevel::Walk::Types, kHtmlTypeRendererComponent, "renderType");
            return composite(other);
        },
    });
}

} // namespace Korvid
