// korvid.DefinitionsMapper: types, values and attachments of one registry
// carried over to another that declares the same names.

#include "P_KorvidDefinitions.h"

#include "P_KorvidFamilies.h"
#include "P_KorvidTypeKind.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_DefinitionsMapper.h"
#include "Korvid_Type.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(DefinitionsMapper, Korvid::DefinitionsMapper)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::DefinitionsMapper;

// Returns a reference into the shared pointer that self holds, so it is valid while self lives.
// Nothing is tested here: the methods below get their self through the type's method table, where
// the interpreter has already checked its class.
const DefinitionsMapper& mapper(PyObject* self) { return *P_KorvidHolder<DefinitionsMapper>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source_definitions", "target_definitions", nullptr};
    // Parsing fills these with borrowed references, so they are not released here.
    PyObject *source = nullptr, *target = nullptr;
    // "O!" consumes two variadic arguments, the class and then the address to fill. The pairs must
    // follow the order of keywords, or source and target would change places without an error.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &source,
                                     P_KorvidClass(P_KORVID_CLASS(DefinitionsConst)), &target))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidAllocateThenMake<DefinitionsMapper>(type, [&] {
            return DefinitionsMapper::make(P_KorvidRegistryOf(source), P_KorvidRegistryOf(target));
        });
    });
}

// The accessor is a template argument, so view<&source> and view<&target> are two plain functions
// with the PyCFunction signature and can stand in the method table without a cast.
template <const std::shared_ptr<Korvid::Definitions>& (DefinitionsMapper::*side)() const>
PyObject* view(PyObject* self, PyObject*) {
    // The accessor returns a reference to the mapper's own pointer. std::shared_ptr(...) copies
    // it, so the new Python object shares the registry and the mapper keeps its own pointer.
    return P_KorvidCall([self] { return P_Korvid_DefinitionsConst_New(std::shared_ptr((mapper(self).*side)())); });
}

PyObject* type(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    // "O" lets an object of any class through; requireType does the class test. attachment()
    // differs: its "O!" tests the class while parsing, so it can read the holder directly.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto given = P_Korvid::requireType(object);
    // An empty result is passed on as nullptr without raising anything here, which relies on
    // requireType having set the Python error.
    if (given == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapType(mapper(self).type(given)); });
}

PyObject* value(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto given = P_Korvid::requireValue(object);
    if (given == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(mapper(self).value(given)); });
}

PyObject* attachment(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &object))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapAttachment(mapper(self).attachment(P_KorvidHolder<Korvid::Attachment>(object)));
    });
}

// The flags must match the C++ signature: METH_KEYWORDS functions take three parameters, hence
// their cast through void (*)(). The null row ends the table.
PyMethodDef methods[] = {
    {"source", view<&DefinitionsMapper::source>, METH_NOARGS, "source($self)\n--\n\nReturn the source."},
    {"target", view<&DefinitionsMapper::target>, METH_NOARGS, "target($self)\n--\n\nReturn the target."},
    {"type", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(type)), METH_VARARGS | METH_KEYWORDS,
     "type($self, type)\n--\n\nReturn the mapped type."},
    {"value", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(value)), METH_VARARGS | METH_KEYWORDS,
     "value($self, value)\n--\n\nReturn the mapped value."},
    {"attachment", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(attachment)),
     METH_VARARGS | METH_KEYWORDS, "attachment($self, attachment)\n--\n\nReturn the mapped attachment."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("DefinitionsMapper(source_definitions, target_definitions)\n--\n\n"
                                  "A class use for INTERNAL DEVELOPMENT.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DefinitionsMapper_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.DefinitionsMapper", sizeof(P_KorvidShared<DefinitionsMapper>), 0, Py_TPFLAGS_DEFAULT,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The inner namespace keeps names such as spec, slots and methods apart from those of another
// binding compiled into the same translation unit, where unnamed namespaces would merge.
P_KORVID_REGISTER(DefinitionsMapper, KORVID_UNITY_ID::spec, nullptr)
