/*
 * Exposes a pool of attachment functions to Python, with two lookups by name and a view for
 * reaching the functions as attributes. Both lookups share one template and differ in the pool
 * method they call. The view is a separate Python object that holds a share of the same pool.
 */
#include "P_KorvidAttachments.h"

#include "P_KorvidLookup.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_AttachmentFunction.h"
#include "Korvid_AttachmentFunctionPool.h"

P_KORVID_SHARED_FAMILY(AttachmentFunctionPool, Korvid::AttachmentFunctionPool)

namespace {
namespace KORVID_UNITY_ID {

using Pool = Korvid::AttachmentFunctionPool;

const Pool& pool(PyObject* self) { return *P_KorvidHolder<Pool>(self); }

// find decides what a missing name does: with query the empty result is wrapped and comes back as
// None, with check the pool raises.
template <std::shared_ptr<Korvid::AttachmentFunction> (Pool::*find)(const std::string&) const>
PyObject* lookUp(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"func_name", nullptr};
    // Points into the text of the Python string, which args or kwargs keeps alive for the length
    // of the call.
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapAttachmentFunction((pool(self).*find)(name)); });
}

// Each access builds a new view. The explicit copy gives the view its own share, so it stays
// usable after this pool object is gone.
PyObject* funcs(PyObject* self, void*) {
    return P_KorvidCall(
        [self] { return P_Korvid_AttachmentFunctionPoolFunctions_New(std::shared_ptr<Pool>(P_KorvidHolder<Pool>(self))); });
}

PyMethodDef methods[] = {
    P_KORVID_POOL_ROWS(Pool),
    {"query", P_KORVID_KEYWORDS(lookUp<&Pool::query>), METH_VARARGS | METH_KEYWORDS,
     "query($self, func_name)\n--\n\nReturn the function named func_name, or None when the pool has none."},
    {"check", P_KORVID_KEYWORDS(lookUp<&Pool::check>), METH_VARARGS | METH_KEYWORDS,
     "check($self, func_name)\n--\n\nReturn the function named func_name; a missing name raises KorvidError."},
    {nullptr, nullptr, 0, nullptr},
};

// With no setter, assigning to funcs raises AttributeError.
PyGetSetDef getset[] = {
    {"funcs", funcs, nullptr, "all functions.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The attachment functions declared under one name.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentFunctionPool_Dealloc)},
    {Py_tp_methods, methods},
    {Py_tp_getset, getset},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.AttachmentFunctionPool", sizeof(P_KorvidShared<Pool>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(AttachmentFunctionPool, KORVID_UNITY_ID::spec, nullptr)
