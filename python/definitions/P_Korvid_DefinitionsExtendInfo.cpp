// korvid.DefinitionsExtendInfo: what one extension of a registry added. The
// object holds the report itself, never changed once wrapped.

#include "P_KorvidDefinitions.h"

#include "P_KorvidWrap.h"

#include "Korvid_DefinitionsExtendInfo.h"

using Korvid::DefinitionsExtendInfo;


// Takes over the report's contents and returns a new reference. Failure shows in two ways: a null
// return when the Python object cannot be allocated, and a C++ exception when the report cannot
// be, so a caller has to be ready for both.
PyObject* P_Korvid_DefinitionsExtendInfo_New(DefinitionsExtendInfo&& info) {
    PyObject* object = P_KorvidAllocate(P_KORVID_CLASS(DefinitionsExtendInfo), "korvid.DefinitionsExtendInfo");
    if (object == nullptr)
        return nullptr;
    auto* held = reinterpret_cast<P_KorvidHeld<DefinitionsExtendInfo>*>(object);
    // Must come before the try block: if new throws, Py_DECREF runs the deallocator, which has to
    // find null here and not an unset pointer.
    held->value = nullptr;
    try {
        held->value = new DefinitionsExtendInfo(std::move(info));
    } catch (...) {
        // The half-built object is released before the exception goes on, since no one else holds
        // a reference to it.
        Py_DECREF(object);
        throw;
    }
    // A moved-from set is only said to be valid: leave the caller's empty.
    info = DefinitionsExtendInfo();
    return object;
}

int P_Korvid_DefinitionsExtendInfo_Check(PyObject* object) {
    return P_KorvidCheck(object, P_KORVID_CLASS(DefinitionsExtendInfo));
}

void P_Korvid_DefinitionsExtendInfo_Dealloc(PyObject* self) { P_KorvidDeallocHeld<DefinitionsExtendInfo>(self); }

namespace {
namespace KORVID_UNITY_ID {

// Refers to the report inside the Python object, so it lasts only as long as self. Being const, it
// keeps the methods below from altering the report.
const DefinitionsExtendInfo& report(PyObject* self) { return P_KorvidValue<DefinitionsExtendInfo>(self); }

// The parameter points to a data member, not a function, and its type admits only sets of UUId, so
// naming memberships here would not compile.
template <std::set<Korvid::UUId> DefinitionsExtendInfo::*ids>
PyObject* idsOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUIdSet(report(self).*ids); });
}

// Registered with positional and keyword arguments, and reads none of them.
PyObject* memberships(PyObject* self, PyObject*, PyObject*) {
    return P_KorvidCall([self] {
        // The two converters apply to keys and values in turn: an entry k with ids a and b becomes
        // one dict item, the uuid k against the set of a and b.
        return P_Korvid::dictToPython(report(self).memberships, P_Korvid::wrapUUId, P_Korvid::wrapUUIdSet);
    });
}

PyObject* count(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython(report(self).count()); });
}

// The memberships function has three parameters while PyCFunction has two, so its row casts by way
// of void (*)(). METH_KEYWORDS then makes CPython call it with all three.
PyMethodDef methods[] = {
    {"concept_runtime_ids", idsOf<&DefinitionsExtendInfo::conceptRuntimeIds>, METH_NOARGS,
     "concept_runtime_ids($self)\n--\n\nReturn the set of runtime ID for all added concepts."},
    {"club_runtime_ids", idsOf<&DefinitionsExtendInfo::clubRuntimeIds>, METH_NOARGS,
     "club_runtime_ids($self)\n--\n\nReturn the set of runtime ID for all added clubs."},
    {"memberships", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(memberships)),
     METH_VARARGS | METH_KEYWORDS, "memberships($self)\n--\n\nReturn a dict[uuid, set[uuid]] for all memberships."},
    {"enumeration_runtime_ids", idsOf<&DefinitionsExtendInfo::enumerationRuntimeIds>, METH_NOARGS,
     "enumeration_runtime_ids($self)\n--\n\nReturn the set of runtime ID for all added enumerations."},
    {"structure_runtime_ids", idsOf<&DefinitionsExtendInfo::structureRuntimeIds>, METH_NOARGS,
     "structure_runtime_ids($self)\n--\n\nReturn the set of runtime ID for all structures."},
    {"attachment_runtime_ids", idsOf<&DefinitionsExtendInfo::attachmentRuntimeIds>, METH_NOARGS,
     "attachment_runtime_ids($self)\n--\n\nReturn the set of runtime ID for all added attachments."},
    {"count", count, METH_NOARGS, "count($self)\n--\n\nReturn the count of added definitions."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The definitions one database added to another's when they synchronized.\n\n"
                                  "The runtime ids added, per kind, plus the memberships between them and a\n"
                                  "count of the whole.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DefinitionsExtendInfo_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Sized for P_KorvidHeld, whose value pointer belongs to this object alone, unlike the shared_ptr
// holders of the registry classes. The size, the accessors and the deallocator must name the same
// struct.
PyType_Spec spec = {"korvid.DefinitionsExtendInfo", sizeof(P_KorvidHeld<DefinitionsExtendInfo>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(DefinitionsExtendInfo, KORVID_UNITY_ID::spec, nullptr)
