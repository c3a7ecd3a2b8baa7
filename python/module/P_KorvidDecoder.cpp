// The typed decoder's dispatch, the type identity and the scalar kinds.

#include "P_KorvidDecoderShared.h"
#include "P_KorvidNesting.h"

#include "Korvid_Base64.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <cmath>
#include <limits>
#include <optional>

// Component name given to the panics that `decode` throws for a type it has no values for.
const std::string P_KorvidDecoderComponent = "P_Korvid.P_KorvidDecoder";

using Korvid::TypeCode;
using ValuePtr = P_KorvidDecoder::ValuePtr;
using Path = P_KorvidDecoder::Path;
namespace Errors = P_KorvidDecoderErrors;

std::string P_KorvidAt(uint64_t index) { return "at(" + std::to_string(index) + ")"; }

// Turns the segments into the text shown in errors. A bad third item in a vector of uint16 gives
// "vector.at(2).uint16"; with uint8 items it is "vector.at(2)", because that kind pushes no
// segment.
std::string P_KorvidDecoder::joinPath(const Path& path) { return Korvid::StringHelper::join(path, "."); }

// Accepts the same type object at once and otherwise compares type code and runtime id, so two
// separately built type objects can still match. Both pointers are dereferenced unless they are
// equal, so neither may be null on its own. The mismatch error takes the actual type before the
// expected one.
void P_KorvidDecoder::checkSameType(const std::string& component, const std::string& context,
                                    const std::shared_ptr<Korvid::Type>& expected,
                                    const std::shared_ptr<Korvid::Type>& actual) {
    if (expected == actual ||
        (expected->typeCode() == actual->typeCode() && expected->runtimeId() == actual->runtimeId()))
        return;
    throw Korvid::TypeErrors::typeMismatch(component, context, actual, expected);
}

// Entry point for a position whose type is known, and the function containers come back to for
// their members. It picks the decoder by the kind of the type; the path is handed on so that a
// refusal can name the position.
ValuePtr P_KorvidDecoder::decode(Path& path, PyObject* object, const std::shared_ptr<Korvid::Type>& type) {
    using std::static_pointer_cast;
    // Runs before the dispatch, so nested members that come back through here are counted as well
    // as the outermost object.
    P_KorvidCountItem();
    // A type nests as deep as its maker likes: containers stop at the bound.
    std::optional<P_KorvidNesting> level;
    // Vec and Mat are named separately because `holdsValues` alone is not relied on to cover them,
    // although both decode their elements through here. Scalar kinds skip the level, as they do
    // not recurse.
    if (Korvid::Value::holdsValues(type->typeCode()) || type->typeCode() == TypeCode::Vec ||
        type->typeCode() == TypeCode::Mat) {
        // `level` is declared outside this block so that it lives until the dispatch below
        // returns. Declared inside, it would be gone before the members are decoded and nesting
        // would not add up.
        level.emplace(" while decoding a korvid value", true);
        if (!level->entered())
            P_KorvidThrowPythonError();
    }
    // The visitor passes a plain reference, while the container decoders need shared ownership of
    // the type, hence the casts of `type`. A static cast is enough because the chosen branch
    // already fixes the kind.
    return Korvid::visitType<ValuePtr>(*type, Korvid::Overloaded{
        [&](const Korvid::TypeVoid&) { return decodeVoid(path, object); },
        [&](const Korvid::TypeBool&) { return decodeBool(path, object); },
        [&](const Korvid::TypeUInt8&) { return decodeUInt8(path, object); },
        [&](const Korvid::TypeUInt16&) { return decodeUInt16(path, object); },
        [&](const Korvid::TypeUInt32&) { return decodeUInt32(path, object); },
        [&](const Korvid::TypeUInt64&) { return decodeUInt64(path, object); },
        [&](const Korvid::TypeInt8&) { return decodeInt8(path, object); },
        [&](const Korvid::TypeInt16&) { return decodeInt16(path, object); },
        [&](const Korvid::TypeInt32&) { return decodeInt32(path, object); },
        [&](const Korvid::TypeInt64&) { return decodeInt64(path, object); },
        [&](const Korvid::TypeFloat&) { return decodeFloat(path, object); },
        [&](const Korvid::TypeDouble&) { return decodeDouble(path, object); },
        [&](const Korvid::TypeBlobId&) { return decodeBlobId(path, object); },
        [&](const Korvid::TypeCommitId&) { return decodeCommitId(path, object); },
        [&](const Korvid::TypeUUId&) { return decodeUUId(path, object); },
        [&](const Korvid::TypeString&) { return decodeString(path, object); },
        [&](const Korvid::TypeBlob&) { return decodeBlob(path, object); },
        [&](const Korvid::TypeVec&) { return decodeVec(path, object, static_pointer_cast<Korvid::TypeVec>(type)); },
        [&](const Korvid::TypeMat&) { return decodeMat(path, object, static_pointer_cast<Korvid::TypeMat>(type)); },
        [&](const Korvid::TypeTuple&) {
            return decodeTuple(path, object, static_pointer_cast<Korvid::TypeTuple>(type));
        },
        [&](const Korvid::TypeOptional&) {
            return decodeOptional(path, object, static_pointer_cast<Korvid::TypeOptional>(type));
        },
        [&](const Korvid::TypeVector&) {
            // A vector reached by plain dispatch is created without packed sizes and with the
            // binary codec; a caller that needs another layout calls `decodeVector` directly.
            return decodeVector(path, object, static_pointer_cast<Korvid::TypeVector>(type), false,
                                Korvid::StreamBinaryCodec::instance());
        },
        [&](const Korvid::TypeSet&) { return decodeSet(path, object, static_pointer_cast<Korvid::TypeSet>(type)); },
        [&](const Korvid::TypeMap&) { return decodeMap(path, object, static_pointer_cast<Korvid::TypeMap>(type)); },
        [&](const Korvid::TypeXArray&) {
            return decodeXArray(path, object, static_pointer_cast<Korvid::TypeXArray>(type));
        },
        [&](const Korvid::TypeAny&) { return decodeAny(path, object); },
        [&](const Korvid::TypeVariant&) {
            return decodeVariant(path, object, static_pointer_cast<Korvid::TypeVariant>(type));
        },
        [&](const Korvid::TypeEnumeration&) {
            return decodeEnumeration(path, object, static_pointer_cast<Korvid::TypeEnumeration>(type));
        },
        [&](const Korvid::TypeStructure&) {
            return decodeStructure(path, object, static_pointer_cast<Korvid::TypeStructure>(type));
        },
        [&](const Korvid::TypeKey&) { return decodeKey(path, object, static_pointer_cast<Korvid::TypeKey>(type)); },
        // Concept-like types have no values.
        [&](const Korvid::TypeOfCategory<Korvid::TypeCategory::ConceptLike> auto&) -> ValuePtr {
            throw Korvid::PanicErrors::unhandledType(P_KorvidDecoderComponent, joinPath(path), type);
        },
        [&](Korvid::StrayType) -> ValuePtr {
            throw Korvid::PanicErrors::unhandledType(P_KorvidDecoderComponent, joinPath(path), type);
        },
    });
}

// Number converters.

namespace {
namespace KORVID_UNITY_ID {

// Reads an int or an instance of an int subclass, so True gives 1. A negative number or one above
// 2^64 - 1 makes the interpreter raise, which is replaced by the decoder's own error with the
// path.
uint64_t toUnsigned(Path& path, PyObject* object) {
    if (!PyLong_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "long");
    const unsigned long long number = PyLong_AsUnsignedLongLong(object);
    // The failure result of the conversion has the same bits as the valid number 2^64 - 1, so the
    // pending exception is what tells them apart. No exception may be pending on entry, or a good
    // number would be refused.
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw Errors::pythonAsFailed(path, "UnsignedLongLong");
    }
    return number;
}

// Signed counterpart of `toUnsigned`: the range is -2^63 to 2^63 - 1, and -1 is both a valid
// number and the failure result, so here too the exception decides.
int64_t toSigned(Path& path, PyObject* object) {
    if (!PyLong_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "long");
    const long long number = PyLong_AsLongLong(object);
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw Errors::pythonAsFailed(path, "LongLong");
    }
    return number;
}

// Converts at 64 bits first and then checks the width. For uint8, 300 passes the first step and is
// refused here as out of range, while -1 already fails in `toUnsigned` with the "UnsignedLongLong"
// error.
template <class T>
T narrowUnsigned(Path& path, PyObject* object, const char* kind) {
    const uint64_t number = toUnsigned(path, object);
    if (number > std::numeric_limits<T>::max())
        throw Errors::notInRange(path, kind);
    return static_cast<T>(number);
}

template <class T>
T narrowSigned(Path& path, PyObject* object, const char* kind) {
    const int64_t number = toSigned(path, object);
    // Both ends need a test before the cast, which would otherwise wrap: for int8, -128 and 127
    // pass, while 128 would turn into -128.
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
        throw Errors::notInRange(path, kind);
    return static_cast<T>(number);
}

// Takes exactly float or int. Unlike the integer converters it refuses subclasses, so True is not
// accepted as 1.0.
double toDouble(Path& path, PyObject* object) {
    double number = 0;
    if (Py_IS_TYPE(object, &PyFloat_Type))
        number = PyFloat_AsDouble(object);
    else if (Py_IS_TYPE(object, &PyLong_Type))
        number = PyLong_AsDouble(object);
    else
        throw Errors::expectedType(path, P_KorvidTypeName(object), "float");
    // An int too large for a double, such as 10**400, raises in the interpreter; that exception is
    // cleared and reported with the path instead.
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw Errors::pythonAsFailed(path, "double");
    }
    return number;
}

} // namespace KORVID_UNITY_ID
} // namespace

// The public converters are thin wrappers over the file-local ones. They add the width and the
// kind name used in errors, and serve as the `convert` argument of `decodeNumber`.
uint8_t P_KorvidDecoder::asUInt8(Path& path, PyObject* object) { return KORVID_UNITY_ID::narrowUnsigned<uint8_t>(path, object, "uint8"); }
uint16_t P_KorvidDecoder::asUInt16(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::narrowUnsigned<uint16_t>(path, object, "uint16");
}
uint32_t P_KorvidDecoder::asUInt32(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::narrowUnsigned<uint32_t>(path, object, "uint32");
}
// No narrowing step is needed at 64 bits, since `toUnsigned` has already refused what does not
// fit.
uint64_t P_KorvidDecoder::asUInt64(Path& path, PyObject* object) { return KORVID_UNITY_ID::toUnsigned(path, object); }
int8_t P_KorvidDecoder::asInt8(Path& path, PyObject* object) { return KORVID_UNITY_ID::narrowSigned<int8_t>(path, object, "int8"); }
int16_t P_KorvidDecoder::asInt16(Path& path, PyObject* object) { return KORVID_UNITY_ID::narrowSigned<int16_t>(path, object, "int16"); }
int32_t P_KorvidDecoder::asInt32(Path& path, PyObject* object) { return KORVID_UNITY_ID::narrowSigned<int32_t>(path, object, "int32"); }
int64_t P_KorvidDecoder::asInt64(Path& path, PyObject* object) { return KORVID_UNITY_ID::toSigned(path, object); }
// Gives the same result and errors as `asUInt64`; `asLongLong` pairs with `asInt64` in the same
// way.
uint64_t P_KorvidDecoder::asUnsignedLongLong(Path& path, PyObject* object) { return KORVID_UNITY_ID::toUnsigned(path, object); }
int64_t P_KorvidDecoder::asLongLong(Path& path, PyObject* object) { return KORVID_UNITY_ID::toSigned(path, object); }

// Refuses finite numbers beyond the largest float, such as 1e39, because casting them is undefined
// in C++. Infinities and NaN are let through, and numbers in range are rounded, so 0.1 loses
// digits and 1e-50 becomes 0.
float P_KorvidDecoder::asFloat(Path& path, PyObject* object) {
    const double number = KORVID_UNITY_ID::toDouble(path, object);
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    if (std::isfinite(number) && (number < -largest || number > largest))
        throw Errors::notInRange(path, "float");
    return static_cast<float>(number);
}

// An int is accepted with rounding: 2**53 + 1 comes out as 9007199254740992.
double P_KorvidDecoder::asDouble(Path& path, PyObject* object) { return KORVID_UNITY_ID::toDouble(path, object); }

// Scalar kinds.

namespace {
namespace KORVID_UNITY_ID {

// A number kind: shares a value object of the kind, else converts. uint8
// pushes no segment.
template <class V, auto convert>
ValuePtr decodeNumber(Path& path, PyObject* object, PyTypeObject* valueClass, const char* segment) {
    // Optional, so that a null `segment` pushes nothing, yet declared at function level so that a
    // pushed segment is still on the path when `convert` throws.
    std::optional<P_KorvidPathSegment> pushed;
    if (segment != nullptr)
        pushed.emplace(path, segment);
    // Tried before the conversion, because a value object is not a Python int or float and the
    // converter would refuse it.
    if (auto held = P_KorvidHeldValue(object, valueClass))
        return held;
    return V::make(convert(path, object));
}

// The UTF-8 text of a str that a NUL-terminated reader takes: a text without
// a UTF-8 form is refused with an error of its own (the interpreter's is
// cleared), and a NUL inside is left for the parser to refuse.
std::string identifierText(PyObject* text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &size);
    if (data == nullptr) {
        PyErr_Clear();
        throw std::runtime_error("the text has no UTF-8 form");
    }
    // The explicit size keeps a NUL inside the text: "a\0b" stays three bytes instead of being cut
    // to "a", which a parser might accept. The copy also frees the result from the buffer that
    // belongs to the str.
    return std::string(data, static_cast<std::size_t>(size));
}

// Shared by the three identifier kinds: a value object is reused, a str is parsed, and other
// objects are refused with `expected` as the wanted type. The path is not handed to the parser, so
// what it throws leaves here without the position added.
template <class V, class Id>
ValuePtr decodeIdentifier(Path& path, PyObject* object, PyTypeObject* valueClass, const char* segment,
                          const char* expected) {
    P_KorvidPathSegment pushed(path, segment);
    if (auto held = P_KorvidHeldValue(object, valueClass))
        return held;
    if (!PyUnicode_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), expected);
    return V::make(Id::parse(identifierText(object)));
}

} // namespace KORVID_UNITY_ID
} // namespace

// Ignores the object, so whatever is passed for a void position is accepted, not just None.
ValuePtr P_KorvidDecoder::decodeVoid(Path&, PyObject*) { return Korvid::ValueVoid::make(); }

// Pushes no segment, so an error names the enclosing position. The ints 0 and 1 are refused,
// although True and False are accepted by the integer kinds.
ValuePtr P_KorvidDecoder::decodeBool(Path& path, PyObject* object) {
    if (auto held = P_KorvidHeldValue(object, P_KORVID_CLASS(ValueBool)))
        return held;
    if (!PyBool_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "bool");
    // The identity test is enough: bool cannot be subclassed and has just the two objects True and
    // False.
    return object == Py_True ? Korvid::ValueBool::True() : Korvid::ValueBool::False();
}

// The null segment leaves the path at the parent position; the other number kinds below add their
// own name.
ValuePtr P_KorvidDecoder::decodeUInt8(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueUInt8, asUInt8>(path, object, P_KORVID_CLASS(ValueUInt8), nullptr);
}
ValuePtr P_KorvidDecoder::decodeUInt16(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueUInt16, asUInt16>(path, object, P_KORVID_CLASS(ValueUInt16), "uint16");
}
ValuePtr P_KorvidDecoder::decodeUInt32(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueUInt32, asUInt32>(path, object, P_KORVID_CLASS(ValueUInt32), "uint32");
}
ValuePtr P_KorvidDecoder::decodeUInt64(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueUInt64, asUInt64>(path, object, P_KORVID_CLASS(ValueUInt64), "uint64");
}
ValuePtr P_KorvidDecoder::decodeInt8(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueInt8, asInt8>(path, object, P_KORVID_CLASS(ValueInt8), "int8");
}
ValuePtr P_KorvidDecoder::decodeInt16(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueInt16, asInt16>(path, object, P_KORVID_CLASS(ValueInt16), "int16");
}
ValuePtr P_KorvidDecoder::decodeInt32(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueInt32, asInt32>(path, object, P_KORVID_CLASS(ValueInt32), "int32");
}
ValuePtr P_KorvidDecoder::decodeInt64(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueInt64, asInt64>(path, object, P_KORVID_CLASS(ValueInt64), "int64");
}
ValuePtr P_KorvidDecoder::decodeFloat(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueFloat, asFloat>(path, object, P_KORVID_CLASS(ValueFloat), "float");
}
ValuePtr P_KorvidDecoder::decodeDouble(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeNumber<Korvid::ValueDouble, asDouble>(path, object, P_KORVID_CLASS(ValueDouble), "double");
}

ValuePtr P_KorvidDecoder::decodeBlobId(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeIdentifier<Korvid::ValueBlobId, Korvid::BlobId>(path, object, P_KORVID_CLASS(ValueBlobId),
                                                                 "blob_id", "str or blob_id");
}
ValuePtr P_KorvidDecoder::decodeCommitId(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeIdentifier<Korvid::ValueCommitId, Korvid::CommitId>(
        path, object, P_KORVID_CLASS(ValueCommitId), "commit_id", "str or commit_id");
}
ValuePtr P_KorvidDecoder::decodeUUId(Path& path, PyObject* object) {
    return KORVID_UNITY_ID::decodeIdentifier<Korvid::ValueUUId, Korvid::UUId>(path, object, P_KORVID_CLASS(ValueUUId), "uuid",
                                                             "str");
}

ValuePtr P_KorvidDecoder::decodeString(Path& path, PyObject* object) {
    P_KorvidPathSegment pushed(path, "string");
    if (auto held = P_KorvidHeldValue(object, P_KORVID_CLASS(ValueString)))
        return held;
    if (!PyUnicode_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "str");
    // A str without a UTF-8 form fails with the interpreter's own error.
    return Korvid::ValueString::make(P_KorvidUtf8(object));
}

// Three sources in order: a blob value is shared, an exact str is read as base64, and other
// objects must offer the buffer interface. A str subclass therefore falls under the buffer rule.
ValuePtr P_KorvidDecoder::decodeBlob(Path& path, PyObject* object) {
    P_KorvidPathSegment pushed(path, "blob");
    if (auto held = P_KorvidHeldValue(object, P_KORVID_CLASS(ValueBlob)))
        return held;
    if (Py_IS_TYPE(object, &PyUnicode_Type))
        return decodeBlobBase64(path, object);
    if (!PyObject_CheckBuffer(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "buffer|str(base64)");
    return decodeBlobBuffer(path, object);
}

// Uses the same text step as the identifiers, so a str without a UTF-8 form fails with that step's
// error, which carries no path.
ValuePtr P_KorvidDecoder::decodeBlobBase64(Path&, PyObject* text) {
    return Korvid::ValueBlob::make(Korvid::Base64::decode(KORVID_UNITY_ID::identifierText(text)));
}

// Copies the bytes out, so later changes to a bytearray do not reach the value. Called from
// `decodeBlob`, it pushes a second segment and its errors end in "blob.blob".
ValuePtr P_KorvidDecoder::decodeBlobBuffer(Path& path, PyObject* object) {
    P_KorvidPathSegment pushed(path, "blob");
    Py_buffer view;
    if (PyObject_GetBuffer(object, &view, PyBUF_ND) != 0)
        throw Errors::requireBuffer(path);
    // Releases the view on every way out, including a throw while the bytes are copied. It is set
    // up after the request has succeeded, as a failed one leaves nothing to release.
    struct Release {
        Py_buffer* view;
        ~Release() { PyBuffer_Release(view); }
    } release{&view};
    if (!PyBuffer_IsContiguous(&view, 'C'))
        throw Errors::requireBuffer(path);
    const auto* bytes = static_cast<const uint8_t*>(view.buf);
    // `len` counts bytes and not items, so an array of three 4-byte integers gives a blob of 12
    // bytes.
    return Korvid::ValueBlob::make(std::vector<uint8_t>(bytes, bytes + view.len));
}
