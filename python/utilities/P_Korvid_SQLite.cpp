// The Python class korvid.SQLite: the settings and limits of a database's SQLite connection.
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_SQLite.h"

P_KORVID_SHARED_FAMILY(SQLite, Korvid::SQLite)

namespace {
namespace KORVID_UNITY_ID {

using Connection = Korvid::SQLite;

// Gives the instance methods the connection held by self; the reference must not outlive self.
Connection& connection(PyObject* self) { return *P_KorvidHolder<Connection>(self); }

// As a METH_STATIC function it gets no instance, so the first parameter is unused and the check
// can run before any database is opened.
PyObject* isSQLite3(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"file_path", nullptr};
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidBool(Connection::isSQLite3(std::filesystem::path(std::string(path)))); });
}

PyObject* pragmas(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringListToPython(connection(self).getPragma("pragma_list")); });
}

// The storage checks key and value and runs one prepared statement: a text
// that reaches past one statement is refused, never run.
PyObject* setPragma(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "value", nullptr};
    const char *key = nullptr, *value = nullptr;
    // The format s accepts str only, so set_pragma("cache_size", 100) raises TypeError and the
    // value must be written "100". A str with an embedded null character is refused with
    // ValueError.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ss", P_KorvidKeywords(keywords), &key, &value))
        return nullptr;
    return P_KorvidCall([&] {
        connection(self).setPragma(key, value);
        Py_RETURN_NONE;
    });
}

PyObject* getPragma(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", nullptr};
    const char* key = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &key))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringListToPython(connection(self).getPragma(key)); });
}

// The options are fetched into a local first, so the map stays alive while dictToPython walks it.
// The two callables convert the key and the value of each entry.
PyObject* compileOptions(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        const auto options = connection(self).compileOptions();
        return P_Korvid::dictToPython(
            options, [](const std::string& name) { return PyUnicode_FromString(name.c_str()); },
            P_Korvid::stringToPython);
    });
}

// The figures read when the connection was opened; they answer after a close.
template <class Figure, Figure (Connection::*figure)() const>
PyObject* sizeOf(PyObject* self, PyObject*) {
    // The figures come as uint64_t or int64_t, and the cast brings both to the one unsigned type
    // the Python conversion takes. A figure of zero or more keeps its value: a page size of 4096
    // stays 4096.
    return PyLong_FromUnsignedLongLong(static_cast<uint64_t>((connection(self).*figure)()));
}

PyMethodDef methods[] = {
    {"is_sqlite3", P_KORVID_KEYWORDS(isSQLite3), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "is_sqlite3($module, file_path)\n--\n\nReturn whether file_path can be read and starts with the 16-byte "
     "header of an SQLite 3 database; never raises."},
    {"pragmas", pragmas, METH_NOARGS, "pragmas($self)\n--\n\nReturn the list of the names of the pragmas SQLite knows."},
    {"set_pragma", P_KORVID_KEYWORDS(setPragma), METH_VARARGS | METH_KEYWORDS,
     "set_pragma($self, key, value)\n--\n\nRun PRAGMA key=value. The key is [schema.]name, the value an integer, a "
     "name or one single-quoted literal; anything else is refused."},
    {"get_pragma", P_KORVID_KEYWORDS(getPragma), METH_VARARGS | METH_KEYWORDS,
     "get_pragma($self, key)\n--\n\nReturn the list of the first column, as text, of every row PRAGMA key yields. "
     "The key is [schema.]name, optionally followed by one (argument)."},
    {"compile_options", compileOptions, METH_NOARGS,
     "compile_options($self)\n--\n\nReturn a dict of the options SQLite was compiled with: NAME to its value, or to "
     "'on' for an option without one."},
    {"max_length", sizeOf<uint64_t, &Connection::maxLength>, METH_NOARGS,
     "max_length($self)\n--\n\nReturn the largest text or blob SQLite stores, in bytes."},
    {"max_page_count", sizeOf<int64_t, &Connection::maxPageCount>, METH_NOARGS,
     "max_page_count($self)\n--\n\nReturn the maximum page count read when the connection was opened."},
    {"page_size", sizeOf<int64_t, &Connection::pageSize>, METH_NOARGS,
     "page_size($self)\n--\n\nReturn the page size in bytes read when the connection was opened."},
    {"max_database_size", sizeOf<int64_t, &Connection::maxDatabaseSize>, METH_NOARGS,
     "max_database_size($self)\n--\n\nReturn max_page_count() times page_size(), in bytes."},
    {nullptr, nullptr, 0, nullptr},
};

// No Py_tp_new is listed, in keeping with the flag in the spec.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The settings and limits of the SQLite connection under a database.\n\n"
                                  "Get it from the sqlite() method of an SQLite database. The four size\n"
                                  "figures are those read when the connection was opened.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_SQLite_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// With Py_TPFLAGS_DISALLOW_INSTANTIATION a call of korvid.SQLite() raises TypeError, so no
// instance without a connection behind it can be made that way.
PyType_Spec spec = {"korvid.SQLite", sizeof(P_KorvidShared<Connection>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(SQLite, KORVID_UNITY_ID::spec, nullptr)
