// The Python class korvid.TypeVariant: variant types and their alternatives.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeVariant.h"

// Must stay above Kind, which refers to P_Korvid_TypeVariant_New.
P_KORVID_SHARED_FAMILY(TypeVariant, Korvid::TypeVariant)

namespace {
namespace KORVID_UNITY_ID {

// Selects Korvid::TypeVariant as the runtime type for the shared templates and for types() below.
struct Kind : P_KorvidSharedKind<Korvid::TypeVariant> {
    // Takes over the caller's reference by moving it into the Python object.
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeVariant_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Shares its argument handling with TypeTuple. The differences are the error wording and the
    // final true, where the tuple passes false, so a change in the helper has to be tried with
    // both.
    return P_KorvidNewOfTypes<Korvid::TypeVariant>(type, args, kwargs, "types must be a sequence, not %s", true);
}

PyObject* types(PyObject* self, PyObject*) {
    // The alternatives are turned into Python objects by P_KorvidTypeList, the helper the tuple
    // class uses for its members.
    return P_KorvidCall([&] { return P_KorvidTypeList(Kind::runtime(self)->types()); });
}

// Unlike the other containers, representation and description give different texts: for the
// alternatives int32 and string the first is int32|string and the second variant<int32, string>.
// Code that compares or stores one form should not be given the other.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as T0|T1|..., "
                         "with the names qualified against\nnamespace \u2014 the global namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the variant spelled out as variant<T0, "
                         "T1, ...>.\n\nrepresentation() gives the bare T0|T1|... instead. namespace qualifies the\n"
                         "names."),
    {"types", types, METH_NOARGS, "types($self)\n--\n\nReturn the list of types."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn a type variant<T0, ...> or raise."),
    {nullptr, nullptr, 0, nullptr},
};

// The local construct serves as tp_new, since the argument is a sequence of types and not one
// type.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeVariant, Kind),
    {Py_tp_doc, const_cast<char*>("TypeVariant(types)\n--\n\nThe variant<T0, ...> type.\n\ntypes() gives the "
                                  "alternatives, each a Type; ValueVariant builds values\nof it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeVariant, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Refers to spec through KORVID_UNITY_ID because this line lies outside that namespace.
P_KORVID_REGISTER(TypeVariant, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
