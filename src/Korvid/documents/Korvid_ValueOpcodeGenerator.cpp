// The opcodes that turn a stored document into an updated one.

#include "Korvid_ValueOpcodeGenerator.h"

#include "Korvid_Path.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"

namespace Korvid {

// Equal documents give an empty list. Otherwise the stored document's type code alone picks the
// way to compare, and the helpers cast both values to that kind, which is why `updated` must be of
// the same type.
ValueOpcodeGenerator::Opcodes ValueOpcodeGenerator::generate(const ValueOpcodeKey& key,
                                                             const std::shared_ptr<Value>& stored,
                                                             const std::shared_ptr<Value>& updated, bool recursive) {
    Opcodes opcodes;
    if (stored->equal(updated))
        return opcodes;
    // The empty path stands for the document itself: a root map or set gets its opcodes here, and
    // a structure's field paths grow from it.
    const auto root = Path::make();
    visitTypeCode(stored->typeCode(), Overloaded{
        [&](TypeKind<TypeCode::Map>) { generateMap(key, root, stored, updated, opcodes); },
        [&](TypeKind<TypeCode::Structure>) { generateStructure(key, root, stored, updated, opcodes, recursive); },
        [&](TypeKind<TypeCode::Set>) { generateSet(key, root, stored, updated, opcodes); },
        // Any other document is written whole.
        [&](const auto&) { opcodes.push_back(ValueOpcodeDocumentSet::make(key, updated)); },
    });
    return opcodes;
}

// Walks the fields of the stored structure's type and looks each one up by name in both values.
// Opcodes come out in field order, and an unchanged field adds none.
void ValueOpcodeGenerator::generateStructure(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                             const std::shared_ptr<Value>& stored,
                                             const std::shared_ptr<Value>& updated, Opcodes& opcodes,
                                             bool recursive) {
    const auto storedStructure = ValueStructure::cast(stored);
    const auto updatedStructure = ValueStructure::cast(updated);
    for (const auto& field : storedStructure->typeStructure()->fields()) {
        const auto storedField = storedStructure->at(field->name());
        const auto updatedField = updatedStructure->at(field->name());
        if (storedField->equal(updatedField))
            continue;
        // Extends a copy, so that `path` still names the parent structure when the next sibling
        // field is reached.
        const auto fieldPath = path->copy()->field(field->name());
        // The declared type decides: a set held in an optional or an any is
        // replaced whole.
        const auto updateWhole = [&] {
            opcodes.push_back(ValueOpcodeDocumentUpdate::make(key, fieldPath, updatedField));
        };
        visitTypeCode(field->type()->typeCode(), Overloaded{
            [&](TypeKind<TypeCode::Set>) { generateSet(key, fieldPath, storedField, updatedField, opcodes); },
            [&](TypeKind<TypeCode::Map>) { generateMap(key, fieldPath, storedField, updatedField, opcodes); },
            [&](TypeKind<TypeCode::Structure>) {
                // Say a nested structure has ten fields and one changed. With `recursive` set, the
                // result is one opcode at the path of that inner field; without it, one update
                // carries all ten fields. The flag is passed on as true, so deeper structures are
                // split up too.
                if (recursive)
                    generateStructure(key, fieldPath, storedField, updatedField, opcodes, true);
                else
                    updateWhole();
            },
            // Any other field is written whole.
            [&](const auto&) { updateWhole(); },
        });
    }
}

// Takes the difference both ways. From {1, 2, 3} to {2, 3, 4}, the first gives a subtract of {1}
// and the second a union of {4}; the shared 2 and 3 are not recorded. An empty difference adds no
// opcode.
void ValueOpcodeGenerator::generateSet(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                       const std::shared_ptr<Value>& stored, const std::shared_ptr<Value>& updated,
                                       Opcodes& opcodes) {
    const auto storedSet = ValueSet::cast(stored);
    const auto updatedSet = ValueSet::cast(updated);
    const auto removed = storedSet->difference(updatedSet);
    if (removed->size() != 0)
        opcodes.push_back(ValueOpcodeSetSubtract::make(key, path, removed));
    const auto added = updatedSet->difference(storedSet);
    if (added->size() != 0)
        opcodes.push_back(ValueOpcodeSetUnion::make(key, path, added));
}

// Splits the keys into three groups that cannot overlap: only in stored, in both, only in updated.
// From {a:1, b:2, c:3} to {b:2, c:5, d:4} this gives a subtract of {a}, an update of {c:5} and a
// union of {d:4}. Each group yields at most one opcode.
void ValueOpcodeGenerator::generateMap(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                       const std::shared_ptr<Value>& stored, const std::shared_ptr<Value>& updated,
                                       Opcodes& opcodes) {
    const auto storedMap = ValueMap::cast(stored);
    const auto updatedMap = ValueMap::cast(updated);
    const auto storedKeys = storedMap->keySet();
    const auto updatedKeys = updatedMap->keySet();

    const auto removedKeys = storedKeys->difference(updatedKeys);
    if (removedKeys->size() != 0)
        opcodes.push_back(ValueOpcodeMapSubtract::make(key, path, removedKeys));

    const auto commonKeys = storedKeys->intersection(updatedKeys);
    if (commonKeys->size() != 0) {
        const auto changed = ValueMap::make(storedMap->typeMap());
        // A changed value is recorded whole under its key, even when it is itself a structure, set
        // or map; `recursive` does not reach into map entries.
        for (const auto& entryKey : commonKeys->elements()) {
            const auto updatedValue = updatedMap->at(entryKey);
            if (!storedMap->at(entryKey)->equal(updatedValue))
                changed->set(entryKey, updatedValue);
        }
        // Shared keys may all hold equal values, as when entries were only added or removed; then
        // there is no update to record.
        if (!changed->empty())
            opcodes.push_back(ValueOpcodeMapUpdate::make(key, path, changed));
    }

    const auto addedKeys = updatedKeys->difference(storedKeys);
    if (addedKeys->size() != 0) {
        const auto added = ValueMap::make(storedMap->typeMap());
        for (const auto& entryKey : addedKeys->elements())
            added->set(entryKey, updatedMap->at(entryKey));
        // `added` is filled with values taken from the updated map; make copies the map, so the
        // opcode does not hold this working one.
        opcodes.push_back(ValueOpcodeMapUnion::make(key, path, added));
    }
}

} // namespace Korvid
