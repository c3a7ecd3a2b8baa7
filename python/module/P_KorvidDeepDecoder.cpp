// The deep decoder: plain Python data read back into a value of a given type.
#include "P_KorvidDeepDecoder.h"

#include "P_KorvidDecoderShared.h"
#include "P_KorvidNesting.h"
#include "P_KorvidXArrayLayout.h"

#include "Korvid_Definitions.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include <new>
#include <optional>

using Korvid::TypeCode;
using ValuePtr = P_KorvidDeepDecoder::ValuePtr;
using Path = P_KorvidDeepDecoder::Path;
using Registry = P_KorvidDeepDecoder::Registry;
namespace Errors = P_KorvidDecoderErrors;

namespace {
namespace KORVID_UNITY_ID {

// Named as the component when a type has no values to decode and when an existing mat object has
// another type than the expected one.
const std::string kComponent = "P_Korvid.P_KorvidDeepDecoder";

// The item is held by its own reference while it is decoded, so Python code run by the decode may
// drop it from the sequence without freeing it. A sequence that has shrunk since its length was
// read fails in the fetch, and checked() raises that error with the item's segment already on the
// path.
ValuePtr decodeItem(const Registry& definitions, Path& path, PyObject* sequence, uint64_t index,
                    const std::shared_ptr<Korvid::Type>& type) {
    P_KorvidRef item(PySequence_GetItem(sequence, static_cast<Py_ssize_t>(index)));
    P_KorvidPathSegment at(path, P_KorvidAt(index));
    return P_KorvidDeepDecoder::decode(definitions, path, item.checked(), type);
}

// A uuid text under "uuid"; a str subclass is accepted.
Korvid::UUId uuidText(Path& path, PyObject* object) {
    // Pushed before the type test, so that a wrong object is reported under it: for a concept key
    // the path then ends in "key.concept", "instanceId", "uuid".
    P_KorvidPathSegment segment(path, "uuid");
    if (!PyUnicode_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "str");
    return Korvid::UUId::parse(P_KorvidUtf8(object));
}

// Which test the concept found in the registry must pass: descent from the declared concept,
// membership of the declared club, or none.
enum class KeyKind { Concept, Club, AnyConcept };

// Reads a key from a sequence of exactly two texts: the instance id, then the runtime id of its
// concept. The instance id is read first, so its error is the one reported when both are bad. For
// Concept and Club the element type of the key type must be of that kind, since it is cast below
// without a test.
ValuePtr decodeKey(const Registry& definitions, Path& path, PyObject* object,
                   const std::shared_ptr<Korvid::TypeKey>& type, KeyKind kind, const char* segment) {
    P_KorvidPathSegment pushed(path, segment);
    // Called for its check alone: an object that is no sequence, or has another length than 2,
    // throws here.
    P_KorvidSequenceOfLength(path, object, 2);
    Korvid::UUId instanceId;
    {
        // The braces end this segment before the next one is pushed; otherwise errors about the
        // runtime id would be reported under "instanceId".
        P_KorvidPathSegment instance(path, "instanceId");
        P_KorvidRef item(PySequence_GetItem(object, 0));
        instanceId = uuidText(path, item.checked());
    }
    std::shared_ptr<Korvid::TypeConcept> found;
    {
        // The concept comes from the registry and not from the key's type, because the key may
        // point to a descendant or a club member, which the declared type alone does not name.
        P_KorvidPathSegment runtime(path, "runtimeId");
        P_KorvidRef item(PySequence_GetItem(object, 1));
        P_KorvidPathSegment resolve(path, "decodeTypeConceptFromIdentifier");
        if (!PyUnicode_Check(item.checked()))
            throw Errors::expectedType(path, P_KorvidTypeName(item.get()), "str");
        found = definitions->checkConcept(Korvid::UUId::parse(P_KorvidUtf8(item.get())));
    }
    // The membership tests apply to a concept with a valid runtime id; another one goes into the
    // key as the registry returned it.
    if (found->runtimeId().isValid()) {
        if (kind == KeyKind::Concept) {
            auto expected = std::static_pointer_cast<Korvid::TypeConcept>(type->elementType());
            // The two tests ask in opposite directions: here the found concept is asked about the
            // declared one, while below the club is asked about the found concept. Swapping
            // receiver and argument would test the reverse relation.
            if (!found->isMember(expected))
                throw Errors::notADescendant(path, found->representation(), expected->representation());
        } else if (kind == KeyKind::Club) {
            auto club = std::static_pointer_cast<Korvid::TypeClub>(type->elementType());
            if (!club->isMemberOrDescendant(found))
                throw Errors::notAMemberOfClub(path, club->representation(), found->representation());
        }
    }
    // The key keeps both the declared key type and the concept actually found, which may be a more
    // specific one.
    return Korvid::ValueKey::make(type, std::move(found), instanceId);
}

} // namespace KORVID_UNITY_ID
} // namespace

ValuePtr P_KorvidDeepDecoder::decodeValue(Path& path, PyObject* object, const std::shared_ptr<Korvid::Type>& type,
                                          const Registry& definitions) {
    // The recursion below passes the registry by reference. This copy of the shared pointer keeps
    // the registry alive until the decode ends, even if Python code run meanwhile makes the
    // caller's own pointer change.
    const Registry held = definitions;
    return decode(held, path, object, type);
}

// The recursive step: picks the decoder by the kind of the type, and the container decoders come
// back here for their parts. Primitives go to P_KorvidDecoder, and so does the content of an any,
// whose type has to be deduced from the object because none is declared.
ValuePtr P_KorvidDeepDecoder::decode(const Registry& d, Path& path, PyObject* object,
                                     const std::shared_ptr<Korvid::Type>& type) {
    using std::static_pointer_cast;
    using namespace Korvid;
    // Runs at each level of the recursion, so a nested list counts its inner items as well as
    // itself.
    P_KorvidCountItem();
    // The visited reference serves only to select the overload. The decoders need the shared
    // pointer, as the value they make is given its type that way, and the static casts hold
    // because the visit has already settled the kind.
    const auto composite = Overloaded{
        [&](const TypeVec&) { return decodeVec(d, path, object, static_pointer_cast<TypeVec>(type)); },
        [&](const TypeMat&) { return decodeMat(d, path, object, static_pointer_cast<TypeMat>(type)); },
        [&](const TypeTuple&) { return decodeTuple(d, path, object, static_pointer_cast<TypeTuple>(type)); },
        [&](const TypeOptional&) { return decodeOptional(d, path, object, static_pointer_cast<TypeOptional>(type)); },
        [&](const TypeVector&) { return decodeVector(d, path, object, static_pointer_cast<TypeVector>(type)); },
        [&](const TypeSet&) { return decodeSet(d, path, object, static_pointer_cast<TypeSet>(type)); },
        [&](const TypeMap&) { return decodeMap(d, path, object, static_pointer_cast<TypeMap>(type)); },
        [&](const TypeXArray&) { return decodeXArray(d, path, object, static_pointer_cast<TypeXArray>(type)); },
        [&](const TypeAny&) -> ValuePtr { return ValueAny::make(P_KorvidDecoder::deduceValue(path, object)); },
        [&](const TypeVariant&) { return decodeVariant(d, path, object, static_pointer_cast<TypeVariant>(type)); },
        [&](const TypeEnumeration&) {
            return decodeEnumeration(path, object, static_pointer_cast<TypeEnumeration>(type));
        },
        [&](const TypeStructure&) {
            return decodeStructure(d, path, object, static_pointer_cast<TypeStructure>(type));
        },
        [&](const TypeKey&) {
            auto key = static_pointer_cast<TypeKey>(type);
            // A key type is one of three sorts; what is neither a concept nor a club key is read
            // as a key of any concept.
            if (key->isConcept())
                return decodeConceptKey(d, path, object, key);
            if (key->isClub())
                return decodeClubKey(d, path, object, key);
            return decodeAnyConceptKey(d, path, object, key);
        },
        // Concept-like types have no values.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> ValuePtr {
            throw PanicErrors::unhandledType(KORVID_UNITY_ID::kComponent, P_KorvidDecoder::joinPath(path), type);
        },
        [&](StrayType) -> ValuePtr {
            throw PanicErrors::unhandledType(KORVID_UNITY_ID::kComponent, P_KorvidDecoder::joinPath(path), type);
        },
    };
    // Primitives are taken out first and use no nesting level, as nothing can nest inside them.
    return visitType<ValuePtr>(*type, Overloaded{
        [&](const PrimitiveType auto&) { return P_KorvidDecoder::decode(path, object, type); },
        [&](const auto& other) {
            // A type nests as deep as its maker likes: containers stop at the bound.
            const auto code = type->typeCode();
            // Declared outside the if so that a level, once taken, lasts until the composite
            // decoder has returned or thrown. Inside the block it would end before the recursion
            // it has to bound.
            std::optional<P_KorvidNesting> level;
            // Vec and Mat are named beside the general test so that they take a level too. For a
            // vector of vectors of numbers, the outer and the inner vector each take one and the
            // numbers none.
            if (Value::holdsValues(code) || code == TypeCode::Vec || code == TypeCode::Mat) {
                level.emplace(" while decoding a korvid value", true);
                if (!level->entered())
                    P_KorvidThrowPythonError();
            }
            return composite(other);
        },
    });
}

// The length must equal the size in the type: a vec of 3 refuses sequences of 2 or 4 items before
// any item is decoded.
ValuePtr P_KorvidDeepDecoder::decodeVec(const Registry& d, Path& path, PyObject* object,
                                        const std::shared_ptr<Korvid::TypeVec>& type) {
    P_KorvidPathSegment pushed(path, "vec");
    const uint64_t length = P_KorvidSequenceOfLength(path, object, type->size());
    auto vec = Korvid::ValueVec::make(type);
    for (uint64_t i = 0; i < length; ++i)
        vec->set(i, KORVID_UNITY_ID::decodeItem(d, path, object, i, type->elementType()));
    return vec;
}

ValuePtr P_KorvidDeepDecoder::decodeMat(const Registry& d, Path& path, PyObject* object,
                                        const std::shared_ptr<Korvid::TypeMat>& type) {
    // An object that already wraps a mat is returned as it is, sharing the value with the Python
    // object, with no copy. Its type must be exactly the expected one. This happens before "mat"
    // is pushed, so a type mismatch is reported at the enclosing path.
    if (auto held = P_KorvidHeldValue(object, P_KORVID_CLASS(ValueMat))) {
        P_KorvidDecoder::checkSameType(KORVID_UNITY_ID::kComponent, P_KorvidDecoder::joinPath(path), type, held->type());
        return held;
    }
    P_KorvidPathSegment pushed(path, "mat");
    // The outer sequence holds the columns and each column its rows. For 3 columns of 2 rows the
    // data is [[a, b], [c, d], [e, f]], and d is stored with set(1, 1) under the segment
    // "at(1,1)".
    const uint64_t columns = P_KorvidSequenceOfLength(path, object, type->columns());
    auto mat = Korvid::ValueMat::make(type);
    for (uint64_t c = 0; c < columns; ++c) {
        P_KorvidRef column(PySequence_GetItem(object, static_cast<Py_ssize_t>(c)));
        // A column without a length gets the size error; its count reads as 0.
        const Py_ssize_t measured = PyObject_Length(column.checked());
        // The failed length call leaves a Python error pending, which has to go before the size
        // error is thrown in its place.
        if (measured < 0)
            PyErr_Clear();
        const uint64_t rows = measured < 0 ? 0 : static_cast<uint64_t>(measured);
        // The test of measured is not redundant: with a type of 0 rows, an object without a length
        // would otherwise match as 0 == 0.
        if (measured < 0 || rows != type->rows())
            throw Errors::expectedSeqOfSize(path, rows, type->rows());
        for (uint64_t r = 0; r < rows; ++r) {
            // The row count is not read again, so a column that shrinks while its items are
            // decoded fails in this fetch.
            P_KorvidRef item(PySequence_GetItem(column.get(), static_cast<Py_ssize_t>(r)));
            P_KorvidPathSegment at(path, "at(" + std::to_string(c) + "," + std::to_string(r) + ")");
            mat->set(c, r, decode(d, path, item.checked(), type->elementType()));
        }
    }
    return mat;
}

// Item i is decoded with the i-th member type, so the object's length must equal the number of
// types. The members are collected first and the tuple is made once they have all been read.
ValuePtr P_KorvidDeepDecoder::decodeTuple(const Registry& d, Path& path, PyObject* object,
                                          const std::shared_ptr<Korvid::TypeTuple>& type) {
    P_KorvidPathSegment pushed(path, "tuple");
    const auto& types = type->types();
    const uint64_t length = P_KorvidSequenceOfLength(path, object, types.size());
    Korvid::ValueTuple::Values members;
    members.reserve(length);
    for (uint64_t i = 0; i < length; ++i)
        members.push_back(KORVID_UNITY_ID::decodeItem(d, path, object, i, types[i]));
    return Korvid::ValueTuple::make(type, std::move(members));
}

ValuePtr P_KorvidDeepDecoder::decodeOptional(const Registry& d, Path& path, PyObject* object,
                                             const std::shared_ptr<Korvid::TypeOptional>& type) {
    // None gives the empty optional without asking the element type. For an optional of an
    // optional, None therefore yields an empty outer one, never an outer one that holds an empty
    // inner one.
    if (object == Py_None)
        return Korvid::ValueOptional::make(type);
    P_KorvidPathSegment pushed(path, "optional");
    return Korvid::ValueOptional::make(type, decode(d, path, object, type->elementType()));
}

// Accepts a sequence of any length, the empty one included. A str counts as a sequence of its
// characters: "abc" hands "a", "b" and "c" to the element type's decoder, which accepts or refuses
// them.
ValuePtr P_KorvidDeepDecoder::decodeVector(const Registry& d, Path& path, PyObject* object,
                                           const std::shared_ptr<Korvid::TypeVector>& type) {
    P_KorvidPathSegment pushed(path, "vector");
    const uint64_t length = P_KorvidSequenceLength(path, object);
    auto vector = Korvid::ValueVector::make(type, false, Korvid::StreamBinaryCodec::instance());
    // The length is read once, before any item is decoded; a sequence that grows meanwhile has its
    // extra items ignored.
    vector->reserve(length);
    for (uint64_t i = 0; i < length; ++i)
        vector->append(KORVID_UNITY_ID::decodeItem(d, path, object, i, type->elementType()));
    return vector;
}

// Sets have no indexing, so the object is first copied into a list, which also lets other
// iterables through. The number in an "at(i)" segment is thus the position in iteration order.
ValuePtr P_KorvidDeepDecoder::decodeSet(const Registry& d, Path& path, PyObject* object,
                                        const std::shared_ptr<Korvid::TypeSet>& type) {
    P_KorvidPathSegment pushed(path, "set");
    auto set = Korvid::ValueSet::make(type);
    // Not iterable: the interpreter's TypeError reaches the caller.
    P_KorvidRef list(PySequence_List(object));
    const Py_ssize_t length = PyList_Size(list.checked());
    for (Py_ssize_t i = 0; i < length; ++i) {
        P_KorvidPathSegment at(path, P_KorvidAt(static_cast<uint64_t>(i)));
        // The item is borrowed. That is sound because the list belongs to this call and keeps its
        // items alive until the loop is done.
        set->add(decode(d, path, PyList_GET_ITEM(list.get(), i), type->elementType()));
    }
    return set;
}

// Takes a dict, subclasses included, or a list of pairs; a tuple of pairs is refused. {"a": 1} and
// [("a", 1)] reach decodeMapItems as the same pairs and differ in the path segment. The list form
// can also carry keys that Python cannot hash, such as lists.
ValuePtr P_KorvidDeepDecoder::decodeMap(const Registry& d, Path& path, PyObject* object,
                                        const std::shared_ptr<Korvid::TypeMap>& type) {
    if (PyDict_Check(object)) {
        P_KorvidPathSegment pushed(path, "MapAsDict");
        // The pairs are taken into a list that nothing else holds, so changes to the dict during
        // the decode do not reach the loop.
        P_KorvidRef items(P_KorvidOwnItems(object));
        return decodeMapItems(d, path, items.checked(), type);
    }
    if (PyList_Check(object)) {
        P_KorvidPathSegment pushed(path, "MapAsList");
        return decodeMapItems(d, path, object, type);
    }
    throw Errors::expectedType(path, P_KorvidTypeName(object), "dict or list");
}

// The argument must be a real list, because the macros used here do not check it.
ValuePtr P_KorvidDeepDecoder::decodeMapItems(const Registry& d, Path& path, PyObject* list,
                                             const std::shared_ptr<Korvid::TypeMap>& type) {
    auto map = Korvid::ValueMap::make(type);
    // The list may be the caller's own, which Python code run by a decode
    // can shrink: its length is read again before every pair.
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i) {
        P_KorvidPathSegment at(path, P_KorvidAt(static_cast<uint64_t>(i)));
        // An own reference, because the list may let go of the pair while its key or value is
        // being decoded.
        P_KorvidRef held(Py_NewRef(PyList_GET_ITEM(list, i)));
        PyObject* pair = held.get();
        // A pair is any sequence of at least two items; later items are ignored.
        const Py_ssize_t length = PySequence_Check(pair) ? PySequence_Length(pair) : 0;
        // Covers three cases at once: an object that is no sequence counts as 0, a failed length
        // call gives −1 and is reported as 0, and a short pair such as (k,) is reported as 1 where
        // 2 are expected. The clear matters for the failed call, whose Python error would
        // otherwise stay pending.
        if (length < 2) {
            PyErr_Clear();
            throw Errors::expectedSeqOfSize(path, length < 0 ? 0 : static_cast<uint64_t>(length), 2);
        }
        // Both items are fetched before the key is decoded, so Python code run by the key's decode
        // cannot swap the value that belongs to it.
        P_KorvidRef keyObject(PySequence_GetItem(pair, 0));
        P_KorvidRef valueObject(PySequence_GetItem(pair, 1));
        ValuePtr key;
        {
            // The block ends the "key" segment before "value" is pushed, which keeps the two side
            // by side in paths instead of nested.
            P_KorvidPathSegment keySegment(path, "key");
            key = decode(d, path, keyObject.checked(), type->keyType());
        }
        P_KorvidPathSegment valueSegment(path, "value");
        map->set(key, decode(d, path, valueObject.checked(), type->elementType()));
    }
    return map;
}

// Reads a sequence of exactly three parts: the positions, the deleted positions, and the elements
// as a map from uuid to element. The parts go through the ordinary vector and map decoders, so the
// elements may be a dict or a list of pairs. A bad third position is reported under "xarray",
// "positions", "vector", "at(2)".
ValuePtr P_KorvidDeepDecoder::decodeXArray(const Registry& d, Path& path, PyObject* object,
                                           const std::shared_ptr<Korvid::TypeXArray>& type) {
    P_KorvidPathSegment pushed(path, "xarray");
    P_KorvidSequenceOfLength(path, object, 3);
    const auto uuids = Korvid::TypeVector::make(Korvid::TypeUUId::instance());
    // Fetches one part and reads it while its segment is on the path and its reference is held;
    // both end with the call, so parts cannot nest in each other's paths.
    auto part = [&](Py_ssize_t index, const char* segment, auto&& read) {
        P_KorvidPathSegment pushedPart(path, segment);
        P_KorvidRef item(PySequence_GetItem(object, index));
        return read(item.checked());
    };
    auto positions = part(0, "positions", [&](PyObject* item) {
        return Korvid::ValueVector::cast(decodeVector(d, path, item, uuids));
    });
    auto deleted = part(1, "deletedPositions", [&](PyObject* item) {
        return Korvid::ValueVector::cast(decodeVector(d, path, item, uuids));
    });
    auto elements = part(2, "elements", [&](PyObject* item) {
        return Korvid::ValueMap::cast(
            decodeMap(d, path, item, Korvid::TypeMap::make(Korvid::TypeUUId::instance(), type->elementType())));
    });
    // The parts are decoded separately above; putting them together into one xarray is left to
    // this call.
    return P_KorvidXArrayOfParts(path, type, *positions, *deleted, *elements);
}

// The three key decoders share decodeKey and differ in the membership test and the first path
// segment. A caller that does not come through decode must itself make sure that the key type is a
// concept key.
ValuePtr P_KorvidDeepDecoder::decodeConceptKey(const Registry& d, Path& path, PyObject* object,
                                               const std::shared_ptr<Korvid::TypeKey>& type) {
    return KORVID_UNITY_ID::decodeKey(d, path, object, type, KORVID_UNITY_ID::KeyKind::Concept, "key.concept");
}
ValuePtr P_KorvidDeepDecoder::decodeClubKey(const Registry& d, Path& path, PyObject* object,
                                            const std::shared_ptr<Korvid::TypeKey>& type) {
    return KORVID_UNITY_ID::decodeKey(d, path, object, type, KORVID_UNITY_ID::KeyKind::Club, "key.club");
}
ValuePtr P_KorvidDeepDecoder::decodeAnyConceptKey(const Registry& d, Path& path, PyObject* object,
                                                  const std::shared_ptr<Korvid::TypeKey>& type) {
    return KORVID_UNITY_ID::decodeKey(d, path, object, type, KORVID_UNITY_ID::KeyKind::AnyConcept, "key.any_concept");
}

// Needs no registry, as the cases are listed by the enumeration type itself.
ValuePtr P_KorvidDeepDecoder::decodeEnumeration(Path& path, PyObject* object,
                                                const std::shared_ptr<Korvid::TypeEnumeration>& type) {
    P_KorvidPathSegment pushed(path, "enum('" + type->representation() + "')");
    if (!PyUnicode_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "str");
    const std::string text = P_KorvidUtf8(object);
    const auto pieces = Korvid::StringHelper::split(text, '.');
    // Exactly one dot is required: ".red" and "Color.red" both split into two pieces and select
    // the case red, while "red" gives one piece and "a.b.red" three, and both are refused.
    if (pieces.size() != 2)
        throw Errors::malformedEnumerationCase(path, text);
    // The first part is not looked at: a value dumps as ".case".
    return Korvid::ValueEnumeration::make(type, type->check(P_KorvidDecoder::joinPath(path), pieces[1]));
}

// Fields are looked up by the mapping's keys, not the other way round: a name the type does not
// have is an error, while a field that the mapping leaves out keeps what ValueStructure::make gave
// it.
ValuePtr P_KorvidDeepDecoder::decodeStructure(const Registry& d, Path& path, PyObject* object,
                                              const std::shared_ptr<Korvid::TypeStructure>& type) {
    const std::string representation = type->representation();
    P_KorvidPathSegment pushed(path, "struct('" + representation + "')");
    auto structure = Korvid::ValueStructure::make(type);
    // Must come before the pairs are taken, so that an object such as an int gets the
    // expected-type error and not the interpreter's error about items().
    P_KorvidCheckMapping(path, object);
    // Holds its own copy of the pairs. The loop's key and field pointers are borrowed from it, so
    // it has to outlive the loop.
    P_KorvidPairs pairs(object);
    PyObject *key = nullptr, *fieldObject = nullptr;
    for (uint64_t i = 0; pairs.next(path, key, fieldObject); ++i) {
        std::string name;
        {
            // Until the key is known to be a str there is no name to report, so a bad second key
            // appears as "at(1)". The block ends that segment, and errors in the field's value
            // appear under the field name.
            P_KorvidPathSegment at(path, P_KorvidAt(i));
            if (!PyUnicode_Check(key))
                throw Errors::expectedType(path, P_KorvidTypeName(key), "str");
            name = P_KorvidUtf8(key);
        }
        auto field = type->query(name);
        if (field == nullptr)
            throw Errors::expectedField(path, representation, name);
        P_KorvidPathSegment fieldSegment(path, name);
        structure->set(name, decode(d, path, fieldObject, field->type()));
    }
    return structure;
}

// The first alternative that decodes wins, so the declaration order decides when several could
// read the object.
ValuePtr P_KorvidDeepDecoder::decodeVariant(const Registry& d, Path& path, PyObject* object,
                                            const std::shared_ptr<Korvid::TypeVariant>& type) {
    P_KorvidPathSegment pushed(path, "variant");
    // Declaration order; any failure of an alternative but a stop or a lack
    // of memory passes to the next.
    for (const auto& alternative : type->types()) {
        // Each attempt unwinds its own path segments as it fails, so the next alternative starts
        // again from "variant". Making the variant is inside the try as well, so its failure also
        // moves on to the next alternative.
        try {
            return Korvid::ValueVariant::make(type, decode(d, path, object, alternative));
        } catch (const Korvid::WaitInterruption&) {
            // These two handlers must stand before the catch-all, which would otherwise take a
            // stop or a lack of memory for a mismatch and carry on.
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A failed attempt can leave a Python error pending, which must not be mistaken for a
            // failure of the next alternative.
            PyErr_Clear();
            // Each failure adds 50 to the count: if the third alternative is the one that fits,
            // the two before it have added 100. An exception thrown from here leaves the function,
            // as a handler is not covered by its own try.
            P_KorvidCountItem(P_KorvidFailedTryWeight);
        }
    }
    // Reached when no alternative fits. The separate errors are gone by now; the message names the
    // object's Python type and the whole variant type.
    throw Errors::expectedType(path, P_KorvidTypeName(object), type->representation());
}
