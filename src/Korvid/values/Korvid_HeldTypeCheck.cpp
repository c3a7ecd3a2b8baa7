// Whether a document's members have their declared types, and the path of the first that does not.
#include "Korvid_HeldTypeCheck.h"

#include "Korvid_Error.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArrayLayout.h"
#include "Korvid_WaitCheck.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvid {

namespace {

// The type object a value of a kind with types of its own holds; null for
// the kinds decided by their code. `code` is the value's.
const Type* ownType(const Value& value, TypeCode code) {
    return visitValue<const Type*>(value, code, Overloaded{
        [](const ValueVec& v) -> const Type* { return v.typeVec().get(); },
        [](const ValueMat& v) -> const Type* { return v.typeMat().get(); },
        [](const ValueTuple& v) -> const Type* { return v.typeTuple().get(); },
        [](const ValueOptional& v) -> const Type* { return v.typeOptional().get(); },
        [](const ValueVector& v) -> const Type* { return v.typeVector().get(); },
        [](const ValueSet& v) -> const Type* { return v.typeSet().get(); },
        [](const ValueMap& v) -> const Type* { return v.typeMap().get(); },
        [](const ValueXArray& v) -> const Type* { return v.typeXArray().get(); },
        [](const ValueVariant& v) -> const Type* { return v.typeVariant().get(); },
        [](const ValueEnumeration& v) -> const Type* { return v.typeEnumeration().get(); },
        [](const ValueStructure& v) -> const Type* { return v.typeStructure().get(); },
        [](const ValueKey& v) -> const Type* { return v.typeKey().get(); },
        [](const auto&) -> const Type* { return nullptr; },
    });
}

// Whether `enumeration` defines the case `value` holds, by name, as the
// writers and readers of names and positions find it.
bool definesCase(const TypeEnumeration& enumeration, const ValueEnumeration& value) {
    return enumeration.query(value.caseName()) != nullptr;
}

// The first member, in the writers' order, that is not of its declared
// type, with the path to it.
class MismatchFinder {
public:
    struct Found {
        std::string path;
        std::shared_ptr<Type> held;
        const Type* declared;
        // Set for an enumeration value whose case `declared` does not define.
        std::optional<std::string> caseName;
    };

    // Every value walked counts for the thread's WaitCheck under
    // `component` and `operation`, which outlive the finder.
    MismatchFinder(const std::string& component, const char* operation) : _countdown(component, operation) {}

    std::optional<Found> find(const Value& root) {
        walk(root);
        return std::move(_found);
    }

private:
    // One member under its step; true once a mismatch is found.
    bool member(const Value& held, const Type* declared, std::string step) {
        _path.push_back(std::move(step));
        if (declared != nullptr && !HeldTypeCheck::holds(held, *declared))
            return found(held, *declared);
        if (walk(held))
            return true;
        _path.pop_back();
        return false;
    }

    bool found(std::shared_ptr<Type> held, const Type& declared, std::optional<std::string> caseName = {}) {
        std::string path = "$";
        for (const auto& part : _path)
            path += part;
        _found = Found{std::move(path), std::move(held), &declared, std::move(caseName)};
        return true;
    }

    // `held` where `declared` is declared: another type, or a case it lacks.
    bool found(const Value& held, const Type& declared) {
        if (held.typeCode() == TypeCode::Enumeration && declared.typeCode() == TypeCode::Enumeration) {
            const auto& enumeration = static_cast<const ValueEnumeration&>(held);
            if (enumeration.typeEnumeration()->runtimeId() == declared.runtimeId())
                return found(held.type(), declared, enumeration.caseName());
        }
        return found(held.type(), declared);
    }

    // The type of a tuple's members as they are, where they are not as many
    // as its type declares.
    static std::shared_ptr<Type> membersType(const ValueTuple& tuple) {
        std::vector<std::shared_ptr<Type>> types;
        for (uint64_t i = 0; i < tuple.size(); ++i)
            types.push_back(tuple.at(i)->type());
        try {
            return TypeTuple::make(std::move(types));
        } catch (const Error&) {
            // No tuple type of these members (none at all): the type claimed.
            return tuple.typeTuple();
        }
    }

    static std::string index(uint64_t i) { return "[" + std::to_string(i) + "]"; }

    bool walk(const Value& value) {
        _countdown.count();
        // Deeper than a writer goes, nothing is looked at.
        if (_path.size() >= WalkLevel::maximumLevels)
            return false;
        return visitValue<bool>(value, Overloaded{
            [&](const ValueTuple& tuple) {
                const auto& types = tuple.typeTuple()->types();
                if (tuple.size() != types.size())
                    return found(membersType(tuple), *tuple.typeTuple());
                for (uint64_t i = 0; i < tuple.size(); ++i)
                    if (member(*tuple.at(i), types[i].get(), index(i)))
                        return true;
                return false;
            },
            [&](const ValueOptional& optional) {
                return !optional.isNil() &&
                       member(*optional.held(), optional.typeOptional()->elementType().get(), std::string());
            },
            [&](const ValueVector& vector) {
                const Type* declared = vector.typeVector()->elementType().get();
                for (uint64_t i = 0; i < vector.size(); ++i)
                    if (member(*vector.at(i), declared, index(i)))
                        return true;
                return false;
            },
            [&](const ValueSet& set) {
                const Type* declared = set.typeSet()->elementType().get();
                uint64_t i = 0;
                for (const auto& element : set.elements())
                    if (member(*element, declared, index(i++)))
                        return true;
                return false;
            },
            [&](const ValueMap& map) {
                const Type* keyType = map.typeMap()->keyType().get();
                const Type* elementType = map.typeMap()->elementType().get();
                uint64_t i = 0;
                for (const auto& [key, element] : map.entries()) {
                    if (member(*key, keyType, index(i) + "[0]") || member(*element, elementType, index(i) + "[1]"))
                        return true;
                    ++i;
                }
                return false;
            },
            [&](const ValueXArray& xarray) {
                const Type* declared = xarray.typeXArray()->elementType().get();
                for (const auto& [position, element] : xarray.layout().values)
                    if (member(*element, declared, "[2]." + position.encoded()))
                        return true;
                return false;
            },
            [&](const ValueAny& any) { return !any.isNil() && member(*any.unwrap(), nullptr, ".value"); },
            [&](const ValueVariant& variant) { return member(*variant.unwrap(), nullptr, ".value"); },
            // Declared or not (the root, what an any or a variant holds),
            // a case its own enumeration does not define.
            [&](const ValueEnumeration& enumeration) {
                return !definesCase(*enumeration.typeEnumeration(), enumeration) &&
                       found(enumeration.type(), *enumeration.typeEnumeration(), enumeration.caseName());
            },
            [&](const ValueStructure& structure) {
                for (const auto& field : structure.typeStructure()->fields())
                    if (member(*structure.atIndex(field->index()), field->type().get(), "." + field->name()))
                        return true;
                return false;
            },
            // The other kinds hold no values of declared types.
            [](const auto&) { return false; },
        });
    }

    WaitCheck::Countdown _countdown;
    std::vector<std::string> _path;
    std::optional<Found> _found;
};

} // namespace

bool HeldTypeCheck::holdsSameKind(const Value& held, const Type& declared) {
    const TypeCode code = declared.typeCode();
    const Type* own = ownType(held, code);
    if (own != nullptr && own != &declared && own->runtimeId() != declared.runtimeId())
        return false;
    return code != TypeCode::Enumeration ||
           definesCase(static_cast<const TypeEnumeration&>(declared), static_cast<const ValueEnumeration&>(held));
}

void HeldTypeCheck::check(const std::string& component, const std::string& context, const Value& root) {
    auto found = MismatchFinder(component, context.c_str()).find(root);
    if (!found)
        return;
    if (found->caseName)
        throw TypeErrors::heldCaseMismatch(component, context, found->path, *found->caseName, *found->declared);
    throw TypeErrors::heldTypeMismatch(component, context, found->path, found->held, *found->declared);
}

void HeldTypeCheck::refuse(const std::string& component, const std::string& context, const Value& root,
                           const Value& held, const Type& declared) {
    check(component, context, root);
    // Not reached while the writer and the walk agree; the member alone then.
    throw TypeErrors::heldTypeMismatch(component, context, "?", held.type(), declared);
}

} // namespace Korvid
