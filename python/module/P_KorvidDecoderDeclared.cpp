// The typed decoder's kinds that decide beyond walking a container: any,
// key, enumeration, structure and variant.

#include "P_KorvidDecoderShared.h"

#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVariant.h"

#include <new>

using ValuePtr = P_KorvidDecoder::ValuePtr;
using Path = P_KorvidDecoder::Path;
namespace Errors = P_KorvidDecoderErrors;

// Decodes Python objects into the kinds where something must be chosen or looked up. Each method
// first asks whether the object already holds a fitting Korvid value and returns that if so.
// Otherwise any falls back on deducing, key refuses, enumeration resolves a name or number, and
// structure and variant call decode again for their fields or alternatives. The path is shared by
// reference through this recursion, and the scoped segments pushed on it locate an error.
ValuePtr P_KorvidDecoder::decodeAny(Path& path, PyObject* object) {
    if (auto held = P_KorvidHeldValue(object, P_KORVID_CLASS(ValueAny)))
        return held;
    return Korvid::ValueAny::make(deduceValue(path, object));
}

ValuePtr P_KorvidDecoder::decodeKey(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeKey>& type) {
    auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueKey), type);
    // A key has no plain Python form here: text or a number is refused, so the object must already
    // hold one.
    if (held == nullptr)
        throw Errors::expectedType(path, P_KorvidTypeName(object), "Key");
    return held;
}

ValuePtr P_KorvidDecoder::decodeEnumeration(Path& path, PyObject* object,
                                            const std::shared_ptr<Korvid::TypeEnumeration>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueEnumeration), type))
        return held;
    const std::string representation = type->representation();
    P_KorvidPathSegment pushed(path, "enum('" + representation + "')");
    if (PyUnicode_Check(object)) {
        // "case" or "Enumeration.case"; what follows the case is ignored. A
        // text holding a NUL is looked up whole, so it names no case.
        const auto pieces = Korvid::StringHelper::split(P_KorvidUtf8(object), '.');
        if (pieces.empty())
            throw Errors::emptyEnumerationCase(path);
        // For the enumeration Color, "Color.red.x" passes this test and selects red, while
        // "Shade.red" is refused. A lone "red" is one piece and needs no qualifier.
        if (pieces.size() >= 2 && pieces[0] != representation)
            throw Errors::expectedEnumerationNamed(path, pieces[0], representation);
        const std::string& name = pieces.size() == 1 ? pieces[0] : pieces[1];
        return Korvid::ValueEnumeration::make(type, type->check(joinPath(path), name));
    }
    // In Python bool is a subclass of int, so True and False come here too.
    if (PyLong_Check(object))
        return Korvid::ValueEnumeration::make(type, asUInt8(path, object));
    throw Errors::expectedType(path, P_KorvidTypeName(object), "str | int");
}

ValuePtr P_KorvidDecoder::decodeStructure(Path& path, PyObject* object,
                                          const std::shared_ptr<Korvid::TypeStructure>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueStructure), type))
        return held;
    const std::string representation = type->representation();
    P_KorvidPathSegment pushed(path, "struct('" + representation + "')");
    auto structure = Korvid::ValueStructure::make(type);
    P_KorvidCheckMapping(path, object);
    P_KorvidPairs pairs(object);
    PyObject *key = nullptr, *fieldObject = nullptr;
    for (uint64_t i = 0; pairs.next(path, key, fieldObject); ++i) {
        std::string name;
        {
            // The position covers only the key check, as a key that is not a str has no name to
            // show. Later errors in the value are located by field name, as in struct('P').x.
            P_KorvidPathSegment at(path, P_KorvidAt(i));
            if (!PyUnicode_Check(key))
                throw Errors::expectedType(path, P_KorvidTypeName(key), "str");
            name = P_KorvidUtf8(key);
        }
        auto field = type->query(name);
        // The input's keys drive the loop: an unknown one ends it with an error, while a field the
        // mapping omits stays as ValueStructure::make left it.
        if (field == nullptr)
            throw Errors::expectedField(path, representation, name);
        P_KorvidPathSegment fieldSegment(path, name);
        structure->set(name, decode(path, fieldObject, field->type()));
    }
    return structure;
}

ValuePtr P_KorvidDecoder::decodeVariant(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVariant>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueVariant), type))
        return held;
    P_KorvidPathSegment pushed(path, "variant");
    // The first alternative that decodes wins, so the order of sortedTypes decides between several
    // that would accept the object.
    for (const auto& alternative : type->sortedTypes()) {
        // Any failure of an alternative but a stop or a lack of memory
        // passes to the next.
        try {
            return Korvid::ValueVariant::make(type, decode(path, object, alternative));
        } catch (const Korvid::WaitInterruption&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A failed attempt may leave a Python error set, which would still be pending when a
            // later alternative succeeds.
            PyErr_Clear();
            P_KorvidCountItem(P_KorvidFailedTryWeight);
        }
    }
    throw Errors::expectedType(path, P_KorvidTypeName(object), type->representation());
}
