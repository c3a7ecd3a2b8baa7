#include "P_KorvidValueCycle.h"

#include "P_KorvidContainer.h"

#include "Korvid_TypeCode.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include <unordered_map>
#include <unordered_set>

namespace {

using Korvid::TypeCode;
using Korvid::Value;
using ValuePtr = std::shared_ptr<Value>;

constexpr char kHoldsItself[] = "a container cannot hold itself";

// Only a value whose type holds an any somewhere can hold a container of
// its own kind or above; types are acyclic, so nothing else needs a look.
// Types share parts, so each composite answer is kept by runtime id.
class Walk {
public:
    explicit Walk(const Value& target) : _target(target) {}

    bool reaches(const ValuePtr& value) {
        if (value.get() == &_target)
            return true;
        // A value met before was searched already (values share members).
        return holdsAny(value->type()) && _visited.insert(value.get()).second && members(value);
    }

    bool membersReach(const ValuePtr& value) { return holdsAny(value->type()) && members(value); }

private:
    bool members(const ValuePtr& value) {
        switch (value->typeCode()) {
        case TypeCode::Tuple: {
            const auto& tuple = static_cast<const Korvid::ValueTuple&>(*value);
            for (uint64_t i = 0; i < tuple.size(); ++i)
                if (reaches(tuple.at(i)))
                    return true;
            return false;
        }
        case TypeCode::Optional: {
            const auto& optional = static_cast<const Korvid::ValueOptional&>(*value);
            return !optional.isNil() && reaches(optional.unwrap());
        }
        case TypeCode::Vector: {
            const auto& vector = static_cast<const Korvid::ValueVector&>(*value);
            for (uint64_t i = 0; i < vector.size(); ++i)
                if (reaches(vector.at(i)))
                    return true;
            return false;
        }
        case TypeCode::Set:
            for (const auto& element : static_cast<const Korvid::ValueSet&>(*value).elements())
                if (reaches(element))
                    return true;
            return false;
        case TypeCode::Map:
            for (const auto& [key, element] : static_cast<const Korvid::ValueMap&>(*value).entries())
                if (reaches(key) || reaches(element))
                    return true;
            return false;
        case TypeCode::XArray:
            // Every stored value counts, live or not: copies and comparisons read them all.
            for (const auto& [position, element] : static_cast<const Korvid::ValueXArray&>(*value).layout().values)
                if (reaches(element))
                    return true;
            return false;
        case TypeCode::Any: {
            const auto& any = static_cast<const Korvid::ValueAny&>(*value);
            return !any.isNil() && reaches(any.unwrap());
        }
        case TypeCode::Variant:
            return reaches(static_cast<const Korvid::ValueVariant&>(*value).unwrap());
        case TypeCode::Structure: {
            const auto& structure = static_cast<const Korvid::ValueStructure&>(*value);
            for (const auto& field : structure.typeStructure()->fields())
                if (reaches(structure.at(field->name())))
                    return true;
            return false;
        }
        default:
            return false;
        }
    }

    bool holdsAny(const std::shared_ptr<Korvid::Type>& type) {
        const TypeCode code = type->typeCode();
        if (code == TypeCode::Any)
            return true;
        if (!Korvid::TypeHelper::isContainer(code) && code != TypeCode::Structure)
            return false;
        const auto found = _holdsAny.find(type->runtimeId());
        if (found != _holdsAny.end())
            return found->second;
        const bool holds = anyOf(parts(type));
        _holdsAny.emplace(type->runtimeId(), holds);
        return holds;
    }

    bool anyOf(const std::vector<std::shared_ptr<Korvid::Type>>& types) {
        for (const auto& type : types)
            if (holdsAny(type))
                return true;
        return false;
    }

    static std::vector<std::shared_ptr<Korvid::Type>> parts(const std::shared_ptr<Korvid::Type>& type) {
        switch (type->typeCode()) {
        case TypeCode::Optional: return {std::static_pointer_cast<Korvid::TypeOptional>(type)->elementType()};
        case TypeCode::Vector: return {std::static_pointer_cast<Korvid::TypeVector>(type)->elementType()};
        case TypeCode::Set: return {std::static_pointer_cast<Korvid::TypeSet>(type)->elementType()};
        case TypeCode::XArray: return {std::static_pointer_cast<Korvid::TypeXArray>(type)->elementType()};
        case TypeCode::Map: {
            const auto map = std::static_pointer_cast<Korvid::TypeMap>(type);
            return {map->keyType(), map->elementType()};
        }
        case TypeCode::Tuple: return std::static_pointer_cast<Korvid::TypeTuple>(type)->types();
        case TypeCode::Variant: return std::static_pointer_cast<Korvid::TypeVariant>(type)->types();
        case TypeCode::Structure: {
            std::vector<std::shared_ptr<Korvid::Type>> fields;
            for (const auto& field : std::static_pointer_cast<Korvid::TypeStructure>(type)->fields())
                fields.push_back(field->type());
            return fields;
        }
        default: return {};
        }
    }

    const Value& _target;
    std::unordered_set<const Value*> _visited;
    std::unordered_map<Korvid::UUId, bool> _holdsAny;
};

} // namespace

ValuePtr P_KorvidRefuseCycle(const Value& container, ValuePtr stored) {
    if (Walk(container).reaches(stored))
        P_KorvidThrow(PyExc_ValueError, kHoldsItself);
    return stored;
}

void P_KorvidRefuseCycleInMembersOf(const Value& container, const ValuePtr& members) {
    if (Walk(container).membersReach(members))
        P_KorvidThrow(PyExc_ValueError, kHoldsItself);
}
