/*
 * Decides what a single opcode does to a document. For an enabled program the opcode's kind
 * selects a branch, which finds its target through the opcode's path, checks that the target is
 * the right container and changes it in place. For a disabled program only xarray insertions pass,
 * and their positions are disabled straight away. Failures leave as exceptions, while a false
 * result means that nothing was done on purpose. The component argument serves only to name the
 * caller in kind mismatch errors.
 */
#include "Korvid_ValueProcessorRules.h"

#include "Korvid_Path.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueMap.h"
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
#include "Korvid_ValueSet.h"
#include "Korvid_ValueXArray.h"

namespace Korvid {

namespace {

// The cast is unchecked, so a caller must have matched opcode->type() to Kind first. The result
// refers into the opcode and is valid only while that lives.
template <class Kind>
const Kind& asInValueProcessorRules(const std::shared_ptr<ValueOpcode>& opcode) {
    return static_cast<const Kind&>(*opcode);
}

} // namespace

bool ValueProcessorRules::applyEnabled(const std::string& component, const std::shared_ptr<ValueOpcode>& opcode,
                                       std::shared_ptr<Value>& document) {
    const ValueOpcodeType type = opcode->type();
    // Handled before the null test because it is the one kind that can turn a null document into
    // an existing one.
    if (type == ValueOpcodeType::Document_Set) {
        // The document gets its own copy, since later opcodes change it in place and must not
        // alter the value held by the opcode.
        document = Value::copy(asInValueProcessorRules<ValueOpcodeDocumentSet>(opcode).value());
        return true;
    }
    // Every other kind acts inside an existing document.
    if (!document)
        return false;

    switch (type) {
    // Already returned above; the case is listed so that the switch names every enumerator.
    case ValueOpcodeType::Document_Set: break;
    case ValueOpcodeType::Document_Update: {
        const auto& update = asInValueProcessorRules<ValueOpcodeDocumentUpdate>(opcode);
        update.path()->set(document, Value::copy(update.value()));
        return true;
    }
    case ValueOpcodeType::Set_Union: {
        const auto& setUnion = asInValueProcessorRules<ValueOpcodeSetUnion>(opcode);
        // checkSet returns the same object that at found, only cast, so the update lands in that
        // object and nothing has to be stored back.
        checkSet(component, setUnion.path()->at(document))->unionUpdate(setUnion.value());
        return true;
    }
    case ValueOpcodeType::Set_Subtract: {
        const auto& subtract = asInValueProcessorRules<ValueOpcodeSetSubtract>(opcode);
        checkSet(component, subtract.path()->at(document))->differenceUpdate(subtract.value());
        return true;
    }
    case ValueOpcodeType::Map_Union: {
        const auto& mapUnion = asInValueProcessorRules<ValueOpcodeMapUnion>(opcode);
        // The target is looked up and checked before the opcode's map is copied, so a mismatch
        // throws without that work.
        const auto target = checkMap(component, mapUnion.path()->at(document));
        // The target is given a copy, so it does not take in the map object the opcode still
        // holds.
        target->update(mapUnion.value()->copy());
        return true;
    }
    case ValueOpcodeType::Map_Subtract: {
        const auto& subtract = asInValueProcessorRules<ValueOpcodeMapSubtract>(opcode);
        checkMap(component, subtract.path()->at(document))->discardKeys(subtract.value());
        return true;
    }
    case ValueOpcodeType::Map_Update: {
        const auto& update = asInValueProcessorRules<ValueOpcodeMapUpdate>(opcode);
        const auto target = checkMap(component, update.path()->at(document));
        // Calls updateKeys where Map_Union calls update; the lookup and the copying are the same.
        target->updateKeys(update.value()->copy());
        return true;
    }
    case ValueOpcodeType::XArray_Insert: {
        const auto& insert = asInValueProcessorRules<ValueOpcodeXArrayInsert>(opcode);
        // The argument order matters: first the position to insert before, then the new one. Both
        // are UUIds, so the compiler would not notice a swap.
        checkXArray(component, insert.path()->at(document))->insertPosition(insert.beforePosition(), insert.position());
        return true;
    }
    case ValueOpcodeType::XArray_Update: {
        const auto& update = asInValueProcessorRules<ValueOpcodeXArrayUpdate>(opcode);
        const auto target = checkXArray(component, update.path()->at(document));
        // A position a disabled program inserted stays deleted.
        if (target->isDisabledPosition(update.position()))
            return false;
        // Reached only for a position that is not disabled; the copy keeps the opcode's value
        // apart from the document's.
        target->set(update.position(), Value::copy(update.value()));
        return true;
    }
    case ValueOpcodeType::XArray_Remove: {
        const auto& remove = asInValueProcessorRules<ValueOpcodeXArrayRemove>(opcode);
        checkXArray(component, remove.path()->at(document))->remove(remove.position());
        return true;
    }
    }
    // Reached by a number that no case names, such as 10, which the enum's int32_t base can hold.
    return false;
}

bool ValueProcessorRules::applyDisabled(const std::string& component, const std::shared_ptr<ValueOpcode>& opcode,
                                        const std::shared_ptr<Value>& document) {
    // The document pointer is const here, so a disabled program can never create a document: after
    // a disabled Document_Set a null document is still null, and a following XArray_Insert returns
    // false too.
    if (opcode->type() != ValueOpcodeType::XArray_Insert || !document)
        return false;
    // The position keeps its place in the order, so later insertions before
    // it still find it, but holds nothing and takes no value.
    const auto& insert = asInValueProcessorRules<ValueOpcodeXArrayInsert>(opcode);
    const auto target = checkXArray(component, insert.path()->at(document));
    // Say the xarray holds Q and a disabled program inserts P before Q. P is placed, then
    // disabled; a later enabled XArray_Update at P returns false, while an XArray_Insert before P
    // can still name it. If the insertion throws, nothing is disabled.
    target->insertPosition(insert.beforePosition(), insert.position());
    target->disablePosition(insert.position());
    return true;
}

// The value must not be null, as its type code is read at once. The check is what makes the static
// cast below valid, and the returned pointer shares ownership with the one passed in.
std::shared_ptr<ValueSet> ValueProcessorRules::checkSet(const std::string& component,
                                                        const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Set)
        throw TypeErrors::kindMismatch(component, "checkSet", value->type(), "set");
    return std::static_pointer_cast<ValueSet>(value);
}

std::shared_ptr<ValueMap> ValueProcessorRules::checkMap(const std::string& component,
                                                        const std::shared_ptr<Value>& value) {
    // A set found where a map is needed ends here, with an error giving the actual type and the
    // expected "map".
    if (value->typeCode() != TypeCode::Map)
        throw TypeErrors::kindMismatch(component, "checkMap", value->type(), "map");
    return std::static_pointer_cast<ValueMap>(value);
}

std::shared_ptr<ValueXArray> ValueProcessorRules::checkXArray(const std::string& component,
                                                              const std::shared_ptr<Value>& value) {
    // Runs before any xarray operation in both the enabled and the disabled rules, so a mismatch
    // leaves the target unchanged.
    if (value->typeCode() != TypeCode::XArray)
        throw TypeErrors::kindMismatch(component, "checkXArray", value->type(), "xarray");
    return std::static_pointer_cast<ValueXArray>(value);
}

} // namespace Korvid
