// The Python class korvid.TypeClub: club types and the concepts that are their members.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"

P_KORVID_SHARED_FAMILY(TypeClub, Korvid::TypeClub)

namespace {
namespace KORVID_UNITY_ID {

// Plugs this class into the generic P_KorvidTypeKind code. wrap takes the pointer as an rvalue and
// moves it on, so a caller must not use its own pointer afterwards.
struct Kind : P_KorvidSharedKind<Korvid::TypeClub> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeClub_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// The O! format rejects an argument that is not a TypeConcept with TypeError before the runtime is
// reached. The body relies on that check when it reads other as a concept. other is a borrowed
// reference and must not be released here.
PyObject* isMember(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_concept", nullptr};
    PyObject* other = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeConcept)), &other))
        return nullptr;
    return P_KorvidCall([&] {
        // Kind::runtime reads a TypeClub, so it suits self but not other; the concept needs the
        // holder accessor for its own runtime class.
        return P_KorvidBool(Kind::runtime(self)->isMember(P_KorvidHolder<Korvid::TypeConcept>(other)));
    });
}

PyObject* members(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapTypeConceptList(Kind::runtime(self)->members()); });
}

// CPython reads rows until it meets a null name, so new methods go above the last row.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation, P_KORVID_DECLARED_REPRESENTATION_DOC),
    P_KORVID_TEXT_METHOD("description", Common::description, P_KORVID_DECLARED_DESCRIPTION_DOC),
    {"type_name", Common::typeName, METH_NOARGS, P_KORVID_TYPE_NAME_DOC},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeClub::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the club where it was declared."},
    P_KORVID_TEXT_METHOD("is_member", isMember,
                         "is_member($self, type_concept)\n--\n\nReturn True type_concept is a member."),
    {"members", members, METH_NOARGS, "members($self)\n--\n\nReturn the list of concepts."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn a type club or raise."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeClub, Kind),
    {Py_tp_doc, const_cast<char*>("A club type.\n\nNote: Not directly instantiable.")},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// With this flag korvid.TypeClub() raises TypeError, so Python code gets its clubs from C++ code
// such as wrap.
P_KORVID_SHARED_SPEC(TypeClub, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeClub, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
