#pragma once

#include "Korvid_Path.h"
#include "Korvid_PathComponent.h"
#include "Korvid_Type.h"
#include "Korvid_TypeCode.h"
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
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

// One walk looking for the content ids of one kind (blob ids or commit ids)
// in a type or a value: `Id` is the id class, `code` its type code and
// `ValueId` the value class holding one. Types share parts (a structure
// whose two fields are of one structure type, itself such a structure, ...),
// which makes a small graph but an exponentially large tree, so each
// composite type's answer is kept by runtime id for the rest of the walk.
// Types are immutable and acyclic, and clubs never enter, so the answers
// cannot change during a walk.
template <class Id, TypeCode code, class ValueId>
class ContentIdCollector {
public:
    bool isUsedBy(const std::shared_ptr<Type>& type) {
        switch (type->typeCode()) {
        case code:
        case TypeCode::Any:
            return true;
        case TypeCode::Optional:
        case TypeCode::Vector:
        case TypeCode::Set:
        case TypeCode::Map:
        case TypeCode::XArray:
        case TypeCode::Tuple:
        case TypeCode::Variant:
        case TypeCode::Structure:
            break;
        default:
            return false;
        }
        const auto found = _used.find(type->runtimeId());
        if (found != _used.end())
            return found->second;
        const WalkLevel level(WalkLevel::Walk::Types, componentName(), "isUsedBy");
        const bool used = composite(type);
        _used.emplace(type->runtimeId(), used);
        return used;
    }

    // The value and everything inside it whose type can hold an id.
    void collectInto(std::set<Id>& ids, const std::shared_ptr<Value>& value) {
        std::optional<WalkLevel> level;
        if (Value::holdsValues(value->typeCode()))
            level.emplace(WalkLevel::Walk::Values, componentName(), "collectInto");
        switch (value->typeCode()) {
        case code:
            ids.insert(std::static_pointer_cast<ValueId>(value)->value());
            break;
        case TypeCode::Tuple: {
            const auto tuple = ValueTuple::cast(value);
            if (isUsedBy(tuple->typeTuple()))
                for (uint64_t i = 0; i < tuple->size(); ++i)
                    collectInto(ids, tuple->at(i));
            break;
        }
        case TypeCode::Optional: {
            const auto optional = ValueOptional::cast(value);
            if (isUsedBy(optional->typeOptional()) && !optional->isNil())
                collectInto(ids, optional->unwrap());
            break;
        }
        case TypeCode::Vector: {
            const auto vector = ValueVector::cast(value);
            if (isUsedBy(vector->typeVector()->elementType()))
                for (uint64_t i = 0; i < vector->size(); ++i)
                    collectInto(ids, vector->at(i));
            break;
        }
        case TypeCode::Set: {
            const auto set = ValueSet::cast(value);
            if (isUsedBy(set->typeSet()->elementType()))
                for (const auto& element : set->elements())
                    collectInto(ids, element);
            break;
        }
        case TypeCode::Map: {
            const auto map = ValueMap::cast(value);
            const bool keys = isUsedBy(map->typeMap()->keyType());
            const bool elements = isUsedBy(map->typeMap()->elementType());
            if (keys || elements)
                for (const auto& [key, element] : map->entries()) {
                    if (keys)
                        collectInto(ids, key);
                    if (elements)
                        collectInto(ids, element);
                }
            break;
        }
        case TypeCode::XArray: {
            const auto xarray = ValueXArray::cast(value);
            if (isUsedBy(xarray->typeXArray()->elementType()))
                collectInto(ids, xarray->toVector());
            break;
        }
        case TypeCode::Any: {
            const auto any = ValueAny::cast(value);
            if (!any->isNil())
                collectInto(ids, any->unwrap());
            break;
        }
        case TypeCode::Variant: {
            const auto variant = ValueVariant::cast(value);
            if (isUsedBy(variant->typeVariant()))
                collectInto(ids, variant->unwrap());
            break;
        }
        case TypeCode::Structure: {
            const auto structure = ValueStructure::cast(value);
            for (const auto& field : structure->typeStructure()->fields())
                if (isUsedBy(field->type()))
                    collectInto(ids, structure->at(field->name()));
            break;
        }
        default:
            break;
        }
    }

    // The collectors' results leave out the invalid id.
    static std::set<Id> fromValue(const std::shared_ptr<Value>& value) {
        std::set<Id> ids;
        ContentIdCollector collector;
        if (collector.isUsedBy(value->type()))
            collector.collectInto(ids, value);
        ids.erase(Id::Invalid());
        return ids;
    }

    static std::set<Id> fromPath(const std::shared_ptr<Path>& path) {
        std::set<Id> ids;
        ContentIdCollector().collectFromPathInto(ids, path);
        ids.erase(Id::Invalid());
        return ids;
    }

    static std::set<Id> fromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
        std::set<Id> ids;
        ContentIdCollector().collectFromOpcodesInto(ids, opcodes);
        ids.erase(Id::Invalid());
        return ids;
    }

    // Map keys carried by key and entry components may hold ids; the other
    // components carry names, numbers, uuids or void.
    void collectFromPathInto(std::set<Id>& ids, const std::shared_ptr<Path>& path) {
        for (const auto& component : path->components())
            if (component->value())
                collectInto(ids, component->value());
    }

    // What one opcode refers to: its path, then what it writes. Values are
    // entered without the type test, as a document may be of any type.
    void collectFromOpcodeInto(std::set<Id>& ids, const std::shared_ptr<ValueOpcode>& opcode) {
        switch (opcode->type()) {
        case ValueOpcodeType::Document_Set:
            collectInto(ids, std::static_pointer_cast<ValueOpcodeDocumentSet>(opcode)->value());
            break;
        case ValueOpcodeType::Document_Update:
            pathThenValue<ValueOpcodeDocumentUpdate>(ids, opcode);
            break;
        case ValueOpcodeType::Set_Union:
            pathThenValue<ValueOpcodeSetUnion>(ids, opcode);
            break;
        case ValueOpcodeType::Set_Subtract:
            pathThenValue<ValueOpcodeSetSubtract>(ids, opcode);
            break;
        case ValueOpcodeType::Map_Union:
            pathThenValue<ValueOpcodeMapUnion>(ids, opcode);
            break;
        case ValueOpcodeType::Map_Subtract:
            pathThenValue<ValueOpcodeMapSubtract>(ids, opcode);
            break;
        case ValueOpcodeType::Map_Update:
            pathThenValue<ValueOpcodeMapUpdate>(ids, opcode);
            break;
        case ValueOpcodeType::XArray_Insert:
            collectFromPathInto(ids, std::static_pointer_cast<ValueOpcodeXArrayInsert>(opcode)->path());
            break;
        case ValueOpcodeType::XArray_Update:
            pathThenValue<ValueOpcodeXArrayUpdate>(ids, opcode);
            break;
        case ValueOpcodeType::XArray_Remove:
            collectFromPathInto(ids, std::static_pointer_cast<ValueOpcodeXArrayRemove>(opcode)->path());
            break;
        }
    }

    void collectFromOpcodesInto(std::set<Id>& ids, const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
        for (const auto& opcode : opcodes)
            collectFromOpcodeInto(ids, opcode);
    }

private:
    template <class Opcode>
    void pathThenValue(std::set<Id>& ids, const std::shared_ptr<ValueOpcode>& opcode) {
        const auto& concrete = static_cast<const Opcode&>(*opcode);
        collectFromPathInto(ids, concrete.path());
        collectInto(ids, concrete.value());
    }

    static const std::string& componentName() {
        static const std::string name = "Korvid.ContentIdCollector";
        return name;
    }

    bool composite(const std::shared_ptr<Type>& type) {
        switch (type->typeCode()) {
        case TypeCode::Optional:
            return isUsedBy(TypeOptional::cast(type)->elementType());
        case TypeCode::Vector:
            return isUsedBy(TypeVector::cast(type)->elementType());
        case TypeCode::Set:
            return isUsedBy(TypeSet::cast(type)->elementType());
        case TypeCode::XArray:
            return isUsedBy(TypeXArray::cast(type)->elementType());
        case TypeCode::Map: {
            const auto map = TypeMap::cast(type);
            return isUsedBy(map->keyType()) || isUsedBy(map->elementType());
        }
        case TypeCode::Tuple:
            return anyUses(TypeTuple::cast(type)->types());
        case TypeCode::Variant:
            return anyUses(TypeVariant::cast(type)->types());
        case TypeCode::Structure:
            for (const auto& field : TypeStructure::cast(type)->fields())
                if (isUsedBy(field->type()))
                    return true;
            return false;
        default:
            return false;
        }
    }

    bool anyUses(const std::vector<std::shared_ptr<Type>>& types) {
        for (const auto& member : types)
            if (isUsedBy(member))
                return true;
        return false;
    }

    std::unordered_map<UUId, bool> _used;
};

} // namespace Korvid
