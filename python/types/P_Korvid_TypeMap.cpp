// The Python class korvid.TypeMap: map types, their key type and element type.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"

P_KORVID_SHARED_FAMILY(TypeMap, Korvid::TypeMap)

namespace {
namespace KORVID_UNITY_ID {

// Connects the shared type methods to the runtime map type. wrap serves types that already exist
// in C++, while construct below handles calls from Python.
struct Kind : P_KorvidSharedKind<Korvid::TypeMap> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeMap_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// Builds a map type from two Python type objects. The conversions run in order, key first, so when
// both arguments are wrong the error raised is the one about the key.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key_type", "element_type", nullptr};
    PyObject *keyObject = nullptr, *elementObject = nullptr;
    // OO accepts any two objects and checks just their number and names; whether they are types is
    // decided by requireType. Both references are borrowed from the arguments, so no exit path has
    // to release them.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO", P_KorvidKeywords(keywords), &keyObject, &elementObject))
        return nullptr;
    auto key = P_Korvid::requireType(keyObject);
    // Returning null tells CPython that an exception is set, so this relies on requireType having
    // raised one. The same holds for the element below.
    if (key == nullptr)
        return nullptr;
    auto element = P_Korvid::requireType(elementObject);
    if (element == nullptr)
        return nullptr;
    // The runtime call runs inside P_KorvidCall because a C++ exception must not unwind through
    // the interpreter's C frames. The lambda can capture key and element by reference since it
    // runs before construct returns.
    return P_KorvidCall([&] { return P_KorvidConstructShared(type, Korvid::TypeMap::make(key, element)); });
}

// The last four accessors give types derived from the two the map was built with. For map<string,
// int32>, item_type is tuple<string, int32>, items_type is vector<tuple<string, int32>>, keys_type
// is set<string> and values_type is vector<int32>.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "map<key_type, element_type>, with the names\nqualified against namespace \u2014 the global "
                         "namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "map<key_type, element_type>,\nqualified against namespace."),
    {"key_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::keyType>, METH_NOARGS,
     "key_type($self)\n--\n\nReturn the type of the keys the map is indexed by."},
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the type of the values the map holds \u2014 key_type() gives the keys."},
    {"item_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::itemType>, METH_NOARGS,
     "item_type($self)\n--\n\nReturn tuple<key_type, element_type>, the type of one entry."},
    {"items_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::itemsType>, METH_NOARGS,
     "items_type($self)\n--\n\nReturn vector<item_type>, the type a whole entry listing has."},
    {"keys_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::keysType>, METH_NOARGS,
     "keys_type($self)\n--\n\nReturn set<key_type>, the type a whole key listing has."},
    {"values_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeMap::valuesType>, METH_NOARGS,
     "values_type($self)\n--\n\nReturn vector<element_type>, the type a whole value listing has."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn the type map<key_type, element_type> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// Construction happens wholly in tp_new, so a map type is complete once the call returns and the
// table has no method that changes it.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeMap, Kind),
    {Py_tp_doc, const_cast<char*>("TypeMap(key_type, element_type)\n--\n\nThe map<key_type, element_type> type.\n\n"
                                  "key_type() and element_type() are the two Types it pairs; ValueMap\nbuilds values "
                                  "of it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeMap, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeMap, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
