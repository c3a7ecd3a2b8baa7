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

const std::string kComponent = "Korvid.Path";

uint64_t indexOf(const PathComponent& component) { return ValueUInt64::cast(component.value())->value(); }
const UUId& positionOf(const PathComponent& component) { return ValueUUId::cast(component.value())->uuid(); }
const std::string& nameOf(const PathComponent& component) { return ValueString::cast(component.value())->string(); }

bool is(const PathComponent& component, PathComponentType type) { return component.type() == type; }

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<Value>& value) {
    return std::static_pointer_cast<T>(value);
}

// The two types are one type: the same object, or the same code and runtime id.
bool sameType(const Type& a, const Type& b) {
    return &a == &b || (a.typeCode() == b.typeCode() && a.runtimeId() == b.runtimeId());
}

} // namespace

std::shared_ptr<Value> Path::walk(const std::string& function, const std::shared_ptr<Value>& target,
                                  uint64_t count) const {
    std::shared_ptr<Value> current = target;
    for (uint64_t i = 0; i < count; ++i) {
        const PathComponent& component = *_components[i];
        const auto unexpected = [&](PathComponentType expected) {
            return PathErrors::unexpectedAtSubpath(kComponent, function, component.type(), expected,
                                                   subpathRepresentation(i));
        };
        switch (current->typeCode()) {
        case TypeCode::Vec:
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            current = as<ValueVec>(current)->at(indexOf(component));
            break;
        case TypeCode::Mat:
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            current = as<ValueMat>(current)->at(indexOf(component));
            break;
        case TypeCode::Tuple:
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            current = as<ValueTuple>(current)->at(indexOf(component));
            break;
        case TypeCode::Optional:
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            current = as<ValueOptional>(current)->unwrap();
            break;
        case TypeCode::Vector:
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            current = as<ValueVector>(current)->at(indexOf(component));
            break;
        case TypeCode::Set:
            if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
                throw unexpected(PathComponentType::Index);
            // A copy: changing a member in place would break the set's order.
            current = Value::copy(as<ValueSet>(current)->at(indexOf(component)));
            break;
        case TypeCode::Map:
            if (is(component, PathComponentType::Key))
                current = as<ValueMap>(current)->at(component.value());
            else if (is(component, PathComponentType::Entry))
                current = as<ValueMap>(current)->entry(component.value());
            else
                throw unexpected(PathComponentType::Key);
            break;
        case TypeCode::XArray: {
            if (!is(component, PathComponentType::Position))
                throw unexpected(PathComponentType::Position);
            const UUId& position = positionOf(component);
            const auto xarray = as<ValueXArray>(current);
            // A position not listed and one holding nothing are the same miss
            // here: the walk never passes on a null.
            std::shared_ptr<Value> stored = xarray->hasPosition(position) ? xarray->at(position) : nullptr;
            if (!stored)
                throw ContainerErrors::noElementAtPosition(kComponent, function, position);
            current = std::move(stored);
            break;
        }
        case TypeCode::Any:
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            current = as<ValueAny>(current)->unwrap();
            break;
        case TypeCode::Variant:
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            current = as<ValueVariant>(current)->unwrap();
            break;
        case TypeCode::Structure:
            if (!is(component, PathComponentType::Field))
                throw unexpected(PathComponentType::Field);
            current = as<ValueStructure>(current)->at(nameOf(component));
            break;
        default:
            throw PathErrors::unsupportedType(kComponent, function, current->type());
        }
    }
    return current;
}

std::shared_ptr<Value> Path::at(const std::shared_ptr<Value>& target) const {
    if (_components.empty())
        return target;
    return walk("at", target, _components.size());
}

std::shared_ptr<Type> Path::type(const std::shared_ptr<Value>& target) const {
    const std::string function = "type";
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kComponent, function);
    const uint64_t last = _components.size() - 1;
    const auto parent = walk(function, target, last);
    const PathComponent& component = *_components[last];
    const auto unexpected = [&](PathComponentType expected) {
        return PathErrors::unexpectedAtSubpath(kComponent, function, component.type(), expected,
                                               subpathRepresentation(last));
    };
    const auto parentType = parent->type();
    switch (parent->typeCode()) {
    case TypeCode::Vec:
        if (!is(component, PathComponentType::Index))
            throw unexpected(PathComponentType::Index);
        return TypeVec::cast(parentType)->elementType();
    case TypeCode::Mat:
        if (!is(component, PathComponentType::Index))
            throw unexpected(PathComponentType::Index);
        return TypeMat::cast(parentType)->elementType();
    case TypeCode::Vector:
        if (!is(component, PathComponentType::Index))
            throw unexpected(PathComponentType::Index);
        return TypeVector::cast(parentType)->elementType();
    case TypeCode::Tuple: {
        if (!is(component, PathComponentType::Index))
            throw unexpected(PathComponentType::Index);
        const auto& types = TypeTuple::cast(parentType)->types();
        const uint64_t index = indexOf(component);
        if (index >= types.size())
            throw PathErrors::outOfRange(kComponent, function, "Tuple", index, subpathRepresentation(last));
        return types[index];
    }
    case TypeCode::Optional:
        return TypeOptional::cast(parentType)->elementType();
    case TypeCode::Set:
        if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
            throw unexpected(PathComponentType::Index);
        return TypeSet::cast(parentType)->elementType();
    case TypeCode::Map:
        if (!is(component, PathComponentType::Key) && !is(component, PathComponentType::Entry))
            throw unexpected(PathComponentType::Key);
        return TypeMap::cast(parentType)->elementType();
    case TypeCode::XArray:
        if (!is(component, PathComponentType::Position))
            throw unexpected(PathComponentType::Position);
        return TypeXArray::cast(parentType)->elementType();
    case TypeCode::Any:
        if (!is(component, PathComponentType::Unwrap))
            throw unexpected(PathComponentType::Unwrap);
        return TypeAny::instance();
    case TypeCode::Variant:
        if (!is(component, PathComponentType::Unwrap))
            throw unexpected(PathComponentType::Unwrap);
        return parentType;
    case TypeCode::Structure:
        if (!is(component, PathComponentType::Field))
            throw unexpected(PathComponentType::Field);
        return TypeStructure::cast(parentType)->check(nameOf(component))->type();
    default:
        throw PathErrors::unsupportedType(kComponent, function, parentType);
    }
}

std::shared_ptr<Type> Path::checkType(const std::string& function, const std::shared_ptr<Type>& type) const {
    std::shared_ptr<Type> current = type;
    for (uint64_t i = 0; i < _components.size(); ++i) {
        const PathComponent& component = *_components[i];
        const auto unexpected = [&](PathComponentType expected) {
            return PathErrors::unexpectedAtSubpath(kComponent, function, component.type(), expected,
                                                   subpathRepresentation(i));
        };
        const auto checkedIndex = [&](const char* what, uint64_t size) {
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            const uint64_t index = indexOf(component);
            if (index >= size)
                throw PathErrors::outOfRange(kComponent, function, what, index, subpathRepresentation(i));
            return index;
        };
        switch (current->typeCode()) {
        case TypeCode::Vec: {
            const auto vec = TypeVec::cast(current);
            checkedIndex("Vec", vec->size());
            current = vec->elementType();
            break;
        }
        case TypeCode::Mat: {
            const auto mat = TypeMat::cast(current);
            checkedIndex("Mat", mat->count());
            current = mat->elementType();
            break;
        }
        case TypeCode::Tuple: {
            const auto tuple = TypeTuple::cast(current);
            current = tuple->types()[checkedIndex("Tuple", tuple->types().size())];
            break;
        }
        case TypeCode::Optional:
            if (!is(component, PathComponentType::Unwrap))
                throw unexpected(PathComponentType::Unwrap);
            current = TypeOptional::cast(current)->elementType();
            break;
        case TypeCode::Vector:
            if (!is(component, PathComponentType::Index))
                throw unexpected(PathComponentType::Index);
            current = TypeVector::cast(current)->elementType();
            break;
        case TypeCode::Set:
            if (!is(component, PathComponentType::Index) && !is(component, PathComponentType::Element))
                throw unexpected(PathComponentType::Index);
            current = TypeSet::cast(current)->elementType();
            break;
        case TypeCode::Map: {
            const bool entry = is(component, PathComponentType::Entry);
            if (!is(component, PathComponentType::Key) && !entry)
                throw unexpected(PathComponentType::Key);
            const auto map = TypeMap::cast(current);
            // The key must be one `at` takes.
            component.value()->checkType(kComponent, function, *map->keyType());
            // An entry that more components follow is its (key, value) tuple,
            // as `at` steps into it.
            if (entry && i + 1 < _components.size())
                current = map->itemType();
            else
                current = map->elementType();
            break;
        }
        case TypeCode::XArray:
            if (!is(component, PathComponentType::Position))
                throw unexpected(PathComponentType::Position);
            current = TypeXArray::cast(current)->elementType();
            break;
        case TypeCode::Any:
        case TypeCode::Variant:
            // What lies below is known only from a value.
            return nullptr;
        case TypeCode::Structure:
            if (!is(component, PathComponentType::Field))
                throw unexpected(PathComponentType::Field);
            current = TypeStructure::cast(current)->check(nameOf(component))->type();
            break;
        default:
            throw PathErrors::unsupportedType(kComponent, function, current);
        }
    }
    return current;
}

void Path::set(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    const std::string function = "set";
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kComponent, function);
    if (!isRegular())
        throw PathErrors::notRegular(kComponent, function, *this);
    const uint64_t last = _components.size() - 1;
    const auto parent = walk(function, target, last);
    const PathComponent& component = *_components[last];
    const auto expect = [&](PathComponentType expected) {
        if (!is(component, expected))
            throw PathErrors::unexpectedAtSubpath(kComponent, function, component.type(), expected,
                                                  subpathRepresentation(last));
    };
    switch (parent->typeCode()) {
    case TypeCode::Vec:
        expect(PathComponentType::Index);
        as<ValueVec>(parent)->set(indexOf(component), value);
        return;
    case TypeCode::Mat:
        expect(PathComponentType::Index);
        as<ValueMat>(parent)->set(indexOf(component), value);
        return;
    case TypeCode::Tuple:
        expect(PathComponentType::Index);
        as<ValueTuple>(parent)->set(indexOf(component), value);
        return;
    case TypeCode::Optional:
        as<ValueOptional>(parent)->wrap(value);
        return;
    case TypeCode::Vector:
        expect(PathComponentType::Index);
        as<ValueVector>(parent)->set(indexOf(component), value);
        return;
    case TypeCode::Map:
        expect(PathComponentType::Key);
        as<ValueMap>(parent)->set(component.value(), value);
        return;
    case TypeCode::XArray:
        expect(PathComponentType::Position);
        as<ValueXArray>(parent)->set(positionOf(component), value);
        return;
    case TypeCode::Any:
        expect(PathComponentType::Unwrap);
        as<ValueAny>(parent)->wrap(value);
        return;
    case TypeCode::Variant:
        expect(PathComponentType::Unwrap);
        as<ValueVariant>(parent)->wrap(value);
        return;
    case TypeCode::Structure:
        expect(PathComponentType::Field);
        as<ValueStructure>(parent)->set(nameOf(component), value);
        return;
    default:
        // A set among them: its members are replaced by patch, never in place.
        throw PathErrors::unsupportedType(kComponent, function, parent->type());
    }
}

bool Path::isApplicable(const std::shared_ptr<Value>& value) const {
    std::shared_ptr<Value> current = value;
    for (const auto& step : _components) {
        const PathComponent& component = *step;
        const auto index = std::dynamic_pointer_cast<ValueUInt64>(component.value());
        const bool isIndex = is(component, PathComponentType::Index) && index;
        switch (current->typeCode()) {
        case TypeCode::Vec: {
            const auto vec = as<ValueVec>(current);
            if (!isIndex || !vec->isAValidIndex(index->value()))
                return false;
            current = vec->at(index->value());
            break;
        }
        case TypeCode::Mat: {
            const auto mat = as<ValueMat>(current);
            if (!isIndex || !mat->isAValidIndex(index->value()))
                return false;
            current = mat->at(index->value());
            break;
        }
        case TypeCode::Tuple: {
            const auto tuple = as<ValueTuple>(current);
            if (!isIndex || !tuple->isAValidIndex(index->value()))
                return false;
            current = tuple->at(index->value());
            break;
        }
        case TypeCode::Optional: {
            const auto optional = as<ValueOptional>(current);
            if (!is(component, PathComponentType::Unwrap) || optional->isNil())
                return false;
            current = optional->unwrap();
            break;
        }
        case TypeCode::Vector: {
            const auto vector = as<ValueVector>(current);
            if (!isIndex || !vector->isAValidIndex(index->value()))
                return false;
            current = vector->at(index->value());
            break;
        }
        case TypeCode::Map: {
            const auto map = as<ValueMap>(current);
            const bool isKey = is(component, PathComponentType::Key);
            if (!isKey && !is(component, PathComponentType::Entry))
                return false;
            // The key type first: contains raises for a key of another type.
            if (!sameType(*component.value()->type(), *map->typeMap()->keyType()) ||
                !map->contains(component.value()))
                return false;
            if (isKey)
                current = map->at(component.value());
            else
                current = map->entry(component.value());
            break;
        }
        case TypeCode::XArray: {
            const auto xarray = as<ValueXArray>(current);
            const auto position = std::dynamic_pointer_cast<ValueUUId>(component.value());
            if (!is(component, PathComponentType::Position) || !position || !xarray->hasPosition(position->uuid()))
                return false;
            // A listed position that holds nothing cannot be read either.
            auto stored = xarray->at(position->uuid());
            if (!stored)
                return false;
            current = std::move(stored);
            break;
        }
        case TypeCode::Any: {
            const auto any = as<ValueAny>(current);
            if (!is(component, PathComponentType::Unwrap) || any->isNil())
                return false;
            current = any->unwrap();
            break;
        }
        case TypeCode::Variant:
            if (!is(component, PathComponentType::Unwrap))
                return false;
            current = as<ValueVariant>(current)->unwrap();
            break;
        case TypeCode::Structure: {
            const auto structure = as<ValueStructure>(current);
            const auto name = std::dynamic_pointer_cast<ValueString>(component.value());
            if (!is(component, PathComponentType::Field) || !name ||
                !structure->typeStructure()->query(name->string()))
                return false;
            current = structure->at(name->string());
            break;
        }
        default:
            // A set among them: what the walk reaches in it is a copy.
            return false;
        }
    }
    return true;
}

void Path::patch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    if (isRegular())
        throw PathErrors::isRegular(kComponent, "patch", *this);
    applyPatch(target, value);
}

void Path::applyPatch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const {
    uint64_t i = 0;
    while (i < _components.size() && !is(*_components[i], PathComponentType::Element) &&
           !is(*_components[i], PathComponentType::Entry))
        ++i;
    if (i == _components.size()) {
        set(target, value);
        return;
    }
    const PathComponent& component = *_components[i];
    const uint64_t n = _components.size();

    // Everything that can fail runs before the old member or entry is taken
    // out, or puts it back: a failed patch leaves the target as it was.
    if (is(component, PathComponentType::Element)) {
        const auto set = ValueSet::cast(toComponent(i)->at(target));
        const auto original = set->at(indexOf(component));
        std::shared_ptr<Value> replacement = value;
        if (i + 1 < n) {
            // The copy is the set's member no more: changing it is safe.
            replacement = Value::copy(original);
            fromComponent(i + 1)->applyPatch(replacement, value);
        }
        set->remove(original);
        try {
            set->add(replacement);
        } catch (...) {
            set->add(original);
            throw;
        }
        return;
    }

    const std::shared_ptr<Value>& key = component.value();
    auto newKey = Value::copy(key);
    const auto map = ValueMap::cast(toComponent(i)->at(target));
    const auto stored = map->at(key);
    if (i + 2 == n)
        newKey = value;
    else
        // Past the end when the Entry comes last: raises invalidIndex.
        fromComponent(i + 2)->applyPatch(newKey, value);
    map->discard(key);
    try {
        map->set(newKey, stored);
    } catch (...) {
        map->set(key, stored);
        throw;
    }
}

std::shared_ptr<Path> Path::regularized() const {
    auto path = make();
    for (uint64_t i = 0; i < _components.size(); ++i) {
        const auto& component = _components[i];
        switch (component->type()) {
        case PathComponentType::Entry:
            path->_components.push_back(PathComponent::make(PathComponentType::Key, component->value()));
            if (i + 1 < _components.size()) {
                const PathComponent& next = *_components[i + 1];
                if (!is(next, PathComponentType::Index))
                    throw PathErrors::unexpectedAtSubpath(kComponent, "regularized", next.type(),
                                                          PathComponentType::Index, subpathRepresentation(i + 1));
                ++i;
            }
            break;
        case PathComponentType::Element:
            path->_components.push_back(PathComponent::make(PathComponentType::Index, component->value()));
            break;
        default:
            path->_components.push_back(component);
            break;
        }
    }
    return path;
}

PathElementInfo Path::elementInfo() const {
    const std::string function = "elementInfo";
    if (isRegular())
        throw PathErrors::isRegular(kComponent, function, *this);
    for (uint64_t i = _components.size(); i-- > 0;) {
        if (is(*_components[i], PathComponentType::Element))
            return PathElementInfo{slice(0, i), slice(i + 1, _components.size()), indexOf(*_components[i])};
    }
    throw PathErrors::notElementPath(kComponent, function, representation());
}

PathEntryKeyInfo Path::entryKeyInfo() const {
    const std::string function = "entryKeyInfo";
    if (isRegular())
        throw PathErrors::isRegular(kComponent, function, *this);
    for (uint64_t i = _components.size(); i-- > 1;) {
        const PathComponent& component = *_components[i];
        const auto index = std::dynamic_pointer_cast<ValueUInt64>(component.value());
        if (is(component, PathComponentType::Index) && index && index->value() == 0 &&
            is(*_components[i - 1], PathComponentType::Entry))
            return PathEntryKeyInfo{slice(0, i - 1), slice(i + 1, _components.size()), _components[i - 1]->value()};
    }
    throw PathErrors::notEntryKeyPath(kComponent, function, representation());
}

} // namespace Korvid
