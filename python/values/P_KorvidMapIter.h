#pragma once
// The three iterators of a map, written once: each walks the entries in key
// order. The size test comes first (its text is the iterator's own); then
// the map's count of insertions and removals, so that a change that keeps
// the size never leaves the iterator on an entry the map no longer holds.

#include "P_KorvidContainer.h"
#include "P_KorvidValueIters.h"

#include "Korvid_ValueMap.h"

struct P_KorvidMapIterRecord {
    std::shared_ptr<Korvid::ValueMap> container;
    Korvid::ValueMap::Entries::const_iterator position;
    uint64_t modifications;
};

// Items store the flag first, keys and values the size first.
struct P_KorvidMapItemsIterObject {
    PyObject_HEAD
    P_KorvidMapIterRecord* record;
    int encoded;
    uint64_t sizeAtStart;
};
struct P_KorvidMapKeysIterObject {
    PyObject_HEAD
    P_KorvidMapIterRecord* record;
    uint64_t sizeAtStart;
    int encoded;
};

// Kind: `Object`, `sizeText`, `changedText` and
//   static PyObject* item(const Entries::value_type& entry, bool encoded);
template <class Kind>
struct P_KorvidMapIter {
    using Object = typename Kind::Object;
    static Object* of(PyObject* self) { return reinterpret_cast<Object*>(self); }

    static PyObject* make(PyTypeObject* type, const char* name, std::shared_ptr<Korvid::ValueMap>&& map, bool encoded) {
        auto record = std::make_unique<P_KorvidMapIterRecord>();
        record->position = map->entries().begin();
        record->modifications = map->modifications();
        const uint64_t size = map->size();
        record->container = std::move(map);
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
            P_KorvidMapIterRecord& record = *iter->record;
            if (record.container->size() != iter->sizeAtStart)
                P_KorvidThrow(PyExc_RuntimeError, Kind::sizeText);
            if (record.container->modifications() != record.modifications)
                P_KorvidThrow(PyExc_RuntimeError, Kind::changedText);
            if (record.position == record.container->entries().end()) {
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

#define P_KORVID_MAP_ITER_FILE(Name, KindName, doc)                                                \
    PyTypeObject* P_Korvid_##Name##_TypeObject = nullptr;                                          \
    namespace {                                                                                    \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidMapIter<KindName>::dealloc)},              \
        {Py_tp_iter, reinterpret_cast<void*>(P_KorvidIterSelf)},                                   \
        {Py_tp_iternext, reinterpret_cast<void*>(P_KorvidMapIter<KindName>::next)},                \
        {Py_tp_doc, const_cast<char*>(doc "\n\nNote: Not directly instantiable.")},                \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(KindName::Object), 0, P_KORVID_ITER_FLAGS, slots}; \
    }                                                                                              \
    P_KORVID_REGISTER(Name, spec, nullptr)                                                         \
    int P_Korvid_##Name##_Check(PyObject* object) { return P_KorvidCheck(object, P_Korvid_##Name##_TypeObject); } \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::ValueMap>&& map, bool encoded) {       \
        return P_KorvidMapIter<KindName>::make(P_Korvid_##Name##_TypeObject, "korvid." #Name,     \
                                               std::move(map), encoded);                           \
    }
