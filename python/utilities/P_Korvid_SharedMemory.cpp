/*
 * Exposes a named shared-memory region to Python: static calls create, open, look up or unlink a
 * region by name, and instance calls report on the mapping. The bytes themselves are not copied or
 * wrapped; Python gets the address and the file descriptor as plain integers. Both stay meaningful
 * only as long as the Python object that owns the mapping is alive.
 */
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_SharedMemory.h"

#include <cstdint>

P_KORVID_SHARED_FAMILY(SharedMemory, Korvid::SharedMemory)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::SharedMemory;

// Hands out a const reference, since the instance methods only read from the region.
const SharedMemory& region(PyObject* self) { return *P_KorvidHolder<SharedMemory>(self); }

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(region(self).name()); });
}

// For an opened region this is the size that was asked for, which may be less than the whole:
// opening 4096 bytes of an 8192-byte region gives 4096.
PyObject* size(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return PyLong_FromUnsignedLongLong(region(self).size()); });
}

// The descriptor still belongs to the region, which closes it when the object goes away. Code that
// needs it for longer should duplicate it, and must not close this one.
PyObject* fd(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return PyLong_FromLong(region(self).fd()); });
}

PyObject* address(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The pointer goes through uintptr_t, the integer type meant to hold one, before widening.
        // The resulting int holds no reference to self, so code using it, through ctypes for
        // example, must keep the object alive.
        return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(region(self).address())));
    });
}

// name and size; the size wraps modulo 2^64 as the C conversion does.
template <std::shared_ptr<SharedMemory> (*make)(const std::string&, uint64_t)>
PyObject* made(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", "size", nullptr};
    const char* text = nullptr;
    unsigned long long bytes = 0;
    // The format K does no overflow check: a size of -1 arrives as 18446744073709551615, and 2^64
    // + 4096 arrives as 4096. Callers that compute a size should check its range first.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sK", P_KorvidKeywords(keywords), &text, &bytes))
        return nullptr;
    return P_KorvidCall([text, bytes] { return P_Korvid_SharedMemory_New(make(text, bytes)); });
}

// Serves exists and unlink, which need a name but no mapping and so work without an instance.
template <bool (*ask)(const std::string&)>
PyObject* asked(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", nullptr};
    const char* text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([text] { return P_KorvidBool(ask(text)); });
}

// After unlink, by POSIX rules, existing mappings stay usable and the memory is released once the
// last of them is gone. The name can then be used for a new, separate region.
PyMethodDef methods[] = {
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name the region is published under."},
    {"size", size, METH_NOARGS, "size($self)\n--\n\nReturn the size in bytes given at creation or opening."},
    {"fd", fd, METH_NOARGS, "fd($self)\n--\n\nReturn the region's file descriptor."},
    {"address", address, METH_NOARGS,
     "address($self)\n--\n\nReturn the address at which the region is mapped in this process."},
    {"create", P_KORVID_KEYWORDS(made<SharedMemory::create>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create($module, name, size)\n--\n\nCreate a region of size bytes under name and map all of it; raises when "
     "the name is already published."},
    {"open", P_KORVID_KEYWORDS(made<SharedMemory::open>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "open($module, name, size)\n--\n\nOpen the region published under name and map its first size bytes; raises "
     "when there is none or when it is shorter than size."},
    {"exists", P_KORVID_KEYWORDS(asked<SharedMemory::exists>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "exists($module, name)\n--\n\nReturn whether a region published under name can be opened for reading and "
     "writing."},
    {"unlink", P_KORVID_KEYWORDS(asked<SharedMemory::unlink>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "unlink($module, name)\n--\n\nRemove the name; return False when the system refused (no such name)."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A named POSIX shared-memory region mapped into this process, shared\n"
                                  "between processes by its name.\n\n"
                                  "Deleting the object unmaps and closes it and leaves the name published\n"
                                  "until unlink(). Make one with create(name, size) or open(name, size).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_SharedMemory_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instantiation from Python is disallowed, so an object always starts out with the region that
// create or open returned.
PyType_Spec spec = {"korvid.SharedMemory", sizeof(P_KorvidShared<SharedMemory>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(SharedMemory, KORVID_UNITY_ID::spec, nullptr)
