/*
 * Exposes a pool of functions to Python, with lookups by name and a funcs view. Both lookups share
 * one template, which wraps the function it finds as a korvid.Function. The view is a separate
 * Python object that holds the same C++ pool.
 */
#include "P_KorvidLookup.h"
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_Function.h"
#include "Korvid_FunctionPool.h"

P_KORVID_SHARED_FAMILY(FunctionPool, Korvid::FunctionPool)

namespace {
namespace KORVID_UNITY_ID {

const Korvid::FunctionPool& pool(PyObject* self) { return *P_KorvidHolder<Korvid::FunctionPool>(self); }

// The finder is a compile-time argument, so query and check each get their own instantiation, a
// plain function that fits the method table, while parsing and wrapping stay in one place.
template <std::shared_ptr<Korvid::Function> (Korvid::FunctionPool::*find)(const std::string&) const>
PyObject* lookUp(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"func_name", nullptr};
    const char* name = nullptr;
    // The "s" format takes a str without embedded null characters. name then points into that
    // str's own buffer, which the arguments keep alive for the whole call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto found = (pool(self).*find)(name);
        // This is how query reports a missing name. check is documented to raise for one instead.
        if (found == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_Function_New(std::move(found));
    });
}

PyObject* funcs(PyObject* self, void*) {
    return P_KorvidCall([self] {
        // The view gets its own shared pointer to the pool, so it stays usable after the Python
        // FunctionPool is gone.
        return P_Korvid_FunctionPoolFunctions_New(
            std::shared_ptr<Korvid::FunctionPool>(P_KorvidHolder<Korvid::FunctionPool>(self)));
    });
}

PyMethodDef methods[] = {
    P_KORVID_POOL_ROWS(Korvid::FunctionPool),
    {"query", P_KORVID_KEYWORDS(lookUp<&Korvid::FunctionPool::query>), METH_VARARGS | METH_KEYWORDS,
     "query($self, func_name)\n--\n\nReturn the Function named func_name, or None when the pool has none."},
    {"check", P_KORVID_KEYWORDS(lookUp<&Korvid::FunctionPool::check>), METH_VARARGS | METH_KEYWORDS,
     "check($self, func_name)\n--\n\nReturn the Function named func_name; a missing name raises KorvidError."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef getset[] = {
    {"funcs", funcs, nullptr, "all functions.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The functions declared under one name and registered under one uuid.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_FunctionPool_Dealloc)},
    {Py_tp_methods, methods},
    {Py_tp_getset, getset},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.FunctionPool", sizeof(P_KorvidShared<Korvid::FunctionPool>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(FunctionPool, KORVID_UNITY_ID::spec, nullptr)
