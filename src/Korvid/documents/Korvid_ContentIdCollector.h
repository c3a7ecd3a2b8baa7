#pragma once

#include "Korvid_Path.h"
#include "Korvid_PathComponent.h"
#include "Korvid_Type.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeVisit.h"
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
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WaitCheck.h"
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
        return visitType(*type, Overloaded{
            [](const TypeClass<code>&) { return true; },
            [](const TypeAny&) { return true; },
            [&](const TypeOptional& optional) {
                return remembered(*type, [&] { return isUsedBy(optional.elementType()); });
            },
            [&](const TypeVector& vector) {
                return remembered(*type, [&] { return isUsedBy(vector.elementType()); });
            },
            [&](const TypeSet& set) { return remembered(*type, [&] { return isUsedBy(set.elementType()); }); },
            [&](const TypeXArray& xarray) {
                return remembered(*type, [&] { return isUsedBy(xarray.elementType()); });
            },
            [&](const TypeMap& map) {
                return remembered(*type, [&] { return isUsedBy(map.keyType()) || isUsedBy(map.elementType()); });
            },
            [&](const TypeTuple& tuple) { return remembered(*type, [&] { return anyUses(tuple.types()); }); },
            [&](const TypeVariant& variant) {
                return remembered(*type, [&] { return anyUses(variant.types()); });
            },
            [&](const TypeStructure& structure) {
                return remembered(*type, [&] {
                    for (const auto& field : structure.fields())
                        if (isUsedBy(field->type()))
                            return true;
                    return false;
                });
            },
            // The other scalars, arrays of numbers, enums, keys and concepts hold no ids.
            [](const TypeOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob, TypeCategory::Array, TypeCategory::Declared,
                                    TypeCategory::Key, TypeCategory::ConceptLike> auto&) { return false; },
            [](StrayType) { return false; },
        });
    }

    // The value and everything inside it whose type can hold an id.
    void collectInto(std::set<Id>& ids, const std::shared_ptr<Value>& value) {
        // Every value walked counts for the thread's WaitCheck.
        WaitCheck::count(componentName(), "collectInto");
        std::optional<WalkLevel> level;
        if (Value::holdsValues(value->typeCode()))
            level.emplace(WalkLevel::Walk::Values, componentName(), "collectInto");
        visitValue(*value, Overloaded{
            [&](const ValueId& id) { ids.insert(id.value()); },
            [&](const ValueTuple& tuple) {
                if (isUsedBy(tuple.typeTuple()))
                    for (uint64_t i = 0; i < tuple.size(); ++i)
                        collectInto(ids, tuple.at(i));
            },
            [&](const ValueOptional& optional) {
                if (isUsedBy(optional.typeOptional()) && !optional.isNil())
                    collectInto(ids, optional.unwrap());
            },
            [&](const ValueVector& vector) {
                if (isUsedBy(vector.typeVector()->elementType()))
                    for (uint64_t i = 0; i < vector.size(); ++i)
                        collectInto(ids, vector.at(i));
            },
            [&](const ValueSet& set) {
                if (isUsedBy(set.typeSet()->elementType()))
                    for (const auto& element : set.elements())
                        collectInto(ids, element);
            },
            [&](const ValueMap& map) {
                const bool keys = isUsedBy(map.typeMap()->keyType());
                const bool elements = isUsedBy(map.typeMap()->elementType());
                if (keys || elements)
                    for (const auto& [key, element] : map.entries()) {
                        if (keys)
                            collectInto(ids, key);
                        if (elements)
                            collectInto(ids, element);
                    }
            },
            [&](const ValueXArray& xarray) {
                if (isUsedBy(xarray.typeXArray()->elementType()))
                    collectInto(ids, xarray.toVector());
            },
            [&](const ValueAny& any) {
                if (!any.isNil())
                    collectInto(ids, any.unwrap());
            },
            [&](const ValueVariant& variant) {
                if (isUsedBy(variant.typeVariant()))
                    collectInto(ids, variant.unwrap());
            },
            [&](const ValueStructure& structure) {
                for (const auto& field : structure.typeStructure()->fields())
                    if (isUsedBy(field->type()))
                        collectInto(ids, structure.at(field->name()));
            },
            // The other scalars, arrays of numbers, enums and keys hold no ids.
            [](const ValueOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                     TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                     TypeCategory::Blob, TypeCategory::Array, TypeCategory::Declared,
                                     TypeCategory::Key> auto&) {},
            [](StrayValue) {},
        });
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

    // A composite type's answer, worked out once per walk.
    template <class Work>
    bool remembered(const Type& type, Work work) {
        const auto found = _used.find(type.runtimeId());
        if (found != _used.end())
            return found->second;
        const WalkLevel level(WalkLevel::Walk::Types, componentName(), "isUsedBy");
        const bool used = work();
        _used.emplace(type.runtimeId(), used);
        return used;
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
