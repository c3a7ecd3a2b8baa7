// The Python class korvid.Logging: a logger, from a logger or over any object with a log method.
#include "P_KorvidUtilities.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidLoggingBridge.h"

#include "Korvid_Logging.h"

// Gives Python a logger handle with one general log call, five calls of fixed level and a static
// create. The log calls all end in the C++ log(level, message) of the held object. create goes the
// other way: it wraps a Python object in a bridge, so that C++ code can log to it. Registration is
// written out here because the level constants are set on the class once it exists.
P_KORVID_SHARED_FAMILY(Logging, Korvid::Logging)

namespace {
namespace KORVID_UNITY_ID {

// The reference points into the object that self holds, so it is good only while self is alive.
Korvid::Logging& logger(PyObject* self) { return *P_KorvidHolder<Korvid::Logging>(self); }

PyObject* log(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"level", "message", nullptr};
    // The format b stores an unsigned char and checks the range: 255 passes, while 256 or -1
    // raises OverflowError before anything is logged.
    unsigned char level = 0;
    const char* message = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "bs", P_KorvidKeywords(keywords), &level, &message))
        return nullptr;
    return P_KorvidCall([&] {
        logger(self).log(level, message);
        Py_RETURN_NONE;
    });
}

// The level is fixed at compile time, so logAt<30> needs no level argument from Python:
// warning("x") ends in log(30, "x").
template <uint8_t level>
PyObject* logAt(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"message", nullptr};
    const char* message = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &message))
        return nullptr;
    return P_KorvidCall([&] {
        logger(self).log(level, message);
        Py_RETURN_NONE;
    });
}

PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // Only the presence of the attribute is tested here, not whether it can be called. An int has
    // no log, so create(5) raises TypeError with "the method log is not implemented by int."
    const int has = PyObject_HasAttrString(object, "log");
    if (has <= 0) {
        PyErr_Format(PyExc_TypeError, "the method log is not implemented by %s.", Py_TYPE(object)->tp_name);
        return nullptr;
    }
    return P_KorvidCall([&] { return P_Korvid_Logging_New(P_KorvidLoggingBridge::make(object)); });
}

PyMethodDef methods[] = {
    {"log", P_KORVID_KEYWORDS(log), METH_VARARGS | METH_KEYWORDS,
     "log($self, level, message)\n--\n\nLog message at level (0 to 255)."},
    {"debug", P_KORVID_KEYWORDS(logAt<10>), METH_VARARGS | METH_KEYWORDS,
     "debug($self, message)\n--\n\nLog message at LEVEL_DEBUG."},
    {"info", P_KORVID_KEYWORDS(logAt<20>), METH_VARARGS | METH_KEYWORDS,
     "info($self, message)\n--\n\nLog message at LEVEL_INFO."},
    {"warning", P_KORVID_KEYWORDS(logAt<30>), METH_VARARGS | METH_KEYWORDS,
     "warning($self, message)\n--\n\nLog message at LEVEL_WARNING."},
    {"error", P_KORVID_KEYWORDS(logAt<40>), METH_VARARGS | METH_KEYWORDS,
     "error($self, message)\n--\n\nLog message at LEVEL_ERROR."},
    {"critical", P_KORVID_KEYWORDS(logAt<50>), METH_VARARGS | METH_KEYWORDS,
     "critical($self, message)\n--\n\nLog message at LEVEL_CRITICAL."},
    {"create", P_KORVID_KEYWORDS(create), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create($module, object)\n--\n\nReturn a Logging that hands every message to object.log(level, message); "
     "errors that call raises are dropped."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A logger, as the calls that log take it: from the logging() of a logger\n"
                                  "or from create() over any object with a log method.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Logging_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Logging", sizeof(P_KorvidShared<Korvid::Logging>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The constants need the class object, so registration must succeed first; on failure the function
// returns before touching the class.
bool P_Korvid_Logging_Register(PyObject* module) {
    if (!P_KorvidRegister(module, &KORVID_UNITY_ID::spec, nullptr, P_KORVID_CLASS(Logging)))
        return false;
    // These numbers repeat the template arguments of logAt in the method table. Change both
    // together, or logging at LEVEL_INFO and calling info() would no longer mean the same level.
    // LEVEL_ALL has no method of its own.
    static const std::pair<const char*, long> levels[] = {{"LEVEL_ALL", 0},      {"LEVEL_DEBUG", 10},
                                                          {"LEVEL_INFO", 20},    {"LEVEL_WARNING", 30},
                                                          {"LEVEL_ERROR", 40},   {"LEVEL_CRITICAL", 50}};
    for (const auto& [name, level] : levels)
        P_KorvidSetConstant(P_KORVID_CLASS(Logging), name, PyLong_FromLong(level));
    return true;
}
