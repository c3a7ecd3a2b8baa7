// The Python class korvid.CommitStoreNotifying: a commit store's notifier over a Python object.
#include "P_KorvidCommits.h"

#include "P_KorvidCommitStoreNotifyingBridge.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidUtilities.h"

#include "Korvid_CommitStoreNotifying.h"

P_KORVID_SHARED_FAMILY(CommitStoreNotifying, Korvid::CommitStoreNotifying)

namespace {
namespace KORVID_UNITY_ID {

using Notifying = Korvid::CommitStoreNotifying;

// One virtual call on the held notifier; a Python method behind it that
// raised leaves its error pending, and the call fails with it.
template <void (Notifying::*notify)()>
PyObject* fire(PyObject* self, PyObject*) {
    // std::shared_ptr and the other standard smart pointers overload -> but not ->*, so get()
    // first turns the holder into the raw pointer that the member pointer needs.
    return P_KorvidCall([self] {
        (P_KorvidHolder<Notifying>(self).get()->*notify)();
        // This returns from the lambda, so None travels back through P_KorvidCall and is not
        // returned by fire directly.
        Py_RETURN_NONE;
    });
}

// This notification carries an argument, so it cannot be an instance of fire, which only takes
// member functions without parameters, and it gets its own row in the method table.
PyObject* notifyDispatchError(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"error", nullptr};
    PyObject* error = nullptr;
    // "O!" consumes two arguments, the required type and the address to fill, and raises TypeError
    // for any other type. That check must come before P_KorvidValue reads error as a
    // Korvid::Error. The reference is borrowed, so no path releases it.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Error)), &error))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidHolder<Notifying>(self)->notifyDispatchError(P_KorvidValue<Korvid::Error>(error));
        Py_RETURN_NONE;
    });
}

// The nine methods a Python notifier must have, in the order they are tested.
#define P_KORVID_NOTIFIER_NAME(name, operation, what, first) #name,
// The name macro ends each string with its own comma, which is why no comma is written after the
// first macro call. Without those commas adjacent literals would merge into one long name. The
// order decides which name is reported: an object lacking notify_dispatch_error and a method
// listed after it is refused for notify_dispatch_error.
constexpr const char* kMethods[] = {
    P_KORVID_NOTIFICATIONS_BEFORE_ERROR(P_KORVID_NOTIFIER_NAME) "notify_dispatch_error",
    P_KORVID_NOTIFICATIONS_AFTER_ERROR(P_KORVID_NOTIFIER_NAME)};
#undef P_KORVID_NOTIFIER_NAME

// Only that each attribute exists is tested, not that it can be called.
PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    for (const char* name : kMethods) {
        PyObject* attribute = PyObject_GetAttrString(object, name);
        if (attribute != nullptr) {
            // The lookup returned a new reference. Only its existence matters, since the bridge is
            // given the object and not the attributes found here.
            Py_DECREF(attribute);
            continue;
        }
        // Only a missing attribute becomes the TypeError below. If a property raises ValueError
        // during the lookup, for example, that error reaches the caller unchanged.
        if (!PyErr_ExceptionMatches(PyExc_AttributeError))
            return nullptr;
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "the method %s is not implemented by %s.", name, Py_TYPE(object)->tp_name);
        return nullptr;
    }
    return P_KorvidCall([object] {
        return P_Korvid_CommitStoreNotifying_New(P_KorvidCommitStoreNotifyingBridge::make(object));
    });
}

// Each macro row instantiates fire for one member function. Python takes the part of a docstring
// before "--" as the signature. The row of nulls ends the table and must stay last.
PyMethodDef methods[] = {
#define P_KORVID_NOTIFIER_ROW(name, operation, what, first)                                        \
    {#name, fire<&Notifying::operation>, METH_NOARGS, #name "($self)\n--\n\nTell the notifier that " what "."},
    P_KORVID_NOTIFICATIONS_BEFORE_ERROR(P_KORVID_NOTIFIER_ROW)
    {"notify_dispatch_error", P_KORVID_KEYWORDS(notifyDispatchError), METH_VARARGS | METH_KEYWORDS,
     "notify_dispatch_error($self, error)\n--\n\nTell the notifier that a dispatch failed with error (a "
     "korvid.Error); a Python notifier receives a copy."},
    P_KORVID_NOTIFICATIONS_AFTER_ERROR(P_KORVID_NOTIFIER_ROW)
#undef P_KORVID_NOTIFIER_ROW
    {"create", P_KORVID_KEYWORDS(create), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create($module, object)\n--\n\nReturn a CommitStoreNotifying whose notifications call the methods of the "
     "same names of object, which must have all nine. A method that raises makes the call that notified fail "
     "with its exception."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The notifier of a CommitStore: nine notifications of what the store did,\n"
                                  "from database did open to database did reset. Make one over a Python\n"
                                  "object with create(object).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitStoreNotifying_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Calling the class from Python raises TypeError because of the flag, which leaves the static
// method create as the way to make one from this table.
PyType_Spec spec = {"korvid.CommitStoreNotifying", sizeof(P_KorvidShared<Notifying>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitStoreNotifying, KORVID_UNITY_ID::spec, nullptr)
