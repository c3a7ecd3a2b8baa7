#pragma once
// The iterators of the ordered containers (the three of a map, the one of a
// set), written once: each walks the tree in order. The size test comes
// first (its text is the iterator's own); then the container's count of
// insertions and removals, so that a change that keeps the size never leaves
// the iterator on an entry the container no longer holds.

#include "P_KorvidContainer.h"
#include "P_KorvidValueIters.h"

#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"

#include <type_traits>
#include <utility>

// The tree of each container.
inline const Korvid::ValueMap::Entries& P_KorvidTree(const Korvid::ValueMap& map) { return map.entries(); }
inline const Korvid::ValueSet::Elements& P_KorvidTree(const Korvid::ValueSet& set) { return set.elements(); }

template <class Container>
struct P_KorvidTreeIterRecord {
    using Position = typename std::remove_reference_t<decltype(P_KorvidTree(std::declval<const Container&>()))>::const_iterator;
    std::shared_ptr<Container> container;
    Position position;
    uint64_t modifications;
};

// The map's items iterator stores the flag first; the others the size first.
template <class Container>
struct P_KorvidFlagFirstIterObject {
    PyObject_HEAD
    P_KorvidTreeIterRecord<Container>* record;
    int encoded;
    uint64_t sizeAtStart;
};
template <class Container>
struct P_KorvidSizeFirstIterObject {
    PyObject_HEAD
    P_KorvidTreeIterRecord<Container>* record;
    uint64_t sizeAtStart;
    int encoded;
};

// Kind: `Container`, `Object`, `sizeText`, `changedText` and
//   static PyObject* item(const <tree>::value_type& entry, bool encoded);
template <class Kind>
struct P_KorvidTreeIter {
    using Container = typename Kind::Container;
    using Object = typename Kind::Object;
    static Object* of(PyObject* self) { return reinterpret_cast<Object*>(self); }

    static PyObject* make(PyTypeObject* type, const char* name, std::shared_ptr<Container>&& container, bool encoded) {
        auto record = std::make_unique<P_KorvidTreeIterRecord<Container>>();
        record->position = P_KorvidTree(*container).begin();
        record->modifications = container->modifications();
        const uint64_t size = container->size();
        record->container = std::move(container);
        PyObject* object = P_KorvidAllocate(type, name);
        if (object == nullptr)
            return nullptr;
        of(object)->record = record.release();
        of(object)->encoded = encoded ? 1 : 0;
        of(object)->sizeAtStart = size;
        return object;
    }
    static void dealloc(PyObject* self) {
        delete of(self)->record;
        of(self)->record = nullptr;
        P_KorvidDeallocBare(self);
    }
    static PyObject* next(PyObject* self) {
        return P_KorvidCall([&]() -> PyObject* {
            Object* iter = of(self);
            auto& record = *iter->record;
            if (record.container->size() != iter->sizeAtStart)
                P_KorvidThrow(PyExc_RuntimeError, Kind::sizeText);
            if (record.container->modifications() != record.modifications)
                P_KorvidThrow(PyExc_RuntimeError, Kind::changedText);
            if (record.position == P_KorvidTree(*record.container).end()) {
                PyErr_SetNone(PyExc_StopIteration);
                return nullptr;
            }
            PyObject* item = Kind::item(*record.position, iter->encoded != 0);
            if (item != nullptr)
                ++record.position;
            return item;
        });
    }
};

#define P_KORVID_TREE_ITER_FILE(Name, KindName, doc)                                                \
    namespace {                                                                                    \
    namespace KORVID_UNITY_ID {                                                                    \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidTreeIter<KindName>::dealloc)},              \
        {Py_tp_iter, reinterpret_cast<void*>(P_KorvidIterSelf)},                                   \
        {Py_tp_iternext, reinterpret_cast<void*>(P_KorvidTreeIter<KindName>::next)},                \
        {Py_tp_doc, const_cast<char*>(doc "\n\nNote: Not directly instantiable.")},                \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(KindName::Object), 0, P_KORVID_ITER_FLAGS, slots}; \
    }                                                                                             \
    }                                                                                              \
    P_KORVID_REGISTER(Name, KORVID_UNITY_ID::spec, nullptr)                                        \
    int P_Korvid_##Name##_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(Name)); } \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<KindName::Container>&& map, bool encoded) {      \
        return P_KorvidTreeIter<KindName>::make(P_KORVID_CLASS(Name), "korvid." #Name,     \
                                               std::move(map), encoded);                           \
    }
