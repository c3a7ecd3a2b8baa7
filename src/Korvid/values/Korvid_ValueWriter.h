#pragma once

#include "Korvid_DepthGuard.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_TypeCode.h"
#include "Korvid_UUId.h"
#include "Korvid_WaitCheck.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class Type;
class Value;
class ValueKey;

// Writes a value in the value stream layout: untagged and driven by the
// value's type, so a reader must know the type the writer used. Only an any
// carries the type of what it holds. Counts precede vectors, sets, maps and
// the lists of an xarray; nothing else writes a count, name or kind that the
// type already fixes. The same layout serves every codec; the codec decides
// only how each primitive write becomes bytes. Values nested deeper than the
// reader takes (256 levels, the root and every scalar counted) are refused,
// GeneralErrors 0. A member that is not of the type its container declares
// for it (see HeldTypeCheck) is refused, TypeErrors 110 naming its path:
// a reader would take its bytes for another type's. Every value written
// counts for the thread's WaitCheck, whose stop ends a long write. One writer
// serves one call.
class ValueWriter {
public:
    explicit ValueWriter(StreamWriting& streamWriting);
    virtual ~ValueWriter();

    // `value` must not be null.
    static void write(const std::shared_ptr<Value>& value, const std::shared_ptr<StreamWriting>& stream) {
        write(value, *stream);
    }
    // The same over a borrowed stream.
    static void write(const std::shared_ptr<Value>& value, StreamWriting& stream);

    // The whole of `value`, the root of the paths errors name.
    void writeValue(const std::shared_ptr<Value>& value);

protected:
    // For writers that carry values over into another registry: errors name
    // `component` (which must outlive the writer), and the hooks choose the
    // type an any writes for what it holds and the concept id a key writes.
    ValueWriter(StreamWriting& streamWriting, const std::string& component);
    virtual std::shared_ptr<Type> heldType(const std::shared_ptr<Type>& type) const;
    virtual UUId keyConcept(const ValueKey& key) const;

private:
    // The recursive step over one value, refused unless it is of `declared`
    // (null where nothing is declared: the root, what an any or a variant
    // holds).
    void writeMember(const std::shared_ptr<Value>& value, const Type* declared);
    [[noreturn]] void refuse(const Value& held, const Type& declared) const;
    void writeVec(const Value& value);
    void writeMat(const Value& value);
    void writeVector(const Value& value);
    // A generic vector's elements of a number kind in blocks, where the
    // stream writes an array as its elements; false where it does not.
    bool writeNumbers(TypeCode elementCode, const std::shared_ptr<Value>* held, uint64_t count);
    void writeSet(const Value& value);
    void writeMap(const Value& value);
    void writeXArray(const Value& value);
    void writeAny(const Value& value);
    void writeVariant(const Value& value);
    void writeStructure(const Value& value);

    // Opens the level of a container's members, refused past the bound.
    DepthGuard membersLevel();

    StreamWriting* _streamWriting;
    const std::string& _component;
    // The level of the value being written; 1 at the root.
    uint64_t _depth = 1;
    const Value* _root = nullptr;
    WaitCheck::Countdown _countdown;
};

} // namespace Korvid
