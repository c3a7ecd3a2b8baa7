#include "Korvid_TypeTuple.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeTupleComponent = "Korvid.TypeTuple";
}

TypeTuple::TypeTuple(std::vector<std::shared_ptr<Type>> types, const UUId& runtimeId)
    : Type(TypeCode::Tuple, runtimeId), _types(std::move(types)) {}

TypeTuple::~TypeTuple() {
    for (auto& type : _types)
        release(type);
}

std::shared_ptr<TypeTuple> TypeTuple::make(std::vector<std::shared_ptr<Type>> types) {
    for (const auto& type : types)
        if (TypeHelper::isConceptLike(type->typeCode()))
            throw TypeErrors::expectedKey(kTypeTupleComponent, "make", type);
    const UUId runtimeId = TypeHelper::tupleRuntimeId(types);
    return std::shared_ptr<TypeTuple>(new TypeTuple(std::move(types), runtimeId));
}

std::shared_ptr<TypeTuple> TypeTuple::make(const std::shared_ptr<Type>& type, uint64_t count) {
    return make(std::vector<std::shared_ptr<Type>>(count, type));
}

std::shared_ptr<TypeTuple> TypeTuple::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeTuple>(type, TypeCode::Tuple, kTypeTupleComponent, KTLKeywords::tupleKeyword);
}

std::string TypeTuple::representationIn(const NameSpace& nameSpace) const {
    const auto level = parametersLevel(kTypeTupleComponent, "representation");
    std::vector<std::string> members;
    members.reserve(_types.size());
    for (const auto& type : _types)
        members.push_back(type->representationIn(nameSpace));
    return KTLKeywords::tupleKeyword + "<" + StringHelper::join(members, ", ") + ">";
}

} // namespace Korvid
