// The Python class korvid.Codec: the registry of named codecs.
#include "P_KorvidUtilities.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidStreams.h"

#include "Korvid_Codec.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"

P_KORVID_STATIC_FAMILY(Codec)

namespace {
namespace KORVID_UNITY_ID {

// One body serves both query and check, with the runtime function fixed at compile time. A null
// result becomes None, which is how query answers an unknown name; check reports one by an
// exception, which leaves resolve inside P_KorvidCall.
template <std::shared_ptr<Korvid::StreamCodecInstancing> (*resolve)(const std::string&)>
PyObject* lookUp(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    // The s format refuses a str with an embedded null character. The pointer it stores borrows
    // the str's own UTF-8 buffer, which lives as long as the arguments do, so nothing is freed
    // here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto codec = resolve(name);
        if (codec == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_StreamCodecInstancing_New(std::move(codec));
    });
}

PyMethodDef methods[] = {
    {"query", P_KORVID_KEYWORDS(lookUp<&Korvid::Codec::query>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "query($module, name)\n--\n\nReturn the codec named name (StreamRaw, StreamBinary or StreamTokenBinary) as a "
     "StreamCodecInstancing, or None for any other name. Names are case-sensitive."},
    {"check", P_KORVID_KEYWORDS(lookUp<&Korvid::Codec::check>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "check($module, name)\n--\n\nReturn the codec named name as a StreamCodecInstancing; an unknown name raises "
     "KorvidError."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The registry of named codecs: ask for one by name with query() or check().\n\n"
                                  "It resolves a codec, it does not create one. Each name stands for one\n"
                                  "process-wide codec. STREAM_RAW, STREAM_BINARY and STREAM_TOKEN_BINARY\n"
                                  "hold the three of them.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The flag leaves the type without a __new__, so calling korvid.Codec() raises TypeError; both
// methods are static and need no instance.
PyType_Spec spec = {"korvid.Codec", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

// A codec that cannot be wrapped costs its constant and nothing else. The error has to be cleared,
// because registration goes on and reports success, and the interpreter rejects a success that
// leaves an exception pending.
void setCodec(const char* name, std::shared_ptr<Korvid::StreamCodecInstancing> codec) {
    PyObject* object = P_Korvid_StreamCodecInstancing_New(std::move(codec));
    if (object == nullptr) {
        PyErr_Clear();
        return;
    }
    P_KorvidSetConstant(P_KORVID_CLASS(Codec), name, object);
}

} // namespace KORVID_UNITY_ID
} // namespace

// The class has to be registered before the constants, since setCodec attaches them to the stored
// class that P_KorvidRegister is given here. The result is false when the class itself fails,
// while a missing constant does not change it.
bool P_Korvid_Codec_Register(PyObject* module) {
    if (!P_KorvidRegister(module, &KORVID_UNITY_ID::spec, nullptr, P_KORVID_CLASS(Codec)))
        return false;
    KORVID_UNITY_ID::setCodec("STREAM_RAW", Korvid::StreamRawCodec::instance());
    KORVID_UNITY_ID::setCodec("STREAM_BINARY", Korvid::StreamBinaryCodec::instance());
    KORVID_UNITY_ID::setCodec("STREAM_TOKEN_BINARY", Korvid::StreamTokenBinaryCodec::instance());
    return true;
}
