/*
 * Declares the conversions from Python objects to korvid values, and the path segment that keeps
 * error positions correct. A caller starts at `decode` with a type, which dispatches to the
 * decoder of its kind; containers then recurse through `decode` for their members. The `as`
 * functions stop at plain C++ numbers, and the deducing functions take no type. The one state
 * passed along is the caller's path, which grows on the way down and shrinks again on the way
 * back, also when an exception passes through.
 */
#pragma once
// The typed decoder: a Python object to a value of a given type, refusing
// it with the decoding path of the position that does not fit; and the
// deducing decoder, for objects without a type.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {
// Declarations are enough here because these types appear just behind shared pointers; a source
// file that uses their members includes their headers itself.
class StreamCodecInstancing;
class Type;
class TypeEnumeration;
class TypeKey;
class TypeMap;
class TypeMat;
class TypeOptional;
class TypeSet;
class TypeStructure;
class TypeTuple;
class TypeVariant;
class TypeVec;
class TypeVector;
class TypeXArray;
class Value;
} // namespace Korvid

// Holds no data: its functions are static and share nothing but the path they are given. A caller
// can therefore keep one path for a whole tree of values.
class P_KorvidDecoder {
public:
    using Path = std::vector<std::string>;
    using ValuePtr = std::shared_ptr<Korvid::Value>;

    // The type must not be null, as it is read before the object is looked at.
    static ValuePtr decode(Path& path, PyObject* object, const std::shared_ptr<Korvid::Type>& type);
    static std::string joinPath(const Path& path);
    // Returns quietly on a match and throws a type mismatch otherwise; `component` and `context`
    // serve just to describe the place in that error.
    static void checkSameType(const std::string& component, const std::string& context,
                              const std::shared_ptr<Korvid::Type>& expected, const std::shared_ptr<Korvid::Type>& actual);

    static ValuePtr decodeVoid(Path& path, PyObject* object);
    static ValuePtr decodeBool(Path& path, PyObject* object);
    static ValuePtr decodeUInt8(Path& path, PyObject* object);
    static ValuePtr decodeUInt16(Path& path, PyObject* object);
    static ValuePtr decodeUInt32(Path& path, PyObject* object);
    static ValuePtr decodeUInt64(Path& path, PyObject* object);
    static ValuePtr decodeInt8(Path& path, PyObject* object);
    static ValuePtr decodeInt16(Path& path, PyObject* object);
    static ValuePtr decodeInt32(Path& path, PyObject* object);
    static ValuePtr decodeInt64(Path& path, PyObject* object);
    static ValuePtr decodeFloat(Path& path, PyObject* object);
    static ValuePtr decodeDouble(Path& path, PyObject* object);
    static ValuePtr decodeBlobId(Path& path, PyObject* object);
    static ValuePtr decodeCommitId(Path& path, PyObject* object);
    static ValuePtr decodeUUId(Path& path, PyObject* object);
    static ValuePtr decodeString(Path& path, PyObject* object);
    static ValuePtr decodeBlob(Path& path, PyObject* object);
    // The two halves of `decodeBlob`, callable on their own. They skip its checks, so this one
    // must be given a str.
    static ValuePtr decodeBlobBase64(Path& path, PyObject* text);
    static ValuePtr decodeBlobBuffer(Path& path, PyObject* object);

    // These return bare numbers and do not accept value objects; `decodeNumber` tries those before
    // it calls them. They push no segment, so the caller sets the position.
    static uint8_t asUInt8(Path& path, PyObject* object);
    static uint16_t asUInt16(Path& path, PyObject* object);
    static uint32_t asUInt32(Path& path, PyObject* object);
    static uint64_t asUInt64(Path& path, PyObject* object);
    static int8_t asInt8(Path& path, PyObject* object);
    static int16_t asInt16(Path& path, PyObject* object);
    static int32_t asInt32(Path& path, PyObject* object);
    static int64_t asInt64(Path& path, PyObject* object);
    static float asFloat(Path& path, PyObject* object);
    static double asDouble(Path& path, PyObject* object);
    static uint64_t asUnsignedLongLong(Path& path, PyObject* object);
    static int64_t asLongLong(Path& path, PyObject* object);

    static ValuePtr decodeVec(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVec>& type);
    static ValuePtr decodeMat(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMat>& type);
    static ValuePtr decodeTuple(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeTuple>& type);
    static ValuePtr decodeOptional(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeOptional>& type);
    // `packSized` and `codec` shape a newly built vector. An existing vector value is returned as
    // it is, whatever is passed here.
    static ValuePtr decodeVector(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVector>& type,
                                 bool packSized, const std::shared_ptr<Korvid::StreamCodecInstancing>& codec);
    static ValuePtr decodeSet(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeSet>& type);
    static ValuePtr decodeMap(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMap>& type);
    static ValuePtr decodeXArray(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeXArray>& type);

    static ValuePtr decodeAny(Path& path, PyObject* object);
    static ValuePtr decodeKey(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeKey>& type);
    static ValuePtr decodeEnumeration(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeEnumeration>& type);
    static ValuePtr decodeStructure(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeStructure>& type);
    static ValuePtr decodeVariant(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVariant>& type);

    static ValuePtr deduceValue(Path& path, PyObject* object);
    static ValuePtr deduce(Path& path, PyObject* object);
    static ValuePtr deduceTuple(Path& path, PyObject* tuple);
    static ValuePtr deduceList(Path& path, PyObject* list);
    static ValuePtr deduceDict(Path& path, PyObject* dict);
    static ValuePtr deduceSet(Path& path, PyObject* set);
    static std::shared_ptr<Korvid::Type> deduceElementType(const std::vector<ValuePtr>& values,
                                                           std::shared_ptr<Korvid::Type>&& defaultType);
};

// One segment of the decoding path, popped on every way out.
class P_KorvidPathSegment {
public:
    // If the push throws, the path is unchanged and the destructor does not run, so the two stay
    // balanced.
    P_KorvidPathSegment(std::vector<std::string>& path, std::string segment) : _path(path) {
        _path.push_back(std::move(segment));
    }
    // Removes the last segment without looking at which one it is. Segments must therefore end in
    // the reverse order of their creation, which local variables in nested scopes give.
    ~P_KorvidPathSegment() { _path.pop_back(); }
    // A copy would pop a second time and remove a segment of the enclosing position.
    P_KorvidPathSegment(const P_KorvidPathSegment&) = delete;
    P_KorvidPathSegment& operator=(const P_KorvidPathSegment&) = delete;

private:
    // A reference to the caller's path, which must outlive the segment.
    std::vector<std::string>& _path;
};

// The "at(i)" segment of a member.
std::string P_KorvidAt(uint64_t index);
