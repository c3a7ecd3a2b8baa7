// The Python class korvid.ValueKey: key values, their instance id and concept.
#include "P_KorvidContainer.h"

#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueKey.h"

P_KORVID_VALUE_FAMILY(ValueKey)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueKey;
using KeyPtr = std::shared_ptr<ValueKey>;

// Traits for the shared P_KorvidValueKind and method-row templates: Runtime names the C++ class
// behind the Python object, and wrap turns such a value into its Python form.
struct Kind {
    using Runtime = ValueKey;
    static PyObject* wrap(P_KorvidValuePtr&& key) { return P_Korvid_ValueKey_New(std::move(key)); }
};
using Common = P_KorvidValueKind<Kind>;

// Hands out a shared pointer rather than a raw one, so the key stays alive for as long as the
// caller holds the result.
KeyPtr keyOf(PyObject* self) { return Common::shared(self); }

// Static factory, hence the unused first parameter. The parser checks type_concept against its
// class, which is what allows the holder to be read from the object below; instance_id is taken as
// a plain object and checked by checkUUId.
PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_concept", "instance_id", nullptr};
    PyObject *conceptObject = nullptr, *idObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeConcept)), &conceptObject, &idObject))
        return nullptr;
    // A failed parse has already set the Python error, so it can return nullptr directly. Work
    // that may throw runs inside P_KorvidCall, because a C++ exception must not travel through the
    // interpreter's C frames.
    return P_KorvidCall([&] {
        const auto& conceptType = P_KorvidHolder<Korvid::TypeConcept>(conceptObject);
        auto typeKey = Korvid::TypeKey::make(conceptType);
        // An omitted argument leaves idObject null, and an explicit None is treated the same way:
        // create(c) and create(c, None) both take a new id, while create(c, some_id) goes through
        // checkUUId.
        const Korvid::UUId id = idObject == nullptr || idObject == Py_None ? Korvid::UUId::create()
                                                                            : P_Korvid::checkUUId(idObject);
        // conceptType is needed here a second time after the key type was built from it, so it
        // must not be moved from earlier. typeKey has no later use and can be moved.
        return P_Korvid_ValueKey_New(ValueKey::make(std::move(typeKey), conceptType, id));
    });
}

PyObject* keys(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The list holds C++ key pointers; the lambda wraps them one by one as korvid.ValueKey
        // objects.
        return P_Korvid::listToPython(ValueKey::keys(keyOf(object)),
                                      [](KeyPtr key) { return P_Korvid_ValueKey_New(std::move(key)); });
    });
}

PyObject* instanceId(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapUUId(keyOf(self)->instanceId()); });
}
// One body for the conversions that take no argument. The member function is a template argument,
// so each table row gets its own plain function with the signature METH_NOARGS expects.
template <KeyPtr (ValueKey::*member)() const>
PyObject* converted(PyObject* self, PyObject*) {
    // The temporary pointer from keyOf lives until the end of the full expression, so the key
    // survives the member call and the wrapping of its result.
    return P_KorvidCall([&] { return P_Korvid_ValueKey_New(((*keyOf(self)).*member)()); });
}

// The conversions of one type argument of the class `typeClass`.
template <class Target, class Answer>
PyObject* withTarget(PyObject* self, PyObject* args, PyObject* kwargs, const char* keyword, PyTypeObject* typeClass,
                     Answer&& answer) {
    // Not static, unlike the other keyword arrays: its first entry comes from a parameter, and a
    // static array would keep the name passed on the first call.
    const char* keywords[] = {keyword, nullptr};
    PyObject* object = nullptr;
    // typeClass and Target must describe the same type. The parser checks the object against
    // typeClass, and the holder is then read as Target with no further check here.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), P_KorvidClass(typeClass), &object))
        return nullptr;
    return P_KorvidCall([&] { return answer(*keyOf(self), P_KorvidHolder<Target>(object)); });
}

// The callers of withTarget differ in keyword, class and lambda. Here the lambda wraps a key; in
// isMember it returns a Python bool instead.
PyObject* toClubKey(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withTarget<Korvid::TypeClub>(self, args, kwargs, "type_club", P_KORVID_CLASS(TypeClub),
                                        [](const ValueKey& key, const std::shared_ptr<Korvid::TypeClub>& club) {
                                            return P_Korvid_ValueKey_New(key.toClubKey(club));
                                        });
}
PyObject* isMember(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withTarget<Korvid::TypeConcept>(self, args, kwargs, "target_concept", P_KORVID_CLASS(TypeConcept),
                                           [](const ValueKey& key, const std::shared_ptr<Korvid::TypeConcept>& target) {
                                               return P_KorvidBool(key.isMember(target));
                                           });
}
PyObject* toMemberKey(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withTarget<Korvid::TypeConcept>(self, args, kwargs, "target_concept", P_KORVID_CLASS(TypeConcept),
                                           [](const ValueKey& key, const std::shared_ptr<Korvid::TypeConcept>& target) {
                                               return P_Korvid_ValueKey_New(key.toMemberKey(target));
                                           });
}
PyObject* toKey(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withTarget<Korvid::TypeKey>(self, args, kwargs, "type_key", P_KORVID_CLASS(TypeKey),
                                       [](const ValueKey& key, const std::shared_ptr<Korvid::TypeKey>& target) {
                                           return P_Korvid_ValueKey_New(key.toKey(target));
                                       });
}

// A key is compared only with keys: never equal to its id's text.
PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // The lambda spells out its return type because its branches return a null pointer constant as
    // well as objects, from which no single type could be deduced.
    return P_KorvidCall([&]() -> PyObject* {
        // The check has three outcomes: negative for an error that is already set, zero for an
        // object that is not a key, positive for a key.
        const int found = P_KorvidCheck(other, P_KORVID_CLASS(ValueKey));
        if (found < 0)
            return nullptr;
        // NotImplemented lets Python try the other operand and then fall back: with a str on the
        // right, == ends up False and < raises TypeError.
        if (found == 0)
            Py_RETURN_NOTIMPLEMENTED;
        return P_Korvid::richCompareValue(Common::held(self), other, op);
    });
}

// Rows for plain getters pass the member as a template argument and need no function of their own.
// In each docstring the text before the -- line is the signature Python shows for the method. The
// table must outlive the type, which keeps pointers into it, and the all-null row has to stay last
// because it ends the table.
PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the instance uuid.", "a key"),
    P_KORVID_STATIC_METHOD("create", create,
                           "create($module, type_concept, instance_id=None)\n--\n\nReturn a key naming an instance of "
                           "type_concept \u2014 instance_id, or a\nfresh uuid when it is None."),
    P_KORVID_STATIC_METHOD("keys", keys,
                           "keys($module, key)\n--\n\nReturn key and every key above it, from the instance up to its "
                           "root\nconcept."),
    {"instance_id", instanceId, METH_NOARGS, "instance_id($self)\n--\n\nReturn the uuid of the instance."},
    {"type_concept", P_KorvidValueType<Kind, &ValueKey::typeConcept>, METH_NOARGS, "type_concept($self)\n--\n\nReturn the type of the concept."},
    {"type_key", P_KorvidValueType<Kind, &ValueKey::typeKey>, METH_NOARGS, "type_key($self)\n--\n\nReturn the TypeKey."},
    {"has_parent_key", P_KorvidValueBool<Kind, &ValueKey::hasParentKey>, METH_NOARGS,
     "has_parent_key($self)\n--\n\nReturn True if a parent key is available."},
    {"to_parent_key", converted<&ValueKey::toParentKey>, METH_NOARGS,
     "to_parent_key($self)\n--\n\nReturn value as a key<parent_concept>, or raise if it is not one."},
    {"to_concept_key", converted<&ValueKey::toConceptKey>, METH_NOARGS,
     "to_concept_key($self)\n--\n\nReturn a key<type_concept>."},
    P_KORVID_TEXT_METHOD("to_club_key", toClubKey,
                         "to_club_key($self, type_club)\n--\n\nReturn value as a key<type_club>, or raise if it is not "
                         "one."),
    {"to_any_concept_key", converted<&ValueKey::toAnyConceptKey>, METH_NOARGS,
     "to_any_concept_key($self)\n--\n\nReturn an key<any_concept>."},
    P_KORVID_TEXT_METHOD("is_member", isMember,
                         "is_member($self, target_concept)\n--\n\nReturn True if target_concept is a member."),
    P_KORVID_TEXT_METHOD("to_member_key", toMemberKey,
                         "to_member_key($self, target_concept)\n--\n\nReturn value as a key<target_concept>, or raise "
                         "if it is not one."),
    P_KORVID_TEXT_METHOD("to_key", toKey,
                         "to_key($self, type_key)\n--\n\nReturn value as a key<type_key>, or raise if it is not one."),
    {"detail_representation", P_KorvidValueString<Kind, &ValueKey::detailRepresentation>, METH_NOARGS,
     "detail_representation($self)\n--\n\nReturn a detailed representation."},
    {"detail_type_representation", P_KorvidValueString<Kind, &ValueKey::detailTypeRepresentation>, METH_NOARGS,
     "detail_type_representation($self)\n--\n\nReturn the concept name and the instance uuid, joined for display."},
    {nullptr, nullptr, 0, nullptr},
};

// Hash and comparison are set together: a type that defines tp_richcompare without tp_hash becomes
// unhashable. Keys that compare equal must also hash equal, or dict and set lookups miss them.
PyType_Slot slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueKey_Dealloc)},
    {Py_tp_hash, reinterpret_cast<void*>(Common::tpHash)},
    {Py_tp_repr, reinterpret_cast<void*>(Common::repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_doc, const_cast<char*>("A value of type key<element_type>. Use the static factory method\ncreate(...).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// With this flag, calling the class raises TypeError, so Python code starts from create or from a
// method that returns a key.
P_KORVID_VALUE_SPEC_FLAGS(ValueKey, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueKey, KORVID_UNITY_ID::spec)
