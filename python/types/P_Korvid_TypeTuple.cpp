// The Python class korvid.TypeTuple: tuple types and their member types.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeTuple.h"

// Comes first because the wrap function below needs P_Korvid_TypeTuple_New to be declared.
P_KORVID_SHARED_FAMILY(TypeTuple, Korvid::TypeTuple)

namespace {
namespace KORVID_UNITY_ID {

// Connects the shared templates to Korvid::TypeTuple and gives types() its access to the C++
// object.
struct Kind : P_KorvidSharedKind<Korvid::TypeTuple> {
    // Consumes the caller's pointer and moves it into the new wrapper.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeTuple_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // A tuple takes a sequence of member types, which the single-type constructor shared by
    // optional, set and vector cannot accept. TypeVariant calls the same helper with its own
    // message and with true as the last argument. The message keeps one %s for the helper to fill
    // in.
    return P_KorvidNewOfTypes<Korvid::TypeTuple>(type, args, kwargs, "types must be seq, not %s", false);
}

// CPython passes null as the second argument of a METH_NOARGS function, so it stays unnamed.
PyObject* types(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidTypeList(Kind::runtime(self)->types()); });
}

// types is written by hand above because it returns a list, while the accessor templates used
// elsewhere return a single type, string, size or truth value.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as tuple<T0, T1, "
                         "...>, with the names\nqualified against namespace \u2014 the global namespace when it is "
                         "None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): tuple<T0, "
                         "T1, ...>,\nqualified against namespace."),
    {"types", types, METH_NOARGS, "types($self)\n--\n\nReturn the list of types."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn a type tuple<T0, ...> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// tp_new is the local construct, cast to void* as the slot table requires; the zero slot closes
// the list.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeTuple, Kind),
    {Py_tp_doc, const_cast<char*>("TypeTuple(types)\n--\n\nThe tuple<T0, ...> type.\n\ntypes() gives the members, each "
                                  "a Type; ValueTuple builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeTuple, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeTuple, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
