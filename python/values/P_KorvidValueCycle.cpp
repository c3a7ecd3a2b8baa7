// Refuses a store into a container when the container can be reached from the value stored.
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
#include "Korvid_ValueVisit.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
namespace KORVID_UNITY_ID {

using Korvid::TypeCode;
using Korvid::Value;
using ValuePtr = std::shared_ptr<Value>;

constexpr char kHoldsItself[] = "a container cannot hold itself";

// Only a value whose type holds an any somewhere can hold a container of
// its own kind or above; types are acyclic, so nothing else needs a look.
// Types share parts, so each composite answer is kept by runtime id. Both
// searches keep their own stack: values and types nest however deep their
// makers like.
class Walk {
public:
    explicit Walk(const Value& target) : _target(target) {}

    bool reaches(const ValuePtr& value) {
        std::vector<ValuePtr> pending{value};
        return search(pending);
    }

    bool membersReach(const ValuePtr& value) {
        if (!holdsAny(value->type()))
            return false;
        std::vector<ValuePtr> pending;
        pushMembers(*value, pending);
        return search(pending);
    }

private:
    bool search(std::vector<ValuePtr>& pending) {
        while (!pending.empty()) {
            const ValuePtr value = std::move(pending.back());
            pending.pop_back();
            if (value.get() == &_target)
                return true;
            // A value met before was searched already (values share members).
            if (holdsAny(value->type()) && _visited.insert(value.get()).second)
                pushMembers(*value, pending);
        }
        return false;
    }

    static void pushMembers(const Value& value, std::vector<ValuePtr>& pending) {
        Korvid::visitValue(value, Korvid::Overloaded{
            [&](const Korvid::ValueTuple& tuple) {
                for (uint64_t i = 0; i < tuple.size(); ++i)
                    pending.push_back(tuple.at(i));
            },
            [&](const Korvid::ValueOptional& optional) {
                if (!optional.isNil())
                    pending.push_back(optional.unwrap());
            },
            [&](const Korvid::ValueVector& vector) {
                for (uint64_t i = 0; i < vector.size(); ++i)
                    pending.push_back(vector.at(i));
            },
            [&](const Korvid::ValueSet& set) {
                for (const auto& element : set.elements())
                    pending.push_back(element);
            },
            [&](const Korvid::ValueMap& map) {
                for (const auto& [key, element] : map.entries()) {
                    pending.push_back(key);
                    pending.push_back(element);
                }
            },
            [&](const Korvid::ValueXArray& xArray) {
                // Every stored value counts, live or not: copies and comparisons read them all.
                for (const auto& [position, element] : xArray.layout().values)
                    pending.push_back(element);
            },
            [&](const Korvid::ValueAny& any) {
                if (!any.isNil())
                    pending.push_back(any.unwrap());
            },
            [&](const Korvid::ValueVariant& variant) {
                pending.push_back(variant.unwrap());
            },
            [&](const Korvid::ValueStructure& structure) {
                for (const auto& field : structure.typeStructure()->fields())
                    pending.push_back(structure.at(field->name()));
            },
            // The other kinds hold no values.
            [](const auto&) {},
        });
    }

    // The answer for `type` when no part needs a look first.
    std::optional<bool> known(const std::shared_ptr<Korvid::Type>& type) const {
        const TypeCode code = type->typeCode();
        if (code == TypeCode::Any)
            return true;
        if (!Korvid::TypeHelper::isContainer(code) && code != TypeCode::Structure)
            return false;
        const auto found = _holdsAny.find(type->runtimeId());
        if (found != _holdsAny.end())
            return found->second;
        return std::nullopt;
    }

    bool holdsAny(const std::shared_ptr<Korvid::Type>& type) {
        if (const auto answer = known(type))
            return *answer;
        // Each type is answered once all of its parts are.
        std::vector<std::pair<std::shared_ptr<Korvid::Type>, bool>> pending{{type, false}};
        while (!pending.empty()) {
            const auto current = pending.back().first;
            if (known(current)) {
                pending.pop_back();
                continue;
            }
            const auto currentParts = parts(current);
            if (!pending.back().second) {
                pending.back().second = true;
                for (const auto& part : currentParts)
                    if (!known(part))
                        pending.emplace_back(part, false);
                continue;
            }
            bool holds = false;
            for (const auto& part : currentParts)
                holds = holds || *known(part);
            _holdsAny.emplace(current->runtimeId(), holds);
            pending.pop_back();
        }
        return *known(type);
    }

    static std::vector<std::shared_ptr<Korvid::Type>> parts(const std::shared_ptr<Korvid::Type>& type) {
        using Parts = std::vector<std::shared_ptr<Korvid::Type>>;
        return Korvid::visitType(*type, Korvid::Overloaded{
            [](const Korvid::TypeOptional& optional) -> Parts { return {optional.elementType()}; },
            [](const Korvid::TypeVector& vector) -> Parts { return {vector.elementType()}; },
            [](const Korvid::TypeSet& set) -> Parts { return {set.elementType()}; },
            [](const Korvid::TypeXArray& xarray) -> Parts { return {xarray.elementType()}; },
            [](const Korvid::TypeMap& map) -> Parts { return {map.keyType(), map.elementType()}; },
            [](const Korvid::TypeTuple& tuple) -> Parts { return tuple.types(); },
            [](const Korvid::TypeVariant& variant) -> Parts { return variant.types(); },
            [](const Korvid::TypeStructure& structure) -> Parts {
                Parts fields;
                for (const auto& field : structure.fields())
                    fields.push_back(field->type());
                return fields;
            },
            // The other kinds hold no types that hold values.
            [](const auto&) -> Parts { return {}; },
        });
    }

    const Value& _target;
    std::unordered_set<const Value*> _visited;
    std::unordered_map<Korvid::UUId, bool> _holdsAny;
};

} // namespace KORVID_UNITY_ID
} // namespace

KORVID_UNITY_ID::ValuePtr P_KorvidRefuseCycle(const KORVID_UNITY_ID::Value& container, KORVID_UNITY_ID::ValuePtr stored) {
    if (KORVID_UNITY_ID::Walk(container).reaches(stored))
        P_KorvidThrow(PyExc_ValueError, KORVID_UNITY_ID::kHoldsItself);
    return stored;
}

void P_KorvidRefuseCycleInMembersOf(const KORVID_UNITY_ID::Value& container, const KORVID_UNITY_ID::ValuePtr& members) {
    if (KORVID_UNITY_ID::Walk(container).membersReach(members))
        P_KorvidThrow(PyExc_ValueError, KORVID_UNITY_ID::kHoldsItself);
}
