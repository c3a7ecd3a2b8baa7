// korvid.LoggerPrint: a logger that writes through Python's built-in print.

#include "P_Korvid.h"
#include "P_KorvidFamilies.h"
#include "PKorvidLoggerPrint.h"

P_KORVID_SHARED_FAMILY(LoggerPrint, PKorvidLoggerPrint)

namespace {
namespace KORVID_UNITY_ID {

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"level", nullptr};
    // The "|" makes level optional, and the parser leaves the variable alone when it is omitted,
    // so this 0 is the default. The "b" format takes 0 to 255; 256 or -1 raises OverflowError.
    unsigned char level = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|b", P_KorvidKeywords(keywords), &level))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidConstructShared(type, PKorvidLoggerPrint::make(level)); });
}

PyObject* logging(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        // The Logging binding's wrap: a korvid.Logging sharing this logger.
        std::shared_ptr<Korvid::Logging> logger = P_KorvidHolder<PKorvidLoggerPrint>(self);
        // The type of logger decides the class being wrapped: as a pointer to the base
        // Korvid::Logging it matches the Logging class, not LoggerPrint. Sharing ownership keeps
        // the logger alive after the LoggerPrint object is gone.
        return P_KorvidNewShared(P_KORVID_CLASS(Logging), "korvid.Logging", std::move(logger));
    });
}

PyMethodDef methods[] = {
    {"logging", logging, METH_NOARGS, "logging($self)\n--\n\nReturn the Logging interface."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("LoggerPrint(level=0)\n--\n\nLogs through Python's built-in print, so the output "
                                  "follows sys.stdout\nand any redirection placed on it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_LoggerPrint_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.LoggerPrint", sizeof(P_KorvidShared<PKorvidLoggerPrint>), 0, 0, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The nested namespace qualifies spec, a name that the Error binding uses for its own type as
// well.
P_KORVID_REGISTER(LoggerPrint, KORVID_UNITY_ID::spec, nullptr)
