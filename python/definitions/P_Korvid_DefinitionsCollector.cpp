// korvid.DefinitionsCollector: gathers the declared types that attachments,
// prototypes, descriptors and types reference, for DefinitionsConst.extract.

#include "P_KorvidDefinitions.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_TypeStructureDescriptor.h"

#include <vector>

// Exposes a collector that gathers referenced types over several calls and then reports what it
// found. The collect methods check their Python argument, unwrap it and pass it to the C++
// collector with a context string; the id and flag getters read the state built up so far. That
// state lives in the shared C++ object behind self, so successive calls work on the same
// collection. Python code cannot construct the class and receives instances from elsewhere.
P_KORVID_SHARED_FAMILY(DefinitionsCollector, Korvid::DefinitionsCollector)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::DefinitionsCollector;

// The reference points into the object self holds and must not outlive self.
DefinitionsCollector& collector(PyObject* self) { return *P_KorvidHolder<DefinitionsCollector>(self); }

// The getter is a template argument, so each instantiation is a plain function that fits a
// METH_NOARGS row: idsOf<&DefinitionsCollector::clubRuntimeIds> needs no code of its own. Only
// const getters returning a reference to a set of UUIDs fit.
template <const std::set<Korvid::UUId>& (DefinitionsCollector::*ids)() const>
PyObject* idsOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUIdSet((collector(self).*ids)()); });
}

// Does the same for the getters that return bool.
template <bool (DefinitionsCollector::*flag)() const>
PyObject* flagOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool((collector(self).*flag)()); });
}

// Accepts whatever requireType can resolve to a type, hence the plain "O" in the format instead of
// a class test.
PyObject* collectType(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto type = P_Korvid::requireType(object);
    // The null return relies on requireType having set the Python error; the collector is still
    // untouched here.
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // The first argument is the context string, here the name of the Python method.
        collector(self).collectType("collect_type", type);
        Py_RETURN_NONE;
    });
}

// One korvid object of the class `stored`, collected under `context`.
template <class Runtime, void (DefinitionsCollector::*collect)(const std::string&, const Runtime&)>
PyObject* collectOne(PyObject* self, PyObject* args, PyObject* kwargs, const char* keyword, PyTypeObject* stored,
                     const char* context) {
    // The array is not static because keyword is a run-time argument; a static one would keep the
    // name from the first call.
    const char* keywords[] = {keyword, nullptr};
    PyObject* object = nullptr;
    // stored must be the class whose objects hold a Runtime. The compiler cannot check that
    // pairing, and the holder access below depends on it.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), P_KorvidClass(stored), &object))
        return nullptr;
    // The collect function receives a reference to the object, not its shared pointer, so this
    // call passes on no ownership.
    return P_KorvidCall([&] {
        (collector(self).*collect)(context, *P_KorvidHolder<Runtime>(object));
        Py_RETURN_NONE;
    });
}

// Template arguments choose the C++ type and collect function; the call supplies the matching
// keyword, Python class and context.
PyObject* collectStructureDescriptor(PyObject* self, PyObject* args, PyObject* kwargs) {
    return collectOne<Korvid::TypeStructureDescriptor, &DefinitionsCollector::collectStructureDescriptor>(
        self, args, kwargs, "type_structure_descriptor", P_KORVID_CLASS(TypeStructureDescriptor),
        "collect_descriptor");
}

PyObject* collectPrototype(PyObject* self, PyObject* args, PyObject* kwargs) {
    return collectOne<Korvid::FunctionPrototype, &DefinitionsCollector::collectPrototype>(
        self, args, kwargs, "prototype", P_KORVID_CLASS(FunctionPrototype), "collect_prototype");
}

// To add another single-object collector, follow this shape and change all five parts together:
// type, function, keyword, class and context.
PyObject* collectAttachment(PyObject* self, PyObject* args, PyObject* kwargs) {
    return collectOne<Korvid::Attachment, &DefinitionsCollector::collectAttachment>(
        self, args, kwargs, "attachment", P_KORVID_CLASS(Attachment), "collect_attachment");
}

// Every item is checked before anything is collected: one bad item leaves
// the collector as it was. The sequence's own failures (its length or an
// item that cannot be fetched) come back as they are.
PyObject* collectPrototypes(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"prototypes", nullptr};
    PyObject* sequence = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &sequence))
        return nullptr;
    // Refuses sets, dicts and generators. A str counts as a sequence and gets past this test, so
    // "ab" fails later, at element 0.
    if (!PySequence_Check(sequence)) {
        PyErr_Format(PyExc_TypeError, "prototypes must be a sequence, not %s", Py_TYPE(sequence)->tp_name);
        return nullptr;
    }
    return P_KorvidCall([&] {
        // May run the object's own __len__, so it can fail; -1 then means that a Python error is
        // already set.
        const Py_ssize_t count = PySequence_Size(sequence);
        if (count < 0)
            P_KorvidThrowPythonError();
        std::vector<std::shared_ptr<Korvid::FunctionPrototype>> prototypes;
        prototypes.reserve(static_cast<std::size_t>(count));
        // The count is read once. If the sequence shrinks meanwhile, fetching an item fails and
        // ends the call; items added meanwhile are not seen.
        for (Py_ssize_t index = 0; index < count; ++index) {
            // Gives a new reference, which both the failing and the normal path below must
            // release.
            PyObject* item = PySequence_GetItem(sequence, index);
            if (item == nullptr)
                P_KorvidThrowPythonError();
            const int isPrototype = P_KorvidCheck(item, P_KORVID_CLASS(FunctionPrototype));
            // There are three outcomes: 1 is a match, 0 is another class, for which the TypeError
            // is made here, and any other value relies on the error the check itself left.
            if (isPrototype != 1) {
                if (isPrototype == 0)
                    PyErr_Format(PyExc_TypeError, "element at index %ld must be a FunctionPrototype, not %s",
                                 static_cast<long>(index), Py_TYPE(item)->tp_name);
                // Released after the message is formatted, since that reads the item's type name,
                // and before the throw, which leaves the loop.
                Py_DECREF(item);
                P_KorvidThrowPythonError();
            }
            // Copies the shared pointer, so the prototype survives the release of item even when
            // the sequence creates its elements on access.
            prototypes.push_back(P_KorvidHolder<Korvid::FunctionPrototype>(item));
            Py_DECREF(item);
        }
        // The collector first changes here, after the whole list has passed. An empty sequence
        // arrives as an empty vector.
        collector(self).collectPrototypes("collect_prototypes", prototypes);
        Py_RETURN_NONE;
    });
}

// The getters use METH_NOARGS and the template instances directly, while the collect methods take
// keywords. The null row ends the table.
PyMethodDef methods[] = {
    {"concept_runtime_ids", idsOf<&DefinitionsCollector::conceptRuntimeIds>, METH_NOARGS,
     "concept_runtime_ids($self)\n--\n\nReturn the set of uuid for collected concepts."},
    {"club_runtime_ids", idsOf<&DefinitionsCollector::clubRuntimeIds>, METH_NOARGS,
     "club_runtime_ids($self)\n--\n\nReturn the set of uuid for collected clubs."},
    {"enumeration_runtime_ids", idsOf<&DefinitionsCollector::enumerationRuntimeIds>, METH_NOARGS,
     "enumeration_runtime_ids($self)\n--\n\nReturn the set of uuid for collected enumerations."},
    {"structure_runtime_ids", idsOf<&DefinitionsCollector::structureRuntimeIds>, METH_NOARGS,
     "structure_runtime_ids($self)\n--\n\nReturn the set of uuid for collected structures."},
    P_KORVID_DOCUMENT_METHOD("collect_type", collectType, P_KorvidKeywordArguments,
                             "collect_type($self, type)\n--\n\nCollect the types referenced by the type."),
    P_KORVID_DOCUMENT_METHOD("collect_structure_descriptor", collectStructureDescriptor, P_KorvidKeywordArguments,
                             "collect_structure_descriptor($self, type_structure_descriptor)\n--\n\n"
                             "Collect the types type_structure_descriptor references, transitively."),
    P_KORVID_DOCUMENT_METHOD("collect_prototype", collectPrototype, P_KorvidKeywordArguments,
                             "collect_prototype($self, prototype)\n"
                             "--\n\n"
                             "Collect the types referenced by the prototype."),
    P_KORVID_DOCUMENT_METHOD("collect_prototypes", collectPrototypes, P_KorvidKeywordArguments,
                             "collect_prototypes($self, prototypes)\n--\n\n"
                             "Collect the types referenced by the list of prototypes."),
    P_KORVID_DOCUMENT_METHOD("collect_attachment", collectAttachment, P_KorvidKeywordArguments,
                             "collect_attachment($self, attachment)\n--\n\n"
                             "Collect the types referenced by the attachment."),
    {"has_any", flagOf<&DefinitionsCollector::hasAny>, METH_NOARGS,
     "has_any($self)\n--\n\nReturn True if the type any was collected."},
    {"has_any_concept", flagOf<&DefinitionsCollector::hasAnyConcept>, METH_NOARGS,
     "has_any_concept($self)\n--\n\nReturn True if the type any_concept was collected."},
    {nullptr, nullptr, 0, nullptr},
};

// There is no Py_tp_new slot, in line with the flag in the spec below.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Collects the types a subset of definitions references.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DefinitionsCollector_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The flag makes a call to the class from Python raise TypeError. Without it the type could
// inherit object's constructor and yield an instance that wraps no collector.
PyType_Spec spec = {"korvid.DefinitionsCollector", sizeof(P_KorvidShared<DefinitionsCollector>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Uses the spec, so it has to follow the unnamed namespace.
P_KORVID_REGISTER(DefinitionsCollector, KORVID_UNITY_ID::spec, nullptr)
