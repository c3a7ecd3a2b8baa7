/*
 * Gives Python a view of a pool's functions, reached as view.name or view["name"], with len() and
 * dir() support. The lookup templates take the pool type and, for the two access forms, the
 * function that resolves a name. The held object is the pool itself, so nothing is copied into the
 * view.
 */
#include "P_KorvidUtilities.h"

#include "P_KorvidLookup.h"

#include "Korvid_Function.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"

P_KORVID_SHARED_FAMILY(FunctionPoolFunctions, Korvid::FunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Pool = Korvid::FunctionPool;

// Resolves one name for both getAttr and subscript, so the two forms share the same lookup. A name
// the pool lacks gives None here, not an error.
PyObject* found(PyObject* self, const std::string& name) {
    return P_KorvidCall([&]() -> PyObject* {
        auto function = P_KorvidHolder<Pool>(self)->query(name);
        if (function == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_Function_New(std::move(function));
    });
}

PyMethodDef methods[] = {
    {"__dir__", P_KorvidLookup::dir<Pool>, METH_NOARGS,
     "__dir__($self)\n--\n\nReturn the names of the pool's functions, sorted."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The functions of one pool, reached by attribute or by subscript with\n"
                                  "their name.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_FunctionPoolFunctions_Dealloc)},
    {Py_tp_getattro, reinterpret_cast<void*>(P_KorvidLookup::getAttr<Pool, found>)},
    {Py_mp_subscript, reinterpret_cast<void*>(P_KorvidLookup::subscript<Pool, found>)},
    {Py_mp_length, reinterpret_cast<void*>(P_KorvidLookup::length<Pool>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.FunctionPoolFunctions", sizeof(P_KorvidShared<Pool>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(FunctionPoolFunctions, KORVID_UNITY_ID::spec, nullptr)
