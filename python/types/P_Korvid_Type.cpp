// korvid.Type: the base of every type-kind class, its static utilities and
// the class constants of the parameterless kinds.

#include "P_KorvidTypeKind.h"

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Definitions.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_Hashing.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamReading.h"
#include "Korvid_StreamSizing.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeDecoder.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeKindForms.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeSizer.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_ValueBlob.h"

#include <algorithm>
#include <string>
#include <vector>


int P_Korvid_Type_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(Type)); }
// Objects of this class are a plain PyObject with no holder, as the size in the spec shows, so
// there is no C++ value to delete.
void P_Korvid_Type_Dealloc(PyObject* self) { P_KorvidDeallocBare(self); }

namespace {
namespace KORVID_UNITY_ID {

using P_Korvid::requireType;

// Gives decode and encode the same default, so that a blob encoded without a codec argument can be
// decoded without one. A left-out argument arrives as null and selects the binary codec's shared
// instance.
std::shared_ptr<Korvid::StreamCodecInstancing> codecOr(PyObject* given) {
    return given ? P_KorvidHolder<Korvid::StreamCodecInstancing>(given) : Korvid::StreamBinaryCodec::instance();
}

PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", "definitions", "stream_codec_instancing", nullptr};
    PyObject *blob = nullptr, *definitions = nullptr, *codec = nullptr;
    // The "$" makes the codec keyword-only, and the "|" makes it optional, leaving its pointer
    // null when absent. The parsed pointers are borrowed from the arguments, so none of them is
    // released here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!|$O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions,
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec))
        return nullptr;
    return P_KorvidCall([&] {
        // Value objects hold their value as a Value.
        const auto held = Korvid::ValueBlob::cast(P_KorvidHolder<Korvid::Value>(blob));
        // The blob is read through held, a local shared pointer that keeps the value alive until
        // decoding is done.
        return P_Korvid::wrapType(Korvid::TypeDecoder::decode(held->blob(), codecOr(codec),
                                                              P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

PyObject* encode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "stream_codec_instancing", nullptr};
    PyObject *object = nullptr, *codec = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$O!", P_KorvidKeywords(keywords), &object,
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec))
        return nullptr;
    // The parser accepts any object here, and requireType does the real check. Its null result is
    // passed straight back to Python, so it has to come with an exception set.
    auto type = requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapBlob(Korvid::TypeEncoder::encode(type, codecOr(codec))); });
}

PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_reading", "definitions", nullptr};
    PyObject *reading = nullptr, *definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamReading)), &reading,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    // Needs no codec, unlike decode: the caller supplies a stream that already has the typed read
    // interface. It is the caller's own stream, reached through its holder, not a copy.
    return P_KorvidCall([&] {
        return P_Korvid::wrapType(Korvid::TypeReader::read(P_KorvidHolder<Korvid::StreamReading>(reading),
                                                           P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

PyObject* write(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "stream_writing", nullptr};
    PyObject *object = nullptr, *writing = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO!", P_KorvidKeywords(keywords), &object,
                                     P_KorvidClass(P_KORVID_CLASS(StreamWriting)), &writing))
        return nullptr;
    auto type = requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        Korvid::TypeWriter::write(type, P_KorvidHolder<Korvid::StreamWriting>(writing));
        // Returns from the lambda, not directly from write: None becomes the result of
        // P_KorvidCall. It also gives the lambda its object pointer return type.
        Py_RETURN_NONE;
    });
}

// The three one-type predicates differ only in the runtime call.
template <bool (*predicate)(const std::shared_ptr<Korvid::Type>&)>
PyObject* typePredicate(PyObject*, PyObject* args, PyObject* kwargs) {
    // The predicate is a template argument because a method table entry has no room for extra
    // data. Each instantiation is thus a separate plain function that a row can point to.
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto type = requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidBool(predicate(type)); });
}

PyObject* sizeOf(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "stream_sizing", nullptr};
    PyObject *object = nullptr, *sizing = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO!", P_KorvidKeywords(keywords), &object,
                                     P_KorvidClass(P_KORVID_CLASS(StreamSizing)), &sizing))
        return nullptr;
    auto type = requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // The sizing object supplies the stream's side of the calculation, so a size is meaningful
        // only for streams that match it. The is_sized predicate tells beforehand whether a type
        // has a fixed size.
        return P_Korvid::sizeToPython(Korvid::TypeSizer::sizeOf(type, *P_KorvidHolder<Korvid::StreamSizing>(sizing)));
    });
}

// Hashes the bytes of the type's runtime id, not its encoded form, so the result does not depend
// on a stream codec.
PyObject* hexdigest(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "hashing", nullptr};
    PyObject *object = nullptr, *given = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$O!", P_KorvidKeywords(keywords), &object,
                                     P_KorvidClass(P_KORVID_CLASS(Hashing)), &given))
        return nullptr;
    auto type = requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // Without an argument a new SHA-1 object is made for this call, and its 20-byte digest
        // gives 40 hexadecimal characters. A given object is used directly, not copied, so the
        // call changes the caller's object.
        std::shared_ptr<Korvid::Hashing> hashing =
            given ? P_KorvidHolder<Korvid::Hashing>(given) : std::shared_ptr<Korvid::Hashing>(Korvid::HashSHA1::make());
        // Kept in a local variable so that the pointer from data() stays valid through the update.
        const auto bytes = type->runtimeId().bytes();
        // A given hashing object may already hold data. Without the reset the digest would depend
        // on that earlier input, and two calls for the same type could differ. The caller loses
        // whatever had been added before.
        hashing->reset();
        hashing->update(bytes.data(), bytes.size());
        return P_Korvid::stringToPython(hashing->hexDigest());
    });
}

// These rows are static methods: Python passes null as the first argument, which is why the
// handlers leave it unnamed. They are called on the class, as in Type.encode(t), and need no
// instance. The row of nulls marks the end of the table.
PyMethodDef methods[] = {
    P_KORVID_STATIC_METHOD("decode", decode,
                           "decode($module, blob, definitions, *, stream_codec_instancing=None)\n--\n\nReturn a type "
                           "by decoding the blob with a StreamBinaryCodec if not\nspecified."),
    P_KORVID_STATIC_METHOD("encode", encode,
                           "encode($module, type, *, stream_codec_instancing=None)\n--\n\nReturn a blob that encodes "
                           "the type with a StreamBinaryCodec if not\nspecified."),
    P_KORVID_STATIC_METHOD("read", read, "read($module, stream_reading, definitions)\n--\n\nRead and return a type."),
    P_KORVID_STATIC_METHOD("write", write, "write($module, type, stream_writing)\n--\n\nWrite a type."),
    P_KORVID_STATIC_METHOD("use_blob_id", typePredicate<Korvid::BlobId::isUsedBy>,
                           "use_blob_id($module, type)\n--\n\nReturn True if the type uses the type blob_id."),
    P_KORVID_STATIC_METHOD("use_commit_id", typePredicate<Korvid::CommitId::isUsedBy>,
                           "use_commit_id($module, type)\n--\n\nReturn True if the type uses the type commit_id."),
    P_KORVID_STATIC_METHOD("is_sized", typePredicate<Korvid::TypeSizer::isSized>,
                           "is_sized($module, type)\n--\n\nReturn True if the type has a fixed size."),
    P_KORVID_STATIC_METHOD("size_of", sizeOf,
                           "size_of($module, type, stream_sizing)\n--\n\nReturn the fixed size of the type or raise."),
    P_KORVID_STATIC_METHOD("hexdigest", hexdigest,
                           "hexdigest($module, type, *, hashing=None)\n--\n\nReturn the hexa digest of the type "
                           "computed with the hashing interface if\nspecified else use SHA1."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>(
                    "The primitive types, and the utilities that act on any type.\n\nType.INT64, Type.STRING and the "
                    "other scalars are read from here; the\nparameterized types are their own classes. Also "
                    "encodes, decodes and\nsizes a type, and hashes it.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Type_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_BASETYPE is needed for the type-kind classes to derive from this one. The size is the
// bare minimum, so a derived class can add a holder or add nothing. The ban on instantiation is
// not inherited, so derived classes with their own Py_tp_new can still be constructed.
PyType_Spec spec = {"korvid.Type", sizeof(PyObject), 0, Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Type, KORVID_UNITY_ID::spec, nullptr)

void P_Korvid_Type_AddConstants() {
    // The keyword kinds, named by their keyword in capitals, in code order
    // but for COMMIT_ID, which comes before BLOB_ID.
    std::vector<std::pair<std::string, std::shared_ptr<Korvid::Type>>> constants;
// Expands to a statement that uses the local vector by name, so constants must be declared before
// the include below. The name is the keyword in capitals, as with INT64, and the instance is
// stored as a pointer to the base type.
#define P_KORVID_TYPE_CONSTANT(Name, Keyword) \
    constants.emplace_back(Korvid::StringHelper::toUpper(Korvid::KTLKeywords::Keyword), Korvid::Type##Name::instance());
// The included table expands this macro for its rows. The Ktl column is pasted into a selector's
// name, which picks the constant macro for keyword kinds and the skipping one for the others.
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(P_KORVID_TYPE_CONSTANT, KORVID_KIND_SKIP, Name, Keyword)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_TYPE_CONSTANT
    // Finds an entry by type code and returns end() when there is none. Swapping through end() is
    // undefined, so BlobId and CommitId must both stay keyword kinds in the table.
    const auto at = [&](Korvid::TypeCode code) {
        return std::find_if(constants.begin(), constants.end(),
                            [&](const auto& constant) { return constant.second->typeCode() == code; });
    };
    // Exchanges whole pairs, so each name stays with its type and only the order of the two
    // entries changes. It relies on the table listing BlobId before CommitId; with the opposite
    // order the swap would put BLOB_ID first.
    std::iter_swap(at(Korvid::TypeCode::BlobId), at(Korvid::TypeCode::CommitId));
    // Wrapping a type creates an object of its own Python class, so the classes of these kinds
    // must be registered by now. Since they derive from Type, this cannot be part of registering
    // Type itself.
    for (const auto& [name, type] : constants)
        P_KorvidSetConstant(P_KORVID_CLASS(Type), name.c_str(), P_Korvid::wrapType(type));
}

// Belongs after P_Korvid_Type_AddConstants, which still has attributes to set on the class.
void P_Korvid_Type_Seal() { P_KorvidSeal(P_KORVID_CLASS(Type)); }
