// korvid.KTLDefinitions: a whole KTL model, its declarations as views, its
// conversions to and from a registry, its encodings and its renderings.

#include "P_KorvidKTL.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"

#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsReader.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRenderer.h"
#include "Korvid_KTLDefinitionsRendererHtml.h"
#include "Korvid_KTLDefinitionsRendererText.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_KTLDefinitionsWriter.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_XmlKTLDefinitionsDecoder.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"

// Makes a whole KTL model available to Python and moves it between forms. Static methods create a
// model from a registry, a function pool, a blob, a stream, JSON, XML or BSON, and the instance
// methods go the other way or list the declarations. The methods share one pattern: parse and
// type-check the arguments, then do the runtime work inside P_KorvidCall and wrap the result.
// Small templates carry the code that several of them have in common, with the runtime function or
// member as a template argument. The model itself lives in a shared pointer inside the Python
// object.
P_KORVID_SHARED_FAMILY(KTLDefinitions, Korvid::KTLDefinitions)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLDefinitions;
using P_KorvidKTL::sharedList;

// The reference points into the Python object, so it is valid only as long as self is; the methods
// here use it within a single call.
const std::shared_ptr<KTLDefinitions>& model(PyObject* self) { return P_KorvidHolder<KTLDefinitions>(self); }

// The list member and the function that makes a view are template arguments, not parameters, so
// each instantiation has the exact signature CPython expects and can stand in the method table
// directly.
template <class R, std::vector<std::shared_ptr<R>> KTLDefinitions::*list, PyObject* (*make)(std::shared_ptr<R>&&)>
PyObject* declarations(PyObject* self, PyObject*) {
    // The shared pointer is dereferenced first because std::shared_ptr has no ->* operator for
    // applying a pointer to member.
    return P_KorvidCall([self] { return sharedList<R, make>((*model(self)).*list); });
}

PyObject* fromDefinitions(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", nullptr};
    PyObject* definitions = nullptr;
    // The O! format checks the class before anything is read from the object and raises TypeError
    // on a mismatch. The reference it stores is borrowed, so it is not released here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_KTLDefinitions_New(
            Korvid::DefinitionsToKTLDefinitionsConverter::convert(P_KorvidRegistryOf(definitions)));
    });
}

// A pool of class `stored` and the registry its prototypes resolve against.
template <class Pool,
          std::shared_ptr<KTLDefinitions> (*convert)(const std::shared_ptr<Pool>&,
                                                     const std::shared_ptr<Korvid::Definitions>&)>
PyObject* fromPool(PyObject* args, PyObject* kwargs, const char* keyword, PyTypeObject* stored) {
    // The table is an ordinary local because its first name comes from the caller. With keyword
    // "function_pool" it reads function_pool, definitions, and the null that ends it.
    const char* keywords[] = {keyword, "definitions", nullptr};
    PyObject *pool = nullptr, *definitions = nullptr;
    // The check against stored is what justifies reading the object as a holder of Pool further
    // down. The compiler cannot tie the two together, so each caller must pass the class object
    // that belongs to its Pool argument.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), P_KorvidClass(stored), &pool,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_KTLDefinitions_New(convert(P_KorvidHolder<Pool>(pool), P_KorvidRegistryOf(definitions)));
    });
}

// Binds the three things that must agree: the runtime pool type, its conversion and the Python
// class. The keyword given here is the argument name Python callers see, so changing it breaks
// calls that pass it by name.
PyObject* fromFunctionPool(PyObject*, PyObject* args, PyObject* kwargs) {
    return fromPool<Korvid::FunctionPool, Korvid::DefinitionsToKTLDefinitionsConverter::convertFunctionPool>(
        args, kwargs, "function_pool", P_KORVID_CLASS(FunctionPool));
}

// The counterpart for attachment function pools; it differs from fromFunctionPool only in what it
// binds, and both share the parsing in fromPool.
PyObject* fromAttachmentFunctionPool(PyObject*, PyObject* args, PyObject* kwargs) {
    return fromPool<Korvid::AttachmentFunctionPool,
                    Korvid::DefinitionsToKTLDefinitionsConverter::convertAttachmentFunctionPool>(
        args, kwargs, "attachment_function_pool", P_KORVID_CLASS(AttachmentFunctionPool));
}

// The conversion yields a separate registry object wrapped as Definitions, while the model stays
// in its own Python object.
PyObject* toDefinitions(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid_Definitions_New(Korvid::KTLDefinitionsToDefinitions::convert(model(self))); });
}

// The attachments that restrict the rendering, in order, duplicates kept.
std::vector<std::shared_ptr<Korvid::KTLAttachment>> attachmentFilter(PyObject* sequence) {
    // Lists and tuples pass this test, while sets, dicts and generators are refused. A str passes
    // as well, but "ab" then fails in the loop because the item at index 0 is a str and not a
    // KTLAttachment.
    if (!PySequence_Check(sequence)) {
        PyErr_Format(PyExc_TypeError, "attachments must be a sequence, not %s", Py_TYPE(sequence)->tp_name);
        // This function returns a vector and cannot signal failure with null, so it sets the
        // Python error first and then leaves by a C++ exception. It must therefore be called
        // inside P_KorvidCall, as toKTL does.
        P_KorvidThrowPythonError();
    }
    // A length the object cannot give comes back as its own error.
    const Py_ssize_t count = PySequence_Size(sequence);
    if (count < 0)
        P_KorvidThrowPythonError();
    std::vector<std::shared_ptr<Korvid::KTLAttachment>> filter;
    filter.reserve(static_cast<std::size_t>(count));
    // The length is taken once, before the loop. If the sequence shrinks meanwhile,
    // PySequence_GetItem fails and its error is passed on.
    for (Py_ssize_t index = 0; index < count; ++index) {
        // PySequence_GetItem returns a new reference, so every path out of this iteration has to
        // drop it: the refusal below and the normal end both do.
        PyObject* item = PySequence_GetItem(sequence, index);
        if (item == nullptr)
            P_KorvidThrowPythonError();
        const int isAttachment = P_Korvid_KTLAttachment_Check(item);
        // A result of 0 means a wrong type and gets the message with the index; for [attachment,
        // 5] it names index 1 and int. A negative result already has its own Python error, which
        // is left as it is.
        if (isAttachment != 1) {
            if (isAttachment == 0)
                PyErr_Format(PyExc_TypeError, "element at index %ld must be a KTLAttachment, not %s",
                             static_cast<long>(index), Py_TYPE(item)->tp_name);
            // The reference is dropped only after the message has been formatted, because the
            // message reads the type name from the item.
            Py_DECREF(item);
            P_KorvidThrowPythonError();
        }
        // The vector keeps its own share of the attachment, so it stays alive after the item
        // reference is dropped, even if the sequence made the item on the fly.
        filter.push_back(P_KorvidHolder<Korvid::KTLAttachment>(item));
        Py_DECREF(item);
    }
    return filter;
}

PyObject* toKTL(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"show_documentation", "show_runtime_id", "html", "attachments", nullptr};
    // The p format stores a truth value through a pointer to int, so these are ints and not bools.
    // The initial values are the defaults, since the parser leaves an omitted argument untouched.
    int showDocumentation = 1, showRuntimeId = 0, html = 0;
    PyObject* attachments = nullptr;
    // The $ after | makes all four arguments keyword-only, so to_ktl(False) raises TypeError and
    // to_ktl(html=True) works.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$pppO", P_KorvidKeywords(keywords), &showDocumentation,
                                     &showRuntimeId, &html, &attachments))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::shared_ptr<Korvid::KTLAttachment>> filter;
        // Leaving attachments out and passing an empty sequence both give an empty filter, which
        // renders every declaration.
        if (attachments != nullptr)
            filter = attachmentFilter(attachments);
        auto configuration =
            Korvid::KTLDefinitionsRenderConfiguration::make(showDocumentation != 0, showRuntimeId != 0);
        // Held through the common rendering type so that one render call serves both outputs. The
        // same configuration goes to the chosen rendering and to the renderer, which keeps their
        // settings in agreement.
        std::shared_ptr<Korvid::KTLDefinitionsRendering> rendering;
        if (html != 0)
            rendering = Korvid::KTLDefinitionsRendererHtml::make(configuration);
        else
            rendering = Korvid::KTLDefinitionsRendererText::make(configuration);
        return P_Korvid::stringToPython(
            Korvid::KTLDefinitionsRenderer::render(model(self), configuration, rendering, filter));
    });
}

// The codec is chosen before the runtime ids are checked.
PyObject* encode(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* codec = nullptr;
    if (!P_KorvidParseEncodeArguments(args, kwargs, codec))
        return nullptr;
    return P_KorvidCall([&] {
        // This order decides which error a caller sees: when both the codec and the runtime ids
        // are unacceptable, the codec error is raised. The ids are checked before encoding starts,
        // so a refusal there produces no blob.
        auto chosen = P_KorvidCodecOrTokenBinary(codec);
        Korvid::KTLHelper::checkRuntimeIds(model(self), "encode");
        return P_Korvid::wrapBlob(KTLDefinitions::encode(model(self), chosen));
    });
}

PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *blob = nullptr, *codec = nullptr;
    if (!P_KorvidParseDecodeArguments(args, kwargs, blob, codec))
        return nullptr;
    return P_KorvidCall([&] {
        // The bytes and the codec are arguments of a single call, and C++ does not fix which is
        // evaluated first, so nothing may depend on their order here.
        return P_Korvid_KTLDefinitions_New(
            KTLDefinitions::decode(P_KorvidBlobBytes(blob), P_KorvidCodecOrTokenBinary(codec)));
    });
}

PyObject* write(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_writing", nullptr};
    PyObject* writing = nullptr;
    // The class check comes before writingOf takes the stream interface out of the object, so any
    // other object is turned away with a TypeError before anything is written.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamWriting)), &writing))
        return nullptr;
    return P_KorvidCall([&] {
        Korvid::KTLDefinitionsWriter::write(model(self), P_KorvidDocuments::writingOf(writing));
        Py_RETURN_NONE;
    });
}

PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_reading", nullptr};
    PyObject* reading = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamReading)), &reading))
        return nullptr;
    // The model is built completely by the reader before it is wrapped, so an exception during
    // reading leaves no Python object behind.
    return P_KorvidCall([&] {
        return P_Korvid_KTLDefinitions_New(Korvid::KTLDefinitionsReader::read(P_KorvidDocuments::readingOf(reading)));
    });
}

// json_encode and to_xml_string: an optional indent, -1 when left out.
template <std::string (*text)(const std::shared_ptr<KTLDefinitions>&, int32_t)>
PyObject* encodeText(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"indent", nullptr};
    // The i format needs a C int and raises OverflowError for a Python int outside its range. The
    // value is passed on unchanged, so -1 given explicitly acts like leaving the argument out.
    int indent = -1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|i", P_KorvidKeywords(keywords), &indent))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringToPython(text(model(self), indent)); });
}

// json_decode and from_xml_string: one str.
template <std::shared_ptr<KTLDefinitions> (*parse)(const std::string&)>
PyObject* decodeText(PyObject* args, PyObject* kwargs, const char* keyword) {
    // The accepted name differs between the JSON and XML callers, so the table is built on each
    // call from the parameter.
    const char* keywords[] = {keyword, nullptr};
    const char* text = nullptr;
    // The s format refuses a str with an embedded null character, so the conversion from const
    // char* to std::string in the parse call cannot cut the text short.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid_KTLDefinitions_New(parse(text)); });
}

// decodeText takes the keyword name as an extra parameter and so does not have the signature of a
// Python method; this wrapper supplies the name and fits the method table.
PyObject* jsonDecode(PyObject*, PyObject* args, PyObject* kwargs) {
    return decodeText<Korvid::JsonKTLDefinitionsDecoder::json_decode>(args, kwargs, "json_string");
}

PyObject* fromXmlString(PyObject*, PyObject* args, PyObject* kwargs) {
    return decodeText<Korvid::XmlKTLDefinitionsDecoder::from_string>(args, kwargs, "xml_string");
}

PyObject* bsonEncode(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid::wrapBlob(Korvid::JsonKTLDefinitionsEncoder::bson_encode(model(self))); });
}

PyObject* bsonDecode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob", nullptr};
    PyObject* blob = nullptr;
    // Only a ValueBlob is accepted, so a plain bytes object raises TypeError. The result of
    // bson_encode is wrapped by wrapBlob.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueBlob)), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_KTLDefinitions_New(Korvid::JsonKTLDefinitionsDecoder::bson_decode(P_KorvidBlobBytes(blob)));
    });
}

// Runtime must be a bare class name because it is both qualified and pasted: KTLConcept gives
// Korvid::KTLConcept and P_Korvid_KTLConcept_New. name and text must be string literals, since
// they are joined with the signature at compile time.
#define P_KORVID_LIST(name, Runtime, member, text)                                                 \
    {name, declarations<Korvid::Runtime, &KTLDefinitions::member, P_Korvid_##Runtime##_New>, METH_NOARGS, \
     name "($self)\n--\n\n" text}
#define P_KORVID_CALL(name, function, flags, doc) P_KORVID_DOCUMENT_METHOD(name, function, flags, doc)
// METH_STATIC makes CPython call the function without an instance, which is why the functions
// using these flags leave their first parameter unnamed and never touch a model through it.
constexpr int keywordsStatic = P_KorvidKeywordArguments | METH_STATIC;

// The table ends at the all-null entry, and anything added after it would not be seen. Functions
// that create a model take keywordsStatic, and those that read one need self and must not.
PyMethodDef methods[] = {
    P_KORVID_LIST("concepts", KTLConcept, concepts, "Return the list of concepts."),
    P_KORVID_LIST("clubs", KTLClub, clubs, "Return the list of clubs."),
    P_KORVID_LIST("enumerations", KTLEnumeration, enumerations, "Return the list of enumerations."),
    P_KORVID_LIST("structures", KTLStructure, structures, "Return the list of structures."),
    P_KORVID_LIST("attachments", KTLAttachment, attachments, "Return the list of attachments."),
    P_KORVID_LIST("function_pools", KTLFunctionPool, functionPools, "Return the list of function pools."),
    P_KORVID_LIST("attachment_function_pools", KTLAttachmentFunctionPool, attachmentFunctionPools,
                  "Return the list of attachment function pools."),
    P_KORVID_CALL("from_definitions", fromDefinitions, keywordsStatic,
                  "from_definitions($module, definitions)\n--\n\n"
                  "Return the KTL declarations of every type and attachment definitions\nholds."),
    P_KORVID_CALL("from_function_pool", fromFunctionPool, keywordsStatic,
                  "from_function_pool($module, function_pool, definitions)\n--\n\n"
                  "Return the KTL declarations of function_pool, with the types it\n"
                  "references resolved against definitions."),
    P_KORVID_CALL("from_attachment_function_pool", fromAttachmentFunctionPool, keywordsStatic,
                  "from_attachment_function_pool($module, attachment_function_pool, definitions)\n--\n\n"
                  "Return the KTL declarations of attachment_function_pool, with the\n"
                  "types it references resolved against definitions."),
    {"to_definitions", toDefinitions, METH_NOARGS,
     "to_definitions($self)\n--\n\nReturn a Definitions by converting all KTL definitions."},
    P_KORVID_CALL("to_ktl", toKTL, P_KorvidKeywordArguments,
                  "to_ktl($self,  show_documentation=True, show_runtime_id=False, html=False, attachments=None)\n"
                  "--\n\n"
                  "Return the KTL source of these declarations.\n\n"
                  "Declarations come out sorted by attachment dependency. attachments\n"
                  "restricts the output to those attachments and what they depend on; empty\n"
                  "or unset renders all of them. show_documentation keeps the doc comments,\n"
                  "show_runtime_id annotates each declaration with its runtime id, and html\n"
                  "wraps every token in a <span> carrying a colour class."),
    P_KORVID_CALL("encode", encode, P_KorvidKeywordArguments,
                  "encode($self, *, stream_codec_instancing=None)\n--\n\n"
                  "Return the blob that encodes the definitions with a StreamTokenBinaryCodec\n"
                  "if not specified."),
    P_KORVID_CALL("decode", decode, keywordsStatic,
                  "decode($module, blob, *, stream_codec_instancing=None)\n--\n\n"
                  "Return the decoded KTLDefinitions with a StreamTokenBinaryCodec\nif not specified."),
    P_KORVID_CALL("write", write, P_KorvidKeywordArguments,
                  "write($self, stream_writing)\n--\n\nWrite the definitions with the StreamWriting interface."),
    P_KORVID_CALL("read", read, keywordsStatic, "read($module, stream_reading)\n--\n\nReturn a KTLDefinitions."),
    P_KORVID_CALL("json_encode", encodeText<Korvid::JsonKTLDefinitionsEncoder::json_encode>, P_KorvidKeywordArguments,
                  "json_encode($self, indent=None)\n--\n\n"
                  "Encode and return the definitions in a JSON encoded string.\n"
                  "If indent is specified, the string is pretty printed."),
    P_KORVID_CALL("json_decode", jsonDecode, keywordsStatic,
                  "json_decode($module, json_string)\n--\n\nReturn a KTLDefinitions from a JSON encoded string."),
    P_KORVID_CALL("to_xml_string", encodeText<Korvid::XmlKTLDefinitionsEncoder::to_string>, P_KorvidKeywordArguments,
                  "to_xml_string($self, indent=None)\n--\n\n"
                  "Encode and return the definitions in an XML encoded string.\n"
                  "If indent is specified, the string is pretty printed."),
    P_KORVID_CALL("from_xml_string", fromXmlString, keywordsStatic,
                  "from_xml_string($module, xml_string)\n--\n\nReturn a KTLDefinitions from an XML encoded string."),
    {"bson_encode", bsonEncode, METH_NOARGS, "bson_encode($self)\n--\n\nReturn the definitions in bson."},
    P_KORVID_CALL("bson_decode", bsonDecode, keywordsStatic,
                  "bson_decode($module, blob)\n--\n\nReturn a KTLDefinitions from a bson encoded blob."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_LIST
#undef P_KORVID_CALL

// There is no repr slot here, unlike the views of single declarations such as KTLConcept, so
// printing a model does not render it; to_ktl does that.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A parsed model, whole.\n\n"
                                  "The definitions it declares plus the function pools attached to them.\n"
                                  "Serialises to and from a blob.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLDefinitions_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Stands after the slots and inside the namespace because the registration below looks up spec
// there.
P_KORVID_KTL_VIEW_SPEC(KTLDefinitions)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLDefinitions, KORVID_UNITY_ID::spec, nullptr)
