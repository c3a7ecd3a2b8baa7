// korvid.Value: the abstract base of the value classes and its static
// operations on any value: creation, deduction, copy, successor, the
// conversions to and from plain Python data, the codecs, the digest and the
// collection of the ids a value refers to.

#include "P_KorvidValueKind.h"
#include "P_KorvidCommits.h"

#include "P_KorvidDeepDecoder.h"
#include "P_KorvidEncoderDeep.h"
#include "P_KorvidWaitCheck.h"

#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitId.h"
#include "Korvid_Definitions.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_Hashing.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_Nexter.h"
#include "Korvid_Path.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamReading.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueHasher.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueWriter.h"
#include "Korvid_XmlValueDecoder.h"
#include "Korvid_XmlValueEncoder.h"

#include <algorithm>
#include <cstring>


// Entry points here parse their arguments, turn the type or value object into a runtime pointer,
// and run the runtime operation inside P_KorvidCall, which hands back the wrapped result. A failed
// parse or a null pointer from requireType or requireValue returns nullptr before that operation
// starts. Function templates hold the shapes that several methods share, with the runtime function
// or the id class as the template argument. The method table near the end ties each function or
// instance to its Python name, and the type spec carries that table into the registration. No
// state is kept from one call to the next.
int P_Korvid_Value_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(Value)); }

void P_Korvid_Value_Seal() { P_KorvidSeal(P_KORVID_CLASS(Value)); }

namespace {
namespace KORVID_UNITY_ID {

using P_Korvid::requireType;
using P_Korvid::requireValue;
using P_Korvid::wrapValue;

// Handles the key types for create, from inside its P_KorvidCall. A key needs an element type that
// is a concept, and this is tested before the initial value is looked at, so a wrong key type
// fails even when no value is given.
PyObject* createKey(const std::shared_ptr<Korvid::TypeKey>& keyType, PyObject* initial) {
    if (!keyType->isConcept()) {
        PyErr_Format(PyExc_TypeError, "%s is not a concept in %s", keyType->elementType()->representation().c_str(),
                     keyType->representation().c_str());
        return nullptr;
    }
    // An omitted argument arrives as a null pointer and an explicit None as Py_None; both give the
    // default key.
    if (initial == nullptr || initial == Py_None)
        return wrapValue(Korvid::ValueKey::makeDefault(keyType));
    const auto id = P_Korvid::checkUUId(initial);
    // The downcast to TypeConcept is unchecked and rests on the isConcept test above. Without that
    // test, another element type would be used as a TypeConcept, which is undefined behaviour.
    return wrapValue(Korvid::ValueKey::make(
        keyType, std::static_pointer_cast<Korvid::TypeConcept>(keyType->elementType()), id));
}

PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    // The parser needs the closing nullptr, and one name for each unit of the format string, in
    // the same order.
    static const char* keywords[] = {"type", "initial_value", nullptr};
    PyObject *typeObject = nullptr, *initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O", P_KorvidKeywords(keywords), &typeObject, &initial))
        return nullptr;
    // Resolved before P_KorvidCall. Returning nullptr to Python is correct only with an exception
    // set, so this line counts on requireType to set one when it gives null.
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // Keys leave here, before the general default and decode steps, so the concept rule in
        // createKey covers them with and without an initial value.
        if (type->typeCode() == Korvid::TypeCode::Key)
            return createKey(std::static_pointer_cast<Korvid::TypeKey>(type), initial);
        // None counts as no initial value: create(t, None) gives the same as create(t), and the
        // decoder below is not asked to read None.
        if (initial == nullptr || initial == Py_None)
            return wrapValue(Korvid::Value::create(type));
        // The path starts with one element, "create", where deduce and loads start with an empty
        // one.
        P_KorvidDecoder::Path path{"create"};
        return wrapValue(P_KorvidDecoder::decode(path, initial, type));
    });
}

PyObject* deduce(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        // No type is passed in: the decoder works out the type from the Python object alone.
        P_KorvidDecoder::Path path;
        return wrapValue(P_KorvidDecoder::deduceValue(path, object));
    });
}

// copy and succ: one runtime operation on a value.
template <P_KorvidValuePtr (*operation)(const P_KorvidValuePtr&)>
PyObject* derive(PyObject*, PyObject* args, PyObject* kwargs) {
    // The operation is a template argument, so the table gets a separate plain function for each
    // of copy and succ, both with the signature Python calls. An operation added this way must
    // take and return a value pointer.
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return wrapValue(operation(value)); });
}

PyObject* loads(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", "type", "definitions", nullptr};
    PyObject *object = nullptr, *typeObject = nullptr, *definitions = nullptr;
    // O! consumes two arguments, the required class and then the address to fill. It rejects an
    // object that is not an instance of that class or a subclass, which is what lets the holder of
    // definitions be read below without another check. The type is a plain O, as requireType
    // examines it.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOO!", P_KorvidKeywords(keywords), &object, &typeObject,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidDecoder::Path path;
        return wrapValue(P_KorvidDeepDecoder::decodeValue(path, object, type,
                                                          P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

PyObject* dumps(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "json", nullptr};
    PyObject* object = nullptr;
    int json = 0;
    // After the $ an argument can be passed by keyword only, so json=True is accepted and a second
    // positional argument is a TypeError. The p unit takes any object and stores its truth as an
    // int, which is why json is not a bool.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$p", P_KorvidKeywords(keywords), &object, &json))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidEncoderDeep::encodeValue(value, json != 0); });
}

// The codecs.

std::shared_ptr<Korvid::StreamCodecInstancing> codecOr(PyObject* given) {
    // Null stands for an argument that was left out, so encode and decode fall back to the same
    // binary codec, and a blob made with the default reads back with the default.
    return given ? P_KorvidHolder<Korvid::StreamCodecInstancing>(given) : Korvid::StreamBinaryCodec::instance();
}

const Korvid::Blob& blobOf(PyObject* blob) {
    // The cast to ValueBlob is unchecked: callers must have parsed the object with O! and the
    // ValueBlob class, as decode and bsonDecode do. The result is a reference, not a copy, so the
    // Python object has to outlive its use; the arguments of the running call see to that.
    return static_cast<const Korvid::ValueBlob&>(*P_KorvidHolder<Korvid::Value>(blob)).blob();
}

const std::shared_ptr<Korvid::Definitions>& definitionsOf(PyObject* definitions) {
    // Returns a reference to the pointer held in the Python object, under the same two conditions
    // as blobOf: a class already checked by the parser, and an object that stays alive.
    return P_KorvidHolder<Korvid::Definitions>(definitions);
}

// A value, then one object of the class given (optional when `format`
// says so, and null then).
template <class Body>
PyObject* valueAnd(PyObject* args, PyObject* kwargs, const char* const* keywords, const char* format,
                   PyTypeObject* cls, Body&& body) {
    // The format must hold one O and then one O!, since exactly three addresses follow it: the
    // value, the class and the second object. If the format makes the second optional, other keeps
    // its initial null and the body must deal with that, as encode and hexdigest do; write
    // requires it and dereferences it directly.
    PyObject *object = nullptr, *other = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), &object, P_KorvidClass(cls),
                                     &other))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return body(value, other); });
}

PyObject* encode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "stream_codec_instancing", nullptr};
    // The codec is keyword-only and optional, so the lambda may receive null, which codecOr
    // replaces.
    return valueAnd(args, kwargs, keywords, "O|$O!", P_KORVID_CLASS(StreamCodecInstancing),
                    [](const P_KorvidValuePtr& value, PyObject* codec) {
                        return P_Korvid::wrapBlob(Korvid::ValueEncoder::encode(value, codecOr(codec)));
                    });
}

PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", "type", "definitions", "stream_codec_instancing", "pack_sized",
                                     "encoded", nullptr};
    PyObject *blob = nullptr, *typeObject = nullptr, *definitions = nullptr, *codec = nullptr;
    // These defaults stand when the keywords are absent: elements are not kept packed, and the
    // result is a native object. They are ints because p writes an int; a bool here would be
    // overrun.
    int packSized = 0, encoded = 1;
    // Read from the left: a blob with its class, any object as the type, definitions with their
    // class, then keyword-only a codec with its class and two truth values. The addresses below
    // must keep this order, as the compiler does not check them against the format.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!OO!|$O!pp", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob, &typeObject,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions,
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec, &packSized,
                                     &encoded))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // decode yields a runtime value in either case; the last argument selects only the form in
        // which it is handed to Python.
        return P_Korvid::valueToPython(Korvid::ValueDecoder::decode(blobOf(blob), codecOr(codec), type,
                                                                    definitionsOf(definitions), packSized != 0),
                                       encoded != 0);
    });
}

// A value with members is encoded whole in the stream's own codec, then
// appended in one write: a conversion that Ctrl-C stops leaves the stream as
// it was. One without (a scalar, a vec or a mat) is written in one step.
PyObject* write(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "stream_writing", nullptr};
    return valueAnd(args, kwargs, keywords, "OO!", P_KORVID_CLASS(StreamWriting),
                    [](const P_KorvidValuePtr& value, PyObject* writing) {
                        Korvid::StreamWriting& stream = *P_KorvidHolder<Korvid::StreamWriting>(writing);
                        // The codec is looked up by the stream's own name for it, so that bytes
                        // encoded apart have the same format as the rest of the stream. A value
                        // without members skips the lookup and leaves codec null.
                        const auto codec = Korvid::Value::holdsValues(value->typeCode())
                                               ? Korvid::Codec::query(stream.codecName())
                                               : nullptr;
                        // A null codec means either a value without members or a codec name that
                        // the query did not find. Both go straight to the stream through
                        // ValueWriter.
                        if (codec != nullptr) {
                            const Korvid::Blob bytes = Korvid::ValueEncoder::encode(value, codec);
                            // Reached only once the whole value is encoded: an exception from the
                            // encoding leaves before a byte is appended.
                            stream.write(bytes.data(), bytes.size());
                        } else {
                            Korvid::ValueWriter::write(value, stream);
                        }
                        Py_RETURN_NONE;
                    });
}

PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "stream_reading", "definitions", "pack_sized", nullptr};
    PyObject *typeObject = nullptr, *reading = nullptr, *definitions = nullptr;
    int packSized = 0;
    // The type comes first here, whereas decode takes its blob first. The two O! units check the
    // stream and the definitions, so their holders are read directly below.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO!O!|$p", P_KorvidKeywords(keywords), &typeObject,
                                     P_KorvidClass(P_KORVID_CLASS(StreamReading)), &reading,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions, &packSized))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // The result is wrapped as a Value in every case; there is no encoded switch as in decode.
        return wrapValue(Korvid::ValueReader::read(type, P_KorvidHolder<Korvid::StreamReading>(reading),
                                                   definitionsOf(definitions), packSized != 0));
    });
}

// Large texts pass between Python and the runtime in slices of this many
// bytes, with a look at signals between two: a first copy into fresh memory
// of a text of hundreds of MB takes long enough for Ctrl-C to be felt.
constexpr size_t kTextSlice = size_t{1} << 18;

// The bytes of a text argument.
std::string textOf(const char* text) {
    // The text comes from the s unit in fromText, which refuses a str with an embedded null
    // character, so strlen finds the full length.
    const size_t size = std::strlen(text);
    std::string copy;
    // Reserving the full size first keeps the appends from reallocating, which would copy all the
    // earlier slices again in one stretch without a look at signals.
    copy.reserve(size);
    // A slice is 262144 bytes. A text of 600000 bytes takes three passes, of 262144, 262144 and
    // 75712 bytes, the last cut short by std::min. An empty text takes none and gives an empty
    // string.
    for (size_t at = 0; at < size; at += kTextSlice) {
        P_KorvidCheckSignals();
        copy.append(text + at, std::min(kTextSlice, size - at));
    }
    return copy;
}

// The str of a text result: a long one that is ASCII, as JSON and XML texts
// mostly are, is checked and copied in slices; any other is decoded at once.
PyObject* textToPython(const std::string& text) {
    const size_t size = text.size();
    // A text of up to one slice, 262144 bytes included, is converted in one step, as there would
    // be no second slice to check signals before.
    if (size <= kTextSlice)
        return P_Korvid::stringToPython(text);
    // This pass only looks, and it covers the whole text before anything is allocated. A single
    // byte outside ASCII, even in the last slice, sends the entire text to stringToPython.
    for (size_t at = 0; at < size; at += kTextSlice) {
        P_KorvidCheckSignals();
        const auto* first = reinterpret_cast<const unsigned char*>(text.data() + at);
        // Bytes are compared as unsigned: the UTF-8 form of é begins with 0xC3, which is 195 and
        // fails the test. As a signed char it would be -61 and pass.
        if (!std::all_of(first, first + std::min(kTextSlice, size - at), [](unsigned char c) { return c < 0x80; }))
            return P_Korvid::stringToPython(text);
    }
    // A maximum character of 127 makes a compact ASCII str with one byte per character. Only then
    // does the byte count equal the length, and only then can the bytes be copied in raw, so this
    // line depends on the pass above.
    P_KorvidRef result(PyUnicode_New(static_cast<Py_ssize_t>(size), 127));
    if (!result)
        return nullptr;
    auto* data = static_cast<char*>(PyUnicode_DATA(result.get()));
    // The new str starts with undefined contents, and these slices together fill all of its size
    // bytes. It is not handed out until the loop ends, so a copy that is cut short exposes no
    // half-filled str.
    for (size_t at = 0; at < size; at += kTextSlice) {
        P_KorvidCheckSignals();
        std::memcpy(data + at, text.data() + at, std::min(kTextSlice, size - at));
    }
    // Gives up ownership, so that the caller receives the one reference and the guard does not
    // drop it.
    return result.release();
}

// json_encode and to_xml_string: a value and an indent.
template <std::string (*text)(const P_KorvidValuePtr&, int)>
PyObject* toText(PyObject*, PyObject* args, PyObject* kwargs) {
    // The runtime function is the template argument, so JSON and XML share the parsing and the
    // default indent of -1. It must take a value and an int and return a std::string.
    static const char* keywords[] = {"value", "indent", nullptr};
    PyObject* object = nullptr;
    int indent = -1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|i", P_KorvidKeywords(keywords), &object, &indent))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    // The encoder finishes its whole text first; the signal checks in textToPython cover only the
    // conversion to a str.
    return P_KorvidCall([&] { return textToPython(text(value, indent)); });
}

// json_decode and from_xml_string: a text read as a type.
template <P_KorvidValuePtr (*parse)(const std::string&, const std::shared_ptr<Korvid::Type>&,
                                    const std::shared_ptr<Korvid::Definitions>&)>
PyObject* fromText(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"string", "type", "definitions", "encoded", nullptr};
    const char* text = nullptr;
    PyObject *typeObject = nullptr, *definitions = nullptr;
    int encoded = 1;
    // The s unit gives a pointer to UTF-8 bytes owned by the str argument, valid while that object
    // lives. Other objects, bytes included, are a TypeError.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sOO!|$p", P_KorvidKeywords(keywords), &text,
                                     &typeObject, P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions,
                                     &encoded))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // textOf builds its own std::string, so the parser works on a copy and not on the buffer
        // of the Python str. The text is therefore held twice while it is parsed.
        return P_Korvid::valueToPython(parse(textOf(text), type, definitionsOf(definitions)), encoded != 0);
    });
}

PyObject* bsonEncode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    // Only a ValueStructure gets through, so requireValue is not needed and a plain dict is a
    // TypeError here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueStructure)), &object))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapBlob(Korvid::JsonValueEncoder::bson_encode(P_KorvidHolder<Korvid::Value>(object)));
    });
}

PyObject* bsonDecode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", "type_structure", "definitions", nullptr};
    PyObject *blob = nullptr, *structure = nullptr, *definitions = nullptr;
    // All three arguments are required and checked by class. The type must already be a
    // TypeStructure object, which is why requireType is not called and its holder can be read as
    // that class.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob,
                                     P_KorvidClass(P_KORVID_CLASS(TypeStructure)), &structure,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return wrapValue(Korvid::JsonValueDecoder::bson_decode(
            blobOf(blob), P_KorvidHolder<Korvid::TypeStructure>(structure), definitionsOf(definitions)));
    });
}

PyObject* hexdigest(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "hashing", nullptr};
    return valueAnd(args, kwargs, keywords, "O|$O!", P_KORVID_CLASS(Hashing),
                    [](const P_KorvidValuePtr& value, PyObject* given) {
                        // Without an argument, a new SHA1 object is made for this call. One passed
                        // in is the caller's own object and is fed as it stands: nothing here
                        // resets it beforehand or afterwards. The explicit conversion gives both
                        // arms of the conditional the same type.
                        std::shared_ptr<Korvid::Hashing> hashing =
                            given ? P_KorvidHolder<Korvid::Hashing>(given)
                                  : std::shared_ptr<Korvid::Hashing>(Korvid::HashSHA1::make());
                        // Must precede hexDigest, which reads the digest out of the same object.
                        Korvid::ValueHasher::hash(value, hashing);
                        return P_Korvid::stringToPython(hashing->hexDigest());
                    });
}

// The ids a path, a program, a state, a mutable state or a value refers to,
// as a set of new wrappers.
template <class Id>
PyObject* collect(PyObject* object) {
    // A set, so an id that is referred to several times appears once in the result.
    std::set<Id> ids;
    // Comparing with 1 means that any other result moves on to the next test, one that reports an
    // error included. The four specific classes are tried first, and requireValue takes whatever
    // remains.
    if (P_KorvidCheck(object, P_KORVID_CLASS(Path)) == 1) {
        ids = Id::collectFromPath(P_KorvidHolder<Korvid::Path>(object));
    } else if (P_KorvidCheck(object, P_KORVID_CLASS(ValueProgram)) == 1) {
        ids = Id::collectFromValueProgram(P_KorvidHolder<Korvid::ValueProgram>(object));
    } else if (P_KorvidCheck(object, P_KORVID_CLASS(CommitState)) == 1) {
        ids = Id::collectFromCommitState(P_KorvidHolder<Korvid::CommitState>(object));
    } else if (P_KorvidCheck(object, P_KORVID_CLASS(CommitMutableState)) == 1) {
        ids = Id::collectFromCommitMutableState(P_KorvidHolder<Korvid::CommitMutableState>(object));
    } else {
        auto value = requireValue(object);
        if (value == nullptr)
            return nullptr;
        ids = Id::collectFromValue(value);
    }
    // Catches a Python error left pending by the class checks or the collection. Returning a set
    // while an exception is set would make the interpreter raise a SystemError.
    if (PyErr_Occurred() != nullptr)
        return nullptr;
    return P_Korvid::setToPython(ids, [](const Id& id) {
        // The branch is chosen at compile time for each id class. Every class other than BlobId
        // takes the commit branch, so a third id class needs a case of its own here.
        if constexpr (std::is_same_v<Id, Korvid::BlobId>)
            return P_Korvid_ValueBlobId_New(Korvid::ValueBlobId::make(id));
        else
            return P_Korvid_ValueCommitId_New(Korvid::ValueCommitId::make(id));
    });
}

template <class Id>
PyObject* collectIds(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // The whole of collect runs inside P_KorvidCall, its requireValue included; the kind of object
    // has to be settled first, and that is part of collect.
    return P_KorvidCall([&] { return collect<Id>(object); });
}

// The part of each text up to the "--" line is what Python shows as the signature; the rest is the
// docstring. The row of nulls ends the table, and new rows go before it. The type keeps pointers
// into this array, so it must have static lifetime.
PyMethodDef methods[] = {
    P_KORVID_STATIC_METHOD("create", create,
                           "create($module, type, initial_value=None)\n--\n\nReturn a new value of type, holding "
                           "initial_value when one is given."),
    P_KORVID_STATIC_METHOD("deduce", deduce,
                           "deduce($module, value)\n--\n\nReturn a strong typed conversion of a Python object."),
    P_KORVID_STATIC_METHOD("copy", derive<Korvid::Value::copy>,
                           "copy($module, value)\n--\n\nReturn a copy of a value (deepcopy)."),
    P_KORVID_STATIC_METHOD("succ", derive<Korvid::Nexter::next>,
                           "succ($module, value)\n--\n\nReturn the successor of a value."),
    P_KORVID_STATIC_METHOD("loads", loads,
                           "loads($module, object, type, definitions)\n--\n\nReturn a value by decoding the Python "
                           "object."),
    P_KORVID_STATIC_METHOD("dumps", dumps,
                           "dumps($module, value, json=False)\n--\n\nReturn a projection to Python objects of the "
                           "strong typed value.\nIf json is True then:\n- a set is converted to a list.\n- a map is "
                           "converted to a list of (key, value)."),
    P_KORVID_STATIC_METHOD("encode", encode,
                           "encode($module, value, *, stream_codec_instancing=None)\n--\n\nReturn a blob encoding "
                           "value.\n\nstream_codec_instancing chooses the codec; a StreamBinaryCodec is used\nwhen it "
                           "is None."),
    P_KORVID_STATIC_METHOD("decode", decode,
                           "decode($module, blob, type, definitions, *, stream_codec_instancing=None, "
                           "pack_sized=False, encoded=True)\n--\n\nReturn the value blob holds, read as type against "
                           "definitions.\n\nstream_codec_instancing chooses the codec; a StreamBinaryCodec is "
                           "used\nwhen it is None.\n\nIf pack_sized is True, then the vector<T> where T is a Sized "
                           "type keeps\nan element in the binary encoded representation. This feature is only\nused "
                           "for decoding huge immutable resource by deferred the decoding cost\nto the method "
                           "ValueVector.at(index).\n\nencoded=False returns a Value rather than a native object."),
    P_KORVID_STATIC_METHOD("write", write,
                           "write($module, value, stream_writing)\n--\n\nWrite value into stream_writing."),
    P_KORVID_STATIC_METHOD("read", read,
                           "read($module, type, stream_reading, definitions, *, pack_sized=False)\n--\n\nRead a value "
                           "of type from stream_reading, typed against definitions.\n\npack_sized keeps sized "
                           "elements packed, decoding them only on access."),
    P_KORVID_STATIC_METHOD("json_encode", toText<Korvid::JsonValueEncoder::json_encode>,
                           "json_encode($module, value, indent=-1)\n--\n\nReturn value encoded as JSON.\n\nindent "
                           "gives the number of spaces per level; -1 keeps it on one line."),
    P_KORVID_STATIC_METHOD("json_decode", fromText<Korvid::JsonValueDecoder::json_decode>,
                           "json_decode($module, string, type, definitions, *, encoded=True)\n--\n\nReturn the value "
                           "the JSON in string holds, read as type against definitions.\n\nencoded=False returns a "
                           "Value rather than a native object."),
    P_KORVID_STATIC_METHOD("bson_encode", bsonEncode,
                           "bson_encode($module, value)\n--\n\nReturn the bson encoded blob of the value."),
    P_KORVID_STATIC_METHOD("bson_decode", bsonDecode,
                           "bson_decode($module, blob, type_structure, definitions)\n--\n\nReturn the struct the BSON "
                           "in blob holds, read as type_structure against\ndefinitions."),
    P_KORVID_STATIC_METHOD("to_xml_string", toText<Korvid::XmlValueEncoder::to_string>,
                           "to_xml_string($module, value, indent=-1)\n--\n\nReturn value encoded as XML.\n\nindent "
                           "gives the number of spaces per level; -1 keeps it on one line."),
    P_KORVID_STATIC_METHOD("from_xml_string", fromText<Korvid::XmlValueDecoder::from_string>,
                           "from_xml_string($module, string, type, definitions, *, encoded=True)\n--\n\nReturn the "
                           "value the XML in string holds, read as type against definitions.\n\nencoded=False returns "
                           "a Value rather than a native object."),
    P_KORVID_STATIC_METHOD("hexdigest", hexdigest,
                           "hexdigest($module, value, *, hashing=None)\n--\n\nHash the value with the hashing "
                           "interface if specified else use SHA1."),
    P_KORVID_STATIC_METHOD("collect_blob_ids", collectIds<Korvid::BlobId>,
                           "collect_blob_ids($module, object)\n--\n\nReturn the set of blob_id of all referenced "
                           "blob_id by the object, where\nobject must be a Value, a Path, a CommitState, a "
                           "CommitMutableState or a\nValueProgram."),
    P_KORVID_STATIC_METHOD("collect_commit_ids", collectIds<Korvid::CommitId>,
                           "collect_commit_ids($module, object)\n--\n\nReturn the set of commit_id of all referenced "
                           "commit_id by the object,\nwhere object must be a Value, a Path, a CommitState, a "
                           "CommitMutableState\nor a ValueProgram."),
    {nullptr, nullptr, 0, nullptr},
};

// The zero slot ends the list. There is no Py_tp_new, as this class is only a base.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>(
                    "Creates values, and converts between them and Python objects.\n\nValue.create(type [, "
                    "initial_value]) builds one of any type; the concrete\nclasses \u2014 ValueInt64, ValueString "
                    "and the rest \u2014 construct directly. Also\nencodes, decodes and compares.\n\nNote: Not "
                    "directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size is that of a bare PyObject: the base adds no field of its own. One flag allows
// subclasses, the other makes calling Value() itself a TypeError. Concrete classes bring their own
// tp_new, as the numeric ones do with P_KorvidNewScalar.
PyType_Spec spec = {"korvid.Value", sizeof(PyObject), 0, Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Stands outside the namespaces above, so the spec is named through KORVID_UNITY_ID.
P_KORVID_REGISTER(Value, KORVID_UNITY_ID::spec, nullptr)
