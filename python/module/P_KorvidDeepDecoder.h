/*
 * Decoding is a recursion over the expected type: decode selects the method for the kind, and the
 * container methods call decode again for their parts. The class keeps no state, so what a decode
 * shares travels in the arguments: the registry, and the path, a stack of text segments that is
 * extended on the way down and used to locate errors. decodeValue is the entry that keeps the
 * registry alive for the whole run. Failures leave as C++ exceptions, and a variant catches most
 * of them to try its next alternative.
 */
#pragma once
// The deep decoder: plain Python data (the shapes the deep encoder writes)
// read back into a value of a given type, declared concepts resolved in a
// definitions registry.

#include "P_Korvid.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {
// Forward declarations are enough here, since the signatures use these types through shared
// pointers.
class Definitions;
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

class P_KorvidDeepDecoder {
public:
    using Path = std::vector<std::string>;
    using ValuePtr = std::shared_ptr<Korvid::Value>;
    using Registry = std::shared_ptr<Korvid::Definitions>;

    // Takes the registry last, unlike decode, which takes it first.
    static ValuePtr decodeValue(Path& path, PyObject* object, const std::shared_ptr<Korvid::Type>& type,
                                const Registry& definitions);
    // Expects the caller to keep the registry alive until it returns.
    static ValuePtr decode(const Registry& definitions, Path& path, PyObject* object,
                           const std::shared_ptr<Korvid::Type>& type);

    static ValuePtr decodeVec(const Registry& d, Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVec>& type);
    static ValuePtr decodeMat(const Registry& d, Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMat>& type);
    static ValuePtr decodeTuple(const Registry& d, Path& path, PyObject* object,
                                const std::shared_ptr<Korvid::TypeTuple>& type);
    // None means an empty optional.
    static ValuePtr decodeOptional(const Registry& d, Path& path, PyObject* object,
                                   const std::shared_ptr<Korvid::TypeOptional>& type);
    static ValuePtr decodeVector(const Registry& d, Path& path, PyObject* object,
                                 const std::shared_ptr<Korvid::TypeVector>& type);
    static ValuePtr decodeSet(const Registry& d, Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeSet>& type);
    static ValuePtr decodeMap(const Registry& d, Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMap>& type);
    // Shared by both forms of a map; the argument must be a list, which is not checked.
    static ValuePtr decodeMapItems(const Registry& d, Path& path, PyObject* list,
                                   const std::shared_ptr<Korvid::TypeMap>& type);
    static ValuePtr decodeXArray(const Registry& d, Path& path, PyObject* object,
                                 const std::shared_ptr<Korvid::TypeXArray>& type);
    // The type must be a key type of the matching sort, as decode ensures before it picks one of
    // these three.
    static ValuePtr decodeConceptKey(const Registry& d, Path& path, PyObject* object,
                                     const std::shared_ptr<Korvid::TypeKey>& type);
    static ValuePtr decodeClubKey(const Registry& d, Path& path, PyObject* object,
                                  const std::shared_ptr<Korvid::TypeKey>& type);
    static ValuePtr decodeAnyConceptKey(const Registry& d, Path& path, PyObject* object,
                                        const std::shared_ptr<Korvid::TypeKey>& type);
    static ValuePtr decodeEnumeration(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeEnumeration>& type);
    static ValuePtr decodeStructure(const Registry& d, Path& path, PyObject* object,
                                    const std::shared_ptr<Korvid::TypeStructure>& type);
    // Tries the alternatives in declaration order.
    static ValuePtr decodeVariant(const Registry& d, Path& path, PyObject* object,
                                  const std::shared_ptr<Korvid::TypeVariant>& type);
};
