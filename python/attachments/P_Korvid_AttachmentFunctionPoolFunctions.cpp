/*
 * Presents a function pool as a Python object whose functions are reached by attribute or by
 * subscript. Both routes go through found, which asks the pool for the name on each access, so
 * nothing is cached here.
 */
#include "P_KorvidAttachments.h"

#include "P_KorvidLookup.h"
#include "P_KorvidWrap.h"

#include "Korvid_AttachmentFunction.h"
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_FunctionPrototype.h"

P_KORVID_SHARED_FAMILY(AttachmentFunctionPoolFunctions, Korvid::AttachmentFunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Pool = Korvid::AttachmentFunctionPool;

// Uses query and not check, so a name the pool lacks gives an empty function to wrap and not an
// exception from the pool.
PyObject* found(PyObject* self, const std::string& name) {
    return P_KorvidCall([&] { return P_Korvid::wrapAttachmentFunction(P_KorvidHolder<Pool>(self)->query(name)); });
}

// The functions are not entries in the type's dictionary, so without this row dir() would not list
// them.
PyMethodDef methods[] = {
    {"__dir__", P_KorvidLookup::dir<Pool>, METH_NOARGS,
     "__dir__($self)\n--\n\nReturn the names of the pool's functions, sorted."},
    {nullptr, nullptr, 0, nullptr},
};

// The getattro slot replaces the ordinary attribute lookup for instances. The length slot also
// decides truth: an object whose length is 0 is false in Python.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The functions of one local attachment pool, reached by attribute.\n\n"
                                  "A subscript with the function's name reaches them too.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentFunctionPoolFunctions_Dealloc)},
    {Py_tp_getattro, reinterpret_cast<void*>(P_KorvidLookup::getAttr<Pool, found>)},
    {Py_mp_subscript, reinterpret_cast<void*>(P_KorvidLookup::subscript<Pool, found>)},
    {Py_mp_length, reinterpret_cast<void*>(P_KorvidLookup::length<Pool>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Holds the same runtime type as korvid.AttachmentFunctionPool; the two classes differ just in
// their slots.
PyType_Spec spec = {"korvid.AttachmentFunctionPoolFunctions", sizeof(P_KorvidShared<Pool>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(AttachmentFunctionPoolFunctions, KORVID_UNITY_ID::spec, nullptr)
