#include "Korvid_TypeVariant.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Korvid {

namespace {

const std::string kTypeVariantComponent = "Korvid.TypeVariant";
constexpr size_t kMaxTypes = 256;

std::vector<std::string> representations(const std::vector<std::shared_ptr<Type>>& types,
                                         const NameSpace& nameSpace) {
    std::vector<std::string> texts;
    texts.reserve(types.size());
    for (const auto& type : types)
        texts.push_back(type->representationIn(nameSpace));
    return texts;
}

bool matches(const std::shared_ptr<Type>& alternative, const std::shared_ptr<Type>& type) {
    return alternative == type ||
           (alternative->typeCode() == type->typeCode() && alternative->runtimeId() == type->runtimeId());
}

} // namespace

TypeVariant::TypeVariant(std::vector<std::shared_ptr<Type>> types, const UUId& runtimeId)
    : Type(TypeCode::Variant, runtimeId), _types(std::move(types)), _sortedTypes(_types) {
    // Stable, so alternatives of one code keep their declared order.
    std::stable_sort(_sortedTypes.begin(), _sortedTypes.end(),
                     [](const std::shared_ptr<Type>& a, const std::shared_ptr<Type>& b) {
                         return a->typeCode() < b->typeCode();
                     });
}

TypeVariant::~TypeVariant() {
    // The sorted list shares the alternatives: its shares go first.
    _sortedTypes.clear();
    for (auto& type : _types)
        release(type);
}

std::shared_ptr<TypeVariant> TypeVariant::make(std::vector<std::shared_ptr<Type>> types) {
    if (types.empty())
        throw TypeErrors::variantWithoutType(kTypeVariantComponent);
    if (types.size() > kMaxTypes)
        throw TypeErrors::tooManyVariantTypes(kTypeVariantComponent, types.size());
    std::unordered_set<UUId> seen;
    seen.reserve(types.size());
    for (const auto& type : types) {
        if (TypeHelper::isConceptLike(type->typeCode()))
            throw TypeErrors::expectedKey(kTypeVariantComponent, "make", type);
        if (!seen.insert(type->runtimeId()).second)
            throw TypeErrors::typeAlreadyUsed(kTypeVariantComponent, "make", type);
    }
    const UUId runtimeId = TypeHelper::variantRuntimeId(types);
    return std::shared_ptr<TypeVariant>(new TypeVariant(std::move(types), runtimeId));
}

std::shared_ptr<TypeVariant> TypeVariant::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeVariant>(type, TypeCode::Variant, kTypeVariantComponent, KTLKeywords::variantKeyword);
}

std::string TypeVariant::representationIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeVariantComponent, "representation");
    return StringHelper::join(representations(_types, nameSpace), "|");
}

std::string TypeVariant::descriptionIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeVariantComponent, "representation");
    return KTLKeywords::variantKeyword + "<" + StringHelper::join(representations(_types, nameSpace), ", ") + ">";
}

bool TypeVariant::contains(const std::shared_ptr<Type>& type) const { return queryIndex(type).has_value(); }

std::optional<uint8_t> TypeVariant::queryIndex(const std::shared_ptr<Type>& type) const {
    for (size_t i = 0; i < _types.size(); ++i)
        if (matches(_types[i], type))
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

} // namespace Korvid
