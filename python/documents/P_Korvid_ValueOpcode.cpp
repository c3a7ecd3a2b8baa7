// The Python class korvid.ValueOpcode: the base of the opcode classes.
#include "P_KorvidDocuments.h"

#include "P_KorvidStreams.h"
#include "P_KorvidWrap.h"

#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeReader.h"
#include "Korvid_ValueOpcodeWriter.h"

// No runtime type is named, so this base gives its objects no opcode to reach. The seal function
// below has to run after the subclasses are created, because Python tests whether a base may be
// derived from at the moment a subclass is made.
P_KORVID_BARE_FAMILY(ValueOpcode)

void P_Korvid_ValueOpcode_Seal() { P_KorvidSeal(P_KORVID_CLASS(ValueOpcode)); }

namespace {
namespace KORVID_UNITY_ID {

using P_KorvidDocuments::collectOpcodes;

// The first parameter is unnamed because a static method is called with null in place of self.
PyObject* encode(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"opcodes", "stream_codec_instancing", nullptr};
    PyObject *opcodes = nullptr, *codec = nullptr;
    // The opcodes come in as a plain object, with no class demanded here; checking them is left to
    // collectOpcodes. The codec, when given, must be a StreamCodecInstancing.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$O!", P_KorvidKeywords(keywords), &opcodes,
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapBlob(
            Korvid::ValueOpcodeEncoder::encode(collectOpcodes(opcodes), P_KorvidDocuments::codecOf(codec)));
    });
}

PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *blob = nullptr, *definitions = nullptr, *codec = nullptr;
    // The blob and the definitions are required, and codec stays null when it is left out.
    if (!P_KorvidDocuments::parseDecode(args, kwargs, "O!O!|O!", &blob, &definitions, &codec))
        return nullptr;
    return P_KorvidCall([&] {
        // The runtime decoder takes the codec before the definitions, the reverse of the Python
        // argument order, so take care not to swap them when editing this call.
        return P_Korvid::wrapOpcodeList(
            Korvid::ValueOpcodeDecoder::decode(P_KorvidStreams::blobOf(blob)->blob(), P_KorvidDocuments::codecOf(codec),
                                               P_KorvidDocuments::definitionsOf(definitions)));
    });
}

PyObject* write(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"opcodes", "stream_writing", nullptr};
    PyObject *opcodes = nullptr, *writing = nullptr;
    // Here the stream is required and may be given by position, where korvid.PathConst.write takes
    // it by keyword.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO!", P_KorvidKeywords(keywords), &opcodes,
                                     P_KorvidClass(P_KORVID_CLASS(StreamWriting)), &writing))
        return nullptr;
    return P_KorvidCall([&] {
        // The opcodes are collected in full before writeOpcodes starts, so a bad item in the
        // middle of the sequence is found while this call has not yet written anything.
        Korvid::ValueOpcodeWriter::writeOpcodes(collectOpcodes(opcodes), P_KorvidDocuments::writingOf(writing));
        Py_RETURN_NONE;
    });
}

PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *reading = nullptr, *definitions = nullptr;
    // On success both pointers are set, borrowed from the caller's arguments and valid for this
    // call only.
    if (!P_KorvidDocuments::parseRead(args, kwargs, &reading, &definitions))
        return nullptr;
    // Ends in the same wrapOpcodeList as decode, so both ways of loading give Python the same kind
    // of list.
    return P_KorvidCall([&] {
        return P_Korvid::wrapOpcodeList(Korvid::ValueOpcodeReader::readOpcodes(
            P_KorvidDocuments::readingOf(reading), P_KorvidDocuments::definitionsOf(definitions)));
    });
}

// METH_STATIC lets these be called on the class, as in ValueOpcode.encode(opcodes), which matters
// for a class that cannot be instantiated. METH_KEYWORDS is the reason each function has a third
// parameter. The macro is undefined after the table so that it does not reach other code.
#define P_KORVID_LIST_FUNCTION(name, function, doc) \
    P_KORVID_DOCUMENT_METHOD(name, function, METH_VARARGS | METH_KEYWORDS | METH_STATIC, doc)

PyMethodDef methods[] = {
    P_KORVID_LIST_FUNCTION("encode", encode,
                           "encode($module, opcodes, *, stream_codec_instancing=None)\n--\n\nReturn a blob encoding "
                           "opcodes.\n\nstream_codec_instancing chooses the codec; a StreamBinaryCodec is used when "
                           "it\nis None."),
    P_KORVID_LIST_FUNCTION("decode", decode,
                           "decode($module, blob, definitions, *, stream_codec_instancing=None)\n--\n\nReturn the "
                           "opcodes blob holds, typed against definitions.\n\nstream_codec_instancing chooses the "
                           "codec; a StreamBinaryCodec is used when it\nis None."),
    P_KORVID_LIST_FUNCTION("write", write,
                           "write($module, opcodes, stream_writing)\n--\n\nWrite opcodes into stream_writing."),
    P_KORVID_LIST_FUNCTION("read", read,
                           "read($module, stream_reading, definitions)\n--\n\nRead the opcodes from stream_reading, "
                           "typed against definitions."),
    {nullptr, nullptr, 0, nullptr},
};
#undef P_KORVID_LIST_FUNCTION

// Neither a repr nor a comparison is set here, and type() and key() are absent from the method
// table; a subclass has to bring its own.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The base of the opcode hierarchy.\n\n"
                                  "CommitMutableState records opcodes as it applies mutations through the\n"
                                  "AttachmentMutating interface; they are read back through the concrete\n"
                                  "subclasses: type() and key(), plus each one's own arguments.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueOpcode_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Derivable until the ten opcode classes exist; then sealed.
PyType_Spec spec = {"korvid.ValueOpcode", sizeof(P_KorvidBare), 0,
                    Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Must take effect before the opcode classes are created, since they need this class as their
// base.
P_KORVID_REGISTER(ValueOpcode, KORVID_UNITY_ID::spec, nullptr)
