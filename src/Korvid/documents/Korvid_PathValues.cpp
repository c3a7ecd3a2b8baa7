// Paths applied to values and types: at, set, patch, type, checkType,
// isApplicable, and the taking apart of irregular paths.

#include "Korvid_ContainerErrors.h"
#include "Korvid_Path.h"
#include "Korvid_PathErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

namespace Korvid {

namespace {

// Names the raiser in the errors made here, and is also handed to the key check in checkType so
// that its failures carry the same name.
const std::string kPathValuesComponent = "Korvid.Path";

// Meant for Index and Element components. These three readers cast the component's value, so the
// callers test the component's kind before they use them.
uint64_t indexOf(const PathComponent& component) { return ValueUInt64::cast(component.value())->value(); }
// The reference points into the value the component holds, so it is good only as long as that
// component lives.
const UUId& positionOf(const PathComponent& component) { return ValueUUId::cast(component.value())->uuid(); }
const std::string& nameOf(const PathComponent& component) { return ValueString::cast(component.value())->string(); }

bool is(const PathComponent& component, PathComponentType type) { return component.type() == type; }

// An unchecked cast: the type code must have proved the class beforehand, as the branches of the
// visits below do. With a wrong class the behaviour is undefined.
template <class T>
std::shared_ptr<T> asInPathValues(const std::shared_ptr<Value>& value) {
    return std::static_pointer_cast<T>(value);
}

// The two types are one type: the same object, or the same code and runtime id.
bool sameTypeInPathValues(const Type& a, const Type& b) {
    // Identity is only the quick answer. For two distinct objects the code alone does not settle
    // it, so the runtime ids must agree as well.
    return &a == &b || (a.typeCode() == b.typeCode() && a.runtimeId() == b.runtimeId());
}

// The kinds a path cannot step into: the scalars, enums, keys and concepts.
template <class K>
concept LeafKind = requires { K::category; } &&
                   (K::code == TypeCode::Enumeration || K::category == TypeCategory::Void ||
                    K::category == TypeCategory::Bool || K::category == TypeCategory::Integer ||
                    K::category == TypeCategory::Real || K::category == TypeCategory::Identifier ||
                    K::category == TypeCategory::String || K::category == TypeCategory::Blob ||
                    K::category == TypeCategory::Key || K::category == TypeCategory::ConceptLike);
// Goes from a type class to its kind and asks LeafKind, so visits over types and visits over type
// codes share one list of leaves. A change to LeafKind therefore reaches walk, type, checkType,
// set and isApplicable together.
template <class T>
concept LeafType = std::derived_from<std::remove_cvref_t<T>, Type> &&
                   LeafKind<TypeKind<typeClassCode<std::remove_cvref_t<T>>>>;

using ValuePtr = std::shared_ptr<Value>;
using TypePtr = std::shared_ptr<Type>;

} // namespace

// Follows the first count components from the target and returns the value reached. `at` passes
// the full length, while `type` and `set` pass one less to get the parent of the last step: for
// Field "a", Index 2, a count of 1 yields the value of "a". A count of 0 returns the target
// itself. The count must not exceed the number of components, as no check is made here.
std::shared_ptr<Value> Path::walk(const std::string& function, const std::shared_ptr<Value>& target,
                                  uint64_t count) const {
    std::shared_ptr<Value> current = target;
    for (uint64_t i = 0; i < count; ++i) {
        const PathComponent& component = *_components[i];
        // Builds the error and leaves the throw to the call site, where the compiler can then see
        // that the branch ends.
        const auto unexpected = [&](PathComponentType expected) {
            return PathErrors::unexpectedAtSubpath(kPathValuesComponent, function, component.type(), expected,
                                                   subpathRepresentation(i));
        };
        // Does not return, but declares ValuePtr so that the leaf handlers have the same result
        // type as the others in the visit.
        const auto unsupported = [&]() -> ValuePtr {
            throw PathErrors::unsupportedType(kPathValuesComponent, function, current->type());
        };
        // Tests the kind before reading the index, because indexOf casts the value. The range is
        // left to the container's own `at`.
        const auto atIndex = [&](const auto& indexed) {
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            return indexed->at(indexOf(component));
        };
        // The value in hand decides which kinds of component are accepted, not the path. The
        // handlers still see the old value through `current`; it is replaced only once the visit
        // has returned.
        current = visitTypeCode<ValuePtr>(current->typeCode(), Overloaded{
            [&](TypeKind<TypeCode::Vec>) { return atIndex(asInPathValues<ValueVec>(current)); },
            [&](TypeKind<TypeCode::Mat>) { return atIndex(asInPathValues<ValueMat>(current)); },
            [&](TypeKind<TypeCode::Tuple>) { return atIndex(asInPathValues<ValueTuple>(current)); },
            [&](TypeKind<TypeCode::Optional>) {
                // No nil test is made here; an empty optional is left to unwrap. isApplicable is
                // the method that asks first.
                if (!is(component, PathComponentType::Unwrap))
                    throw unexpected(PathComponentType::Unwrap);
                return asInPathValues<ValueOptional>(current)->unwrap();
            },
            [&](TypeKind<TypeCode::Vector>) { return atIndex(asInPathValues<ValueVector>(current)); },
            [&](TypeKind<TypeCode::Set>) {
                // Both kinds read the member at the same index; they differ only for patching.
                // Since the member is handed on as a copy, changes made below it do not reach the
                // set, which is why applyPatch takes the member out and adds the new one.
                if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
                    throw unexpected(PathComponentType::Index);
                // A copy: changing a member in place would break the set's order.
                return Value::copy(asInPathValues<ValueSet>(current)->at(indexOf(component)));
            },
            [&](TypeKind<TypeCode::Map>) {
                // Key leads to the stored value, Entry to the (key, value) tuple. After Entry, a
                // following Index 0 therefore reads the key and Index 1 the stored value.
                if (is(component, PathComponentType::Key))
                    return asInPathValues<ValueMap>(current)->at(component.value());
                if (is(component, PathComponentType::Entry))
                    return ValuePtr(asInPathValues<ValueMap>(current)->entry(component.value()));
                // Entry would have been accepted too, but the message has room for one expected
                // kind and names Key.
                throw unexpected(PathComponentType::Key);
            },
            [&](TypeKind<TypeCode::XArray>) {
                if (!is(component, PathComponentType::Position))
                    throw unexpected(PathComponentType::Position);
                const UUId& position = positionOf(component);
                const auto xarray = asInPathValues<ValueXArray>(current);
                // A position not listed and one holding nothing are the same miss
                // here: the walk never passes on a null.
                ValuePtr stored = xarray->hasPosition(position) ? xarray->at(position) : nullptr;
                // Stops here because the next turn, or the caller, would dereference the null to
                // ask for its type code.
                if (!stored)
                    throw ContainerErrors::noElementAtPosition(kPathValuesComponent, function, position);
                return stored;
            },
            [&](TypeKind<TypeCode::Any>) {
                if (!is(component, PathComponentType::Unwrap))
                    throw unexpected(PathComponentType::Unwrap);
                return asInPathValues<ValueAny>(current)->unwrap();
            },
            [&](TypeKind<TypeCode::Variant>) {
                if (!is(component, PathComponentType::Unwrap))
                    throw unexpected(PathComponentType::Unwrap);
                return asInPathValues<ValueVariant>(current)->unwrap();
            },
            [&](TypeKind<TypeCode::Structure>) {
                if (!is(component, PathComponentType::Field))
                    throw unexpected(PathComponentType::Field);
                return asInPathValues<ValueStructure>(current)->at(nameOf(component));
            },
            [&](LeafKind auto) { return unsupported(); },
            [&](StrayKind) { return unsupported(); },
        });
    }
    return current;
}

// The root path gives back the very object passed in, not a copy. applyPatch relies on this when
// the set or map to change is the target itself.
std::shared_ptr<Value> Path::at(const std::shared_ptr<Value>& target) const {
    if (_components.empty())
        return target;
    return walk("at", target, _components.size());
}

// Gives the type declared for the place the path ends at, not that of the value found there. Only
// the parent is read from the target; the last component is answered by the parent's type. So
// Index 9 on a vector of three elements still yields the element type, and a map key need not be
// present.
std::shared_ptr<Type> Path::type(const std::shared_ptr<Value>& target) const {
    const std::string function = "type";
    // A root path has no parent to ask, and the subtraction below would wrap round to a huge
    // unsigned number.
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kPathValuesComponent, function);
    const uint64_t last = _components.size() - 1;
    const auto parent = walk(function, target, last);
    const PathComponent& component = *_components[last];
    const auto unexpected = [&](PathComponentType expected) {
        return PathErrors::unexpectedAtSubpath(kPathValuesComponent, function, component.type(), expected,
                                               subpathRepresentation(last));
    };
    const auto parentType = parent->type();
    const auto unsupported = [&]() -> TypePtr {
        throw PathErrors::unsupportedType(kPathValuesComponent, function, parentType);
    };
    // Compares only the kind and does not read the component's value, since all elements of such a
    // container share one type.
    const auto elementAt = [&](PathComponentType expected, const auto& container) {
        if (!is(component, expected))
            throw unexpected(expected);
        return container.elementType();
    };
    return visitType<TypePtr>(*parentType, Overloaded{
        [&](const TypeVec& vec) { return elementAt(PathComponentType::Index, vec); },
        [&](const TypeMat& mat) { return elementAt(PathComponentType::Index, mat); },
        [&](const TypeVector& vector) { return elementAt(PathComponentType::Index, vector); },
        [&](const TypeTuple& tuple) {
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            const auto& types = tuple.types();
            const uint64_t index = indexOf(component);
            // Unlike a vector, a tuple has a type per place, so the index must exist: with two
            // types, 0 and 1 are answered and 2 raises.
            if (index >= types.size())
                throw PathErrors::outOfRange(kPathValuesComponent, function, "Tuple", index, subpathRepresentation(last));
            return types[index];
        },
        [&](const TypeOptional& optional) { return optional.elementType(); },
        [&](const TypeSet& set) {
            if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
                throw unexpected(PathComponentType::Index);
            return set.elementType();
        },
        [&](const TypeMap& map) {
            // The key is neither looked up nor type-checked here. An Entry in last place is
            // answered like a Key, with the type of the stored value; when Index 0 follows it, the
            // parent is already the entry's tuple and the tuple branch gives the key's type.
            if (!is(component, PathComponentType::Key) && !is(component, PathComponentType::Entry))
                throw unexpected(PathComponentType::Key);
            return map.elementType();
        },
        [&](const TypeXArray& xarray) { return elementAt(PathComponentType::Position, xarray); },
        [&](const TypeAny&) {
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            // What an Any holds has no declared type, so the answer is Any itself.
            return TypePtr(TypeAny::instance());
        },
        [&](const TypeVariant&) {
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            // The answer is the whole variant type, whatever alternative the variant holds at the
            // moment.
            return parentType;
        },
        [&](const TypeStructure& structure) {
            if (!is(component, PathComponentType::Field))
                throw unexpected(PathComponentType::Field);
            return structure.check(nameOf(component))->type();
        },
        [&](const LeafType auto&) { return unsupported(); },
        [&](StrayType) { return unsupported(); },
    });
}

// Follows the path through types alone, without a value, and returns the type it ends at; the root
// path returns the type passed in. A null result is not a failure: it means that the path enters
// an Any or a Variant, below which types alone tell nothing. A path that does not fit raises.
// Indexes are range-checked only where the type fixes the size: Vec, Mat and Tuple.
std::shared_ptr<Type> Path::checkType(const std::string& function, const std::shared_ptr<Type>& type) const {
    std::shared_ptr<Type> current = type;
    for (uint64_t i = 0; i < _components.size(); ++i) {
        const PathComponent& component = *_components[i];
        const auto unexpected = [&](PathComponentType expected) {
            return PathErrors::unexpectedAtSubpath(kPathValuesComponent, function, component.type(), expected,
                                                   subpathRepresentation(i));
        };
        // Returns the index for the tuple branch, which needs it to pick a type; Vec and Mat call
        // it for the check alone. With size 3, index 2 passes and index 3 raises.
        const auto checkedIndex = [&](const char* what, uint64_t size) {
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            const uint64_t index = indexOf(component);
            if (index >= size)
                throw PathErrors::outOfRange(kPathValuesComponent, function, what, index, subpathRepresentation(i));
            return index;
        };
        const auto unsupported = [&]() -> TypePtr {
            throw PathErrors::unsupportedType(kPathValuesComponent, function, current);
        };
        const auto elementAt = [&](PathComponentType expected, const auto& container) {
            if (!is(component, expected))
                throw unexpected(expected);
            return container.elementType();
        };
        // The visit must return a TypePtr in every branch, so this flag tells "not knowable" apart
        // from a type that was found.
        bool known = true;
        current = visitType<TypePtr>(*current, Overloaded{
            [&](const TypeVec& vec) {
                checkedIndex("Vec", vec.size());
                return vec.elementType();
            },
            [&](const TypeMat& mat) {
                // A matrix is addressed by one flat index below count(), not by a row and a
                // column.
                checkedIndex("Mat", mat.count());
                return mat.elementType();
            },
            [&](const TypeTuple& tuple) { return tuple.types()[checkedIndex("Tuple", tuple.types().size())]; },
            [&](const TypeOptional& optional) { return elementAt(PathComponentType::Unwrap, optional); },
            [&](const TypeVector& vector) { return elementAt(PathComponentType::Index, vector); },
            [&](const TypeSet& set) {
                if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
                    throw unexpected(PathComponentType::Index);
                return set.elementType();
            },
            [&](const TypeMap& map) {
                // Kept for the decision below: Entry, Index 0 goes on into the item tuple and ends
                // at the key type, while an Entry in last place ends at the element type, as in
                // `type`.
                const bool entry = is(component, PathComponentType::Entry);
                if (!is(component, PathComponentType::Key) && !entry)
                    throw unexpected(PathComponentType::Key);
                // The key must be one `at` takes.
                component.value()->checkType(kPathValuesComponent, function, *map.keyType());
                // An entry that more components follow is its (key, value) tuple,
                // as `at` steps into it.
                if (entry && i + 1 < _components.size())
                    return TypePtr(map.itemType());
                return map.elementType();
            },
            [&](const TypeXArray& xarray) { return elementAt(PathComponentType::Position, xarray); },
            // What lies below is known only from a value.
            [&](const TypeAny&) {
                known = false;
                return TypePtr();
            },
            [&](const TypeVariant&) {
                known = false;
                return TypePtr();
            },
            [&](const TypeStructure& structure) {
                if (!is(component, PathComponentType::Field))
                    throw unexpected(PathComponentType::Field);
                return structure.check(nameOf(component))->type();
            },
            [&](const LeafType auto&) { return unsupported(); },
            [&](StrayType) { return unsupported(); },
        });
        // Must leave before the next turn, which would dereference the null. The components after
        // this one stay unchecked.
        if (!known)
            return nullptr;
    }
    return current;
}

// Reads down to the parent of the last component and lets that container replace its child. Both
// checks on the path come before the walk, so a root or irregular path is refused without touching
// the target. The type of the new value is not checked here but left to the container.
void Path::set(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    const std::string function = "set";
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kPathValuesComponent, function);
    // Paths with an Entry or Element need the member or key to be taken out and put back; that is
    // the work of patch.
    if (!isRegular())
        throw PathErrors::notRegular(kPathValuesComponent, function, *this);
    // Cannot wrap, as the root path was refused above.
    const uint64_t last = _components.size() - 1;
    const auto parent = walk(function, target, last);
    const PathComponent& component = *_components[last];
    // Must run before indexOf, positionOf or nameOf in a branch: they cast the component's value
    // and rely on its kind.
    const auto expect = [&](PathComponentType expected) {
        if (!is(component, expected))
            throw PathErrors::unexpectedAtSubpath(kPathValuesComponent, function, component.type(), expected,
                                                  subpathRepresentation(last));
    };
    const auto unsupported = [&] { throw PathErrors::unsupportedType(kPathValuesComponent, function, parent->type()); };
    visitTypeCode(parent->typeCode(), Overloaded{
        [&](TypeKind<TypeCode::Vec>) {
            expect(PathComponentType::Index);
            asInPathValues<ValueVec>(parent)->set(indexOf(component), value);
        },
        [&](TypeKind<TypeCode::Mat>) {
            expect(PathComponentType::Index);
            asInPathValues<ValueMat>(parent)->set(indexOf(component), value);
        },
        [&](TypeKind<TypeCode::Tuple>) {
            expect(PathComponentType::Index);
            asInPathValues<ValueTuple>(parent)->set(indexOf(component), value);
        },
        [&](TypeKind<TypeCode::Optional>) { asInPathValues<ValueOptional>(parent)->wrap(value); },
        [&](TypeKind<TypeCode::Vector>) {
            expect(PathComponentType::Index);
            asInPathValues<ValueVector>(parent)->set(indexOf(component), value);
        },
        [&](TypeKind<TypeCode::Map>) {
            expect(PathComponentType::Key);
            asInPathValues<ValueMap>(parent)->set(component.value(), value);
        },
        [&](TypeKind<TypeCode::XArray>) {
            expect(PathComponentType::Position);
            asInPathValues<ValueXArray>(parent)->set(positionOf(component), value);
        },
        [&](TypeKind<TypeCode::Any>) {
            // The walk stopped at the container itself and did not unwrap it, so an Any that holds
            // nothing can be filled this way: for the path Unwrap the parent is the target, and
            // wrap puts the value in.
            expect(PathComponentType::Unwrap);
            asInPathValues<ValueAny>(parent)->wrap(value);
        },
        [&](TypeKind<TypeCode::Variant>) {
            expect(PathComponentType::Unwrap);
            asInPathValues<ValueVariant>(parent)->wrap(value);
        },
        [&](TypeKind<TypeCode::Structure>) {
            expect(PathComponentType::Field);
            asInPathValues<ValueStructure>(parent)->set(nameOf(component), value);
        },
        // A set's members are replaced by patch, never in place.
        [&](TypeKind<TypeCode::Set>) { unsupported(); },
        [&](LeafKind auto) { unsupported(); },
        [&](StrayKind) { unsupported(); },
    });
}

// Makes the same steps as walk, but tests each one before taking it, so that a path that does not
// fit gives false where walk would raise. The root path applies to any value. A path that steps
// into a set is refused, though `at` can read it.
bool Path::isApplicable(const std::shared_ptr<Value>& value) const {
    std::shared_ptr<Value> current = value;
    for (const auto& step : _components) {
        const PathComponent& component = *step;
        // Null when the component carries something other than a UInt64, which makes the answer
        // false where indexOf would have to cast.
        const auto index = std::dynamic_pointer_cast<ValueUInt64>(component.value());
        const bool isIndex = is(component, PathComponentType::Index) && index;
        const auto stepToIndex = [&](const auto& indexed) {
            // The order matters: isIndex also vouches that the index pointer is not null, and the
            // range is settled before `at` is called.
            if (!isIndex || !indexed->isAValidIndex(index->value()))
                return false;
            // Replaces the outer variable. The container stays alive meanwhile through the pointer
            // passed in as `indexed`.
            current = indexed->at(index->value());
            return true;
        };
        // False: the path does not apply.
        const bool applies = visitTypeCode(current->typeCode(), Overloaded{
            [&](TypeKind<TypeCode::Vec>) { return stepToIndex(asInPathValues<ValueVec>(current)); },
            [&](TypeKind<TypeCode::Mat>) { return stepToIndex(asInPathValues<ValueMat>(current)); },
            [&](TypeKind<TypeCode::Tuple>) { return stepToIndex(asInPathValues<ValueTuple>(current)); },
            [&](TypeKind<TypeCode::Optional>) -> bool {
                // Held in a local of its own so that it can be asked about nil before unwrap, and
                // outlives the assignment to `current`.
                const auto optional = asInPathValues<ValueOptional>(current);
                if (!is(component, PathComponentType::Unwrap) || optional->isNil())
                    return false;
                current = optional->unwrap();
                return true;
            },
            [&](TypeKind<TypeCode::Vector>) { return stepToIndex(asInPathValues<ValueVector>(current)); },
            [&](TypeKind<TypeCode::Map>) -> bool {
                const auto map = asInPathValues<ValueMap>(current);
                const bool isKey = is(component, PathComponentType::Key);
                if (!isKey && !is(component, PathComponentType::Entry))
                    return false;
                // The key type first: contains raises for a key of another type.
                if (!sameTypeInPathValues(*component.value()->type(), *map->typeMap()->keyType()) ||
                    !map->contains(component.value()))
                    return false;
                // As in walk, an Entry goes on with the (key, value) tuple, so the steps after it
                // are tested against that tuple.
                if (isKey)
                    current = map->at(component.value());
                else
                    current = map->entry(component.value());
                return true;
            },
            [&](TypeKind<TypeCode::XArray>) -> bool {
                const auto xarray = asInPathValues<ValueXArray>(current);
                const auto position = std::dynamic_pointer_cast<ValueUUId>(component.value());
                if (!is(component, PathComponentType::Position) || !position ||
                    !xarray->hasPosition(position->uuid()))
                    return false;
                // A listed position that holds nothing cannot be read either.
                auto stored = xarray->at(position->uuid());
                if (!stored)
                    return false;
                current = std::move(stored);
                return true;
            },
            [&](TypeKind<TypeCode::Any>) -> bool {
                const auto any = asInPathValues<ValueAny>(current);
                if (!is(component, PathComponentType::Unwrap) || any->isNil())
                    return false;
                current = any->unwrap();
                return true;
            },
            [&](TypeKind<TypeCode::Variant>) -> bool {
                if (!is(component, PathComponentType::Unwrap))
                    return false;
                current = asInPathValues<ValueVariant>(current)->unwrap();
                return true;
            },
            [&](TypeKind<TypeCode::Structure>) -> bool {
                const auto structure = asInPathValues<ValueStructure>(current);
                const auto name = std::dynamic_pointer_cast<ValueString>(component.value());
                // The name is tested for null before it is used, and query asks for the field
                // without reading it from the structure.
                if (!is(component, PathComponentType::Field) || !name ||
                    !structure->typeStructure()->query(name->string()))
                    return false;
                current = structure->at(name->string());
                return true;
            },
            // What the walk reaches in a set is a copy.
            [](TypeKind<TypeCode::Set>) -> bool { return false; },
            [](LeafKind auto) -> bool { return false; },
            [](StrayKind) -> bool { return false; },
        });
        // After a refused step `current` still holds the old value, so going on would test the
        // next component against the wrong container.
        if (!applies)
            return false;
    }
    return true;
}

// Only the entrance refuses regular paths. applyPatch is kept apart because it calls itself on the
// rest of the path, which may well be regular and then ends in set.
void Path::patch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    if (isRegular())
        throw PathErrors::isRegular(kPathValuesComponent, "patch", *this);
    applyPatch(target, value);
}

// Treats the first Element or Entry and leaves the rest to itself. For Field "tags", Element 1,
// Field "name" it reads the set at "tags", copies member 1, sets "name" on the copy and swaps the
// copy for the member. Later irregular components are met in the inner calls, on copies, before
// the outer set or map is changed.
void Path::applyPatch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    uint64_t i = 0;
    while (i < _components.size() && !is(*_components[i], PathComponentType::Element) &&
           !is(*_components[i], PathComponentType::Entry))
        ++i;
    // Nothing irregular is left, so this is the innermost step and a plain assignment does it.
    if (i == _components.size()) {
        set(target, value);
        return;
    }
    const PathComponent& component = *_components[i];
    const uint64_t n = _components.size();

    // Everything that can fail runs before the old member or entry is taken
    // out, or puts it back: a failed patch leaves the target as it was.
    if (is(component, PathComponentType::Element)) {
        // The components before i lead to the set. When the Element comes first there are none,
        // and the target itself must be the set.
        const auto set = ValueSet::cast(toComponent(i)->at(target));
        // Kept for the whole swap: it is what remove looks for and what is put back on failure.
        // The index serves only this one read, since the replacement may take another place in the
        // set's order.
        const auto original = set->at(indexOf(component));
        std::shared_ptr<Value> replacement = value;
        // With Element in last place the given value becomes the member directly; otherwise only a
        // part below the member changes.
        if (i + 1 < n) {
            // The copy is the set's member no more: changing it is safe.
            replacement = Value::copy(original);
            fromComponent(i + 1)->applyPatch(replacement, value);
        }
        // Taken out before the new one goes in: if the two are equal, adding first would meet the
        // old member, and the removal would then take out the only one.
        set->remove(original);
        try {
            set->add(replacement);
        } catch (...) {
            set->add(original);
            // Passes on the original failure once the old member is back, so the caller learns why
            // the patch did not take.
            throw;
        }
        return;
    }

    const std::shared_ptr<Value>& key = component.value();
    // A copy, because the inner patch changes it in place, while the key in the path must stay as
    // it is to find, discard and restore the entry.
    auto newKey = Value::copy(key);
    const auto map = ValueMap::cast(toComponent(i)->at(target));
    // Read before the discard, after which the map no longer leads to it. The same stored value
    // then goes under the new key.
    const auto stored = map->at(key);
    // The component after the Entry picks the key out of the tuple, so the work on the key starts
    // at i + 2. With Entry at 2 and Index 0 at 3 in a path of four, 2 + 2 equals 4 and the value
    // becomes the whole key; with a fifth component, the path from 4 on is applied to the copy.
    if (i + 2 == n)
        newKey = value;
    else
        // Past the end when the Entry comes last: raises invalidIndex.
        fromComponent(i + 2)->applyPatch(newKey, value);
    // Comes before set, because a new key equal to the old one would otherwise lose its entry
    // again to the discard.
    map->discard(key);
    try {
        map->set(newKey, stored);
    } catch (...) {
        map->set(key, stored);
        throw;
    }
}

// Builds a new path in which Entry becomes Key and Element becomes Index; this path is left alone.
// The Index after an Entry is dropped, as a Key leads straight to the stored value: Entry k, Index
// 1, Field "name" becomes Key k, Field "name".
std::shared_ptr<Path> Path::regularized() const {
    auto path = make();
    for (uint64_t i = 0; i < _components.size(); ++i) {
        const auto& component = _components[i];
        switch (component->type()) {
        case PathComponentType::Entry:
            path->_components.push_back(PathComponent::make(PathComponentType::Key, component->value()));
            // An Entry in last place has no tuple index to drop and simply becomes a Key.
            if (i + 1 < _components.size()) {
                const PathComponent& next = *_components[i + 1];
                if (!is(next, PathComponentType::Index))
                    throw PathErrors::unexpectedAtSubpath(kPathValuesComponent, "regularized", next.type(),
                                                          PathComponentType::Index, subpathRepresentation(i + 1));
                // Steps over the tuple's Index; without this the default branch would copy it into
                // the result as a step of its own.
                ++i;
            }
            break;
        case PathComponentType::Element:
            path->_components.push_back(PathComponent::make(PathComponentType::Index, component->value()));
            break;
        default:
            // The component object is shared between both paths, not copied.
            path->_components.push_back(component);
            break;
        }
    }
    return path;
}

// Cuts the path at its last Element into the part that leads to the set, the part below the
// member, and the member's index. Field "tags", Element 2, Field "name" gives Field "tags", Field
// "name" and 2.
PathElementInfo Path::elementInfo() const {
    const std::string function = "elementInfo";
    if (isRegular())
        throw PathErrors::isRegular(kPathValuesComponent, function, *this);
    // Compares before it decrements, so the body sees size - 1 down to 0 and the unsigned counter
    // does not wrap inside it.
    for (uint64_t i = _components.size(); i-- > 0;) {
        if (is(*_components[i], PathComponentType::Element))
            return PathElementInfo{slice(0, i), slice(i + 1, _components.size()), indexOf(*_components[i])};
    }
    // Passing the isRegular test is not enough: a path whose irregular components are all of the
    // Entry kind ends here.
    throw PathErrors::notElementPath(kPathValuesComponent, function, representation());
}

// Looks for the last Entry directly followed by Index 0, the key's place in the (key, value)
// tuple. Field "m", Entry k, Index 0, Field "x" gives Field "m" as the way to the map, Field "x"
// as the way inside the key, and k. An Entry followed by Index 1 leads to the stored value and is
// passed over.
PathEntryKeyInfo Path::entryKeyInfo() const {
    const std::string function = "entryKeyInfo";
    if (isRegular())
        throw PathErrors::isRegular(kPathValuesComponent, function, *this);
    // Stops at 1 and not at 0, because the body looks at the component before this one.
    for (uint64_t i = _components.size(); i-- > 1;) {
        const PathComponent& component = *_components[i];
        // Runs on components of whatever kind, so it must accept other values; the null it then
        // gives is ruled out before index->value() is read.
        const auto index = std::dynamic_pointer_cast<ValueUInt64>(component.value());
        if (is(component, PathComponentType::Index) && index && index->value() == 0 &&
            is(*_components[i - 1], PathComponentType::Entry))
            return PathEntryKeyInfo{slice(0, i - 1), slice(i + 1, _components.size()), _components[i - 1]->value()};
    }
    throw PathErrors::notEntryKeyPath(kPathValuesComponent, function, representation());
}

} // namespace Korvid
