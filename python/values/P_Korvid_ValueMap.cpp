// The Python class korvid.ValueMap: map values, seamless with a Python dict.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"
#include "P_KorvidValueIters.h"

#include "Korvid_TypeMap.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueTuple.h"

P_KORVID_VALUE_FAMILY(ValueMap)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueMap;
using MapPtr = std::shared_ptr<ValueMap>;
using ValuePtr = std::shared_ptr<Korvid::Value>;

// Traits for the shared container templates. It ties the runtime value and type classes to their
// Python classes, and supplies the constructor's keyword names, the decoder for the initial value
// and the wrapper for the result.
struct Kind : P_KorvidContainerKind<ValueMap, Korvid::TypeMap, P_KORVID_CLASS_SLOT(ValueMap),
                                    P_KORVID_CLASS_SLOT(TypeMap)> {
    static constexpr const char* root = "P_Korvid_ValueMap.tp_new";
    static constexpr const char* keywords[] = {"type_map", "initial_value", nullptr};
    static ValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeMap(path, object, type);
    }
    static PyObject* wrap(ValuePtr&& map) { return P_Korvid_ValueMap_New(std::move(map)); }
};
using Common = P_KorvidValueKind<Kind>;

// The returned pointer shares ownership, so the methods below can run conversions while the map
// stays alive.
MapPtr mapOf(PyObject* self) { return Common::shared(self); }
// Keys are checked against this map's own key type before they are looked up or stored, so the map
// compares like with like. In a map<int32, ...> the Python number 3 is checked as an int32.
ValuePtr keyOf(const MapPtr& map, PyObject* object) {
    return P_Korvid::checkValue(object, map->typeMap()->keyType());
}
// Converts without the cycle check, for values that are handed back rather than stored, such as
// the fallbacks of get and pop. Code that stores the result must call P_KorvidRefuseCycle too, as
// storedOf and setDefault do.
ValuePtr elementOf(const MapPtr& map, PyObject* object) {
    return P_Korvid::checkValue(object, map->typeMap()->elementType());
}
// What is about to be stored: converted, and never holding the map.
ValuePtr storedOf(const MapPtr& map, PyObject* object) { return P_KorvidRefuseCycle(*map, elementOf(map, object)); }
// The argument is converted as a whole and its members checked before the caller's update writes
// anything, so a bad entry in the middle leaves the map as it was.
std::shared_ptr<ValueMap> entriesOf(const MapPtr& map, PyObject* object) {
    return P_KorvidRefuseCycleInMembers(*map, P_Korvid::checkValueMap(object, map->typeMap()));
}

// Backs set(key, value); assignSubscript follows the same steps for m[key] = value.
PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "value", nullptr};
    PyObject *keyObject = nullptr, *valueObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO", P_KorvidKeywords(keywords), &keyObject, &valueObject))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        auto key = keyOf(map, keyObject);
        // Both conversions finish before map->set runs, so a key or value that is refused changes
        // nothing.
        map->set(key, storedOf(map, valueObject));
        Py_RETURN_NONE;
    });
}

// In the format, | starts the optional arguments and $ makes those after it keyword-only: at(k,
// encoded=False) is accepted, at(k, False) is not.
PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "encoded", nullptr};
    PyObject* keyObject = nullptr;
    // The p format stores a truth value through an int pointer, so this must be an int and not a
    // bool. It keeps its 1 when the argument is omitted.
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$p", P_KorvidKeywords(keywords), &keyObject, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        return P_Korvid::valueToPython(map->at(keyOf(map, keyObject)), encoded != 0);
    });
}

PyObject* setDefault(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "value", "encoded", nullptr};
    PyObject *keyObject = nullptr, *valueObject = nullptr;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|$p", P_KorvidKeywords(keywords), &keyObject, &valueObject,
                                     &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        auto key = keyOf(map, keyObject);
        // The value is converted before the lookup, so it has to fit the element type even when
        // the key is present and the value goes unused.
        auto value = elementOf(map, valueObject);
        // A value that will not be stored cannot create a cycle, so the check applies just to a
        // missing key. It has to come before map->setDefault, which does the insertion.
        if (!map->contains(key))
            P_KorvidRefuseCycle(*map, value);
        return P_Korvid::valueToPython(map->setDefault(key, value), encoded != 0);
    });
}

// Accepts whatever checkValueMap can turn into a map of this type.
PyObject* update(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        map->update(entriesOf(map, object));
        Py_RETURN_NONE;
    });
}

// Looks a key up without changing the map. The default may be given by position or by keyword,
// encoded by keyword alone.
PyObject* get(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "default", "encoded", nullptr};
    PyObject *keyObject = nullptr, *defaultObject = nullptr;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O$p", P_KorvidKeywords(keywords), &keyObject, &defaultObject,
                                     &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        auto key = keyOf(map, keyObject);
        // A null fallback stands for an omitted default. A given one is converted to the element
        // type, so the caller gets the same kind of result whether or not the key was found.
        ValuePtr fallback = defaultObject ? elementOf(map, defaultObject) : nullptr;
        auto value = map->get(key, fallback);
        // A null pointer carries no value to convert, so it is turned into None here.
        if (value == nullptr)
            Py_RETURN_NONE;
        return P_Korvid::valueToPython(value, encoded != 0);
    });
}

PyObject* pop(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "default", "encoded", nullptr};
    PyObject *keyObject = nullptr, *defaultObject = nullptr;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O$p", P_KorvidKeywords(keywords), &keyObject, &defaultObject,
                                     &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        auto key = keyOf(map, keyObject);
        // An explicit None counts as no default: pop(k, None) takes the same path as pop(k),
        // through the overload without a fallback.
        if (defaultObject == nullptr || defaultObject == Py_None)
            return P_Korvid::valueToPython(map->pop(key), encoded != 0);
        // The fallback is converted before the entry is removed, so a default of the wrong type
        // fails with the map still intact.
        auto fallback = elementOf(map, defaultObject);
        return P_Korvid::valueToPython(map->pop(key, fallback), encoded != 0);
    });
}

// The pair is wrapped as a Korvid value; there is no encoded argument here, unlike in get and pop.
PyObject* popItem(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapValue(mapOf(self)->popItem()); });
}

// Shared body of remove and discard, which take one key and return None. What happens for a
// missing key is decided by the member function passed in.
template <void (ValueMap::*member)(const ValuePtr&)>
PyObject* withKey(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", nullptr};
    PyObject* keyObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &keyObject))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        ((*map).*member)(keyOf(map, keyObject));
        Py_RETURN_NONE;
    });
}

// The named method form of the in operator; containsKey below does the same work for the operator
// itself.
PyObject* contains(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", nullptr};
    PyObject* keyObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &keyObject))
        return nullptr;
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        return P_KorvidBool(map->contains(keyOf(map, keyObject)));
    });
}

// Shared body of items, keys and values, which differ in the iterator factory alone. The factory
// gets a shared pointer of its own, not a borrowed reference to self.
template <PyObject* (*make)(MapPtr&&, bool)>
PyObject* iterator(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, true, encoded))
        return nullptr;
    return P_KorvidCall([&] { return make(mapOf(self), encoded != 0); });
}

// Shared body of min and max, both of which return a key of the map.
template <ValuePtr (ValueMap::*member)() const>
PyObject* bound(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, true, encoded))
        return nullptr;
    // Keys leave as copies: no Python code may change what orders the map.
    return P_KorvidCall([&] { return P_Korvid::valueToPython(Korvid::Value::copy(((*mapOf(self)).*member)()), encoded != 0); });
}

// Plain iteration yields keys, as with a dict. tp_iter receives no arguments, so the encoded flag
// is fixed at true; keys(encoded=False) gives the other form.
PyObject* iterate(PyObject* self) {
    return P_KorvidCall([&] { return P_Korvid_ValueMapKeysIter_New(mapOf(self), true); });
}

// Backs m[key]. There is no place for an encoded argument in this syntax, so the result takes the
// encoded form, the default of at.
PyObject* subscript(PyObject* self, PyObject* keyObject) {
    return P_KorvidCall([&] {
        auto map = mapOf(self);
        return P_Korvid::valueToPythonEncoded(map->at(keyOf(map, keyObject)));
    });
}

// One slot serves both m[key] = value and del m[key]; Python signals deletion by passing a null
// value. The result is an int status, 0 for success, which is why P_KorvidCallInt is used.
int assignSubscript(PyObject* self, PyObject* keyObject, PyObject* valueObject) {
    return P_KorvidCallInt([&] {
        auto map = mapOf(self);
        auto key = keyOf(map, keyObject);
        if (valueObject == nullptr)
            map->remove(key);
        else
            map->set(key, storedOf(map, valueObject));
        return 0;
    });
}

// The slot answers with 1 or 0 and leaves negative results for errors, so the bool is spelled out
// as an int.
int containsKey(PyObject* self, PyObject* keyObject) {
    return P_KorvidCallInt([&] {
        auto map = mapOf(self);
        return map->contains(keyOf(map, keyObject)) ? 1 : 0;
    });
}

// The interpreter also calls these with the map on the right ({} | m):
// only a map on the left is an operand.
PyObject* unite(PyObject* left, PyObject* right) {
    return P_KorvidCall([&]() -> PyObject* {
        if (P_KorvidHeldValue(left, P_KORVID_CLASS(ValueMap)) == nullptr)
            Py_RETURN_NOTIMPLEMENTED;
        auto map = mapOf(left);
        // The right operand is converted to the left map's type, so a plain dict works there and
        // the result has the type of the left operand.
        auto other = P_Korvid::checkValueMap(right, map->typeMap());
        // The entries go into a copy, so m | other leaves m unchanged. On a shared key the right
        // side wins: {1: a, 2: b} | {2: c} gives {1: a, 2: c}.
        auto result = map->copy();
        // No cycle check is needed: result was created a moment ago, so nothing in other can hold
        // it.
        result->update(other);
        return P_Korvid_ValueMap_New(std::move(result));
    });
}

PyObject* uniteInPlace(PyObject* left, PyObject* right) {
    return P_KorvidCall([&]() -> PyObject* {
        if (P_KorvidHeldValue(left, P_KORVID_CLASS(ValueMap)) == nullptr)
            Py_RETURN_NOTIMPLEMENTED;
        auto map = mapOf(left);
        // Here the map itself is written, and the right side may already contain it, so the
        // entries go through the cycle check that unite can do without.
        map->update(entriesOf(map, right));
        // Python binds the name to whatever |= returns, so this must be the left object. The
        // caller takes over the returned reference, hence a new one.
        return Py_NewRef(left);
    });
}

// Methods that take the encoded flag append P_KORVID_ENCODED_DOC to their docstring. Keep the
// signature text in step with the format string of the function, since Python does not compare
// them.
PyMethodDef methods[] = {
    P_KORVID_VALUE_TEXT_ROWS(Kind, "Return the value written out: the entries between braces, as key: value,\ncomma "
                                   "separated."),
    P_KORVID_VALUE_COPY_ROW(Kind),
    {"type_map", P_KorvidValueType<Kind, &ValueMap::typeMap>, METH_NOARGS, "type_map($self)\n--\n\nReturn the type map<key_type, element_type>."},
    P_KORVID_VALUE_CAST_ROW(Kind, "a map"),
    P_KORVID_TEXT_METHOD("set", set, "set($self, key, value)\n--\n\nSet the value for a key."),
    P_KORVID_TEXT_METHOD("at", at, "at($self, key, *, encoded=True)\n--\n\nReturn the value for a key." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("setdefault", setDefault,
                             "setdefault($self, key, value, *, encoded=True)\n--\n\nReturn the value for key, inserting "
                             "value first if the map has no such key." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("update", update,
                             "update($self, value)\n--\n\nWrite every entry of value into the map, replacing the keys "
                             "already\nthere."),
    P_KORVID_TEXT_METHOD("get", get,
                             "get($self, key, default=None, *, encoded=True)\n--\n\nReturn the value associated with the "
                             "key or default." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("pop", pop,
                             "pop($self, key, default=None, *, encoded=True)\n--\n\nRemove the entry at key and return "
                             "its value.\nReturn default when the map holds no such key, or raise when no\ndefault is "
                             "given." P_KORVID_ENCODED_DOC),
    {"popitem", popItem, METH_NOARGS,
     "popitem($self)\n--\n\nRemove and return a (key, value) pair as a 2-tuple. Raises error if the\nmap is empty."},
    {"clear", P_KorvidValueAction<Kind, &ValueMap::clear>, METH_NOARGS, "clear($self)\n--\n\nRemove all items."},
    P_KORVID_TEXT_METHOD("remove", withKey<&ValueMap::remove>, "remove($self, key)\n--\n\nRemove the key or raises."),
    P_KORVID_TEXT_METHOD("discard", withKey<&ValueMap::discard>,
                             "discard($self, key)\n--\n\nRemove the key if present."),
    {"empty", P_KorvidValueBool<Kind, &ValueMap::empty>, METH_NOARGS, "empty($self)\n--\n\nReturn True if the container is empty."},
    {"size", P_KorvidValueSize<Kind, &ValueMap::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    P_KORVID_TEXT_METHOD("items", iterator<P_Korvid_ValueMapItemsIter_New>,
                             "items($self, *, encoded=True)\n--\n\nReturn a MapItemsIter." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("keys", iterator<P_Korvid_ValueMapKeysIter_New>,
                             "keys($self, *, encoded=True)\n--\n\nReturn a MapKeysIter." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("values", iterator<P_Korvid_ValueMapValuesIter_New>,
                             "values($self, *, encoded=True)\n--\n\nReturn a MapValuesIter." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("min", bound<&ValueMap::min>,
                             "min($self, *, encoded=True)\n--\n\nReturn the min key." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("max", bound<&ValueMap::max>,
                             "max($self, *, encoded=True)\n--\n\nReturn the max key." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("contains", contains,
                             "contains($self, key)\n--\n\nReturn True if the map holds an entry at key."),
    {nullptr, nullptr, 0, nullptr},
};

// Sq_contains is filled in although the type is a mapping: without it the in operator would fall
// back to walking the iterator key by key instead of asking the map.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueMap, Kind),
    {Py_tp_doc, const_cast<char*>("ValueMap(type_map [, initial_value])\n--\n\nA value of type map<key_type, element_type>. "
                                  "Seamless with a Python\ndict[object, object].\n\nIterates in sorted key order, not "
                                  "insertion order. Or use\nValue.create(type_map [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_tp_iter, reinterpret_cast<void*>(iterate)},
    {Py_mp_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_mp_subscript, reinterpret_cast<void*>(subscript)},
    {Py_mp_ass_subscript, reinterpret_cast<void*>(assignSubscript)},
    {Py_sq_contains, reinterpret_cast<void*>(containsKey)},
    {Py_nb_or, reinterpret_cast<void*>(unite)},
    {Py_nb_inplace_or, reinterpret_cast<void*>(uniteInPlace)},
    {0, nullptr},
};

// No instantiation flag as for ValueKey, since tp_new lets Python code construct maps directly.
P_KORVID_VALUE_SPEC(ValueMap, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueMap, KORVID_UNITY_ID::spec)
