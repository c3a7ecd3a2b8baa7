// The Python class korvid.AttachmentMutating: set, diff and xarray mutations of documents.
#include "P_KorvidGettingMethods.h"

#include "P_KorvidChecks.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_Path.h"
#include "Korvid_Type.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueUUId.h"

P_KORVID_SHARED_FAMILY(AttachmentMutating, Korvid::AttachmentMutating)

namespace {
namespace KORVID_UNITY_ID {

using AttachmentPtr = std::shared_ptr<Korvid::Attachment>;
using KeyPtr = std::shared_ptr<Korvid::ValueKey>;
using PathPtr = std::shared_ptr<Korvid::Path>;
using TypePtr = std::shared_ptr<Korvid::Type>;
using ValuePtr = std::shared_ptr<Korvid::Value>;

// Reads the holder as AttachmentMutating, the type this class stores, and gives write access to
// the shared object; no copy is made.
Korvid::AttachmentMutating& mutating(PyObject* self) { return *P_KorvidHolder<Korvid::AttachmentMutating>(self); }

const Korvid::UUId& uuidOf(PyObject* id) { return Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(id))->uuid(); }

// Shares the same underlying object under the read class, so it is a live view and not a snapshot.
PyObject* attachmentGetting(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The named pointer does the conversion to the base type, and being a separate share it
        // can be moved into the new object without emptying self.
        std::shared_ptr<Korvid::AttachmentGetting> getting = P_KorvidHolder<Korvid::AttachmentMutating>(self);
        return P_Korvid_AttachmentGetting_New(std::move(getting));
    });
}

// The arguments every mutation starts with.
struct Target {
    // These are borrowed references filled in by the argument parser, so a Target must not outlive
    // the call that parsed it.
    PyObject* attachment = nullptr;
    PyObject* key = nullptr;
    // Stays null in set and diff, which take no path; heldPath and reached may be used only after
    // a parse that fills it.
    PyObject* path = nullptr;

    const AttachmentPtr& heldAttachment() const { return P_KorvidHolder<Korvid::Attachment>(attachment); }
    KeyPtr heldKey() const { return P_Korvid::requireValueKey(key); }
    const PathPtr& heldPath() const { return P_KorvidHolder<Korvid::Path>(path); }
    // The type the path reaches in the document, null under an any or a variant.
    TypePtr reached(const char* operation) const {
        // Resolves the path against the declared document type, not against the stored document.
        // The result tells the callers how to convert: a type means the value is checked against
        // it, null means the value must already be a korvid value.
        return heldPath()->checkType(operation, heldAttachment()->documentType());
    }
};

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "value", nullptr};
    Target target;
    PyObject* value = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key, &value))
        return nullptr;
    return P_KorvidCall([&] {
        // Conversion comes before the write, so a value that does not fit leaves the document
        // untouched.
        auto converted = P_Korvid::checkValue(value, target.heldAttachment()->documentType());
        mutating(self).set(target.heldAttachment(), target.heldKey(), converted);
        Py_RETURN_NONE;
    });
}

// Takes a whole document like set, and leaves it to the runtime to work out what changed.
PyObject* diff(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "value", "recursive", nullptr};
    Target target;
    PyObject* value = nullptr;
    // The p format writes an int; it is turned into a bool when passed on.
    int recursive = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O|$p", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key, &value, &recursive))
        return nullptr;
    return P_KorvidCall([&] {
        auto converted = P_Korvid::checkValue(value, target.heldAttachment()->documentType());
        mutating(self).diff(target.heldAttachment(), target.heldKey(), converted, recursive != 0);
        Py_RETURN_NONE;
    });
}

// Parses (attachment, key, path, value) of the path operations.
bool parsePathValue(PyObject* args, PyObject* kwargs, Target& target, PyObject*& value) {
    static const char* keywords[] = {"attachment", "key", "path", "value", nullptr};
    // The checks also guard Target's accessors, which read the holders without testing the class.
    // value is taken as any object, since its type is known only after the path is resolved. On
    // false the Python error is set.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!O", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                       P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key,
                                       P_KorvidClass(P_KORVID_CLASS(PathConst)), &target.path, &value) != 0;
}

// The value of an untyped place must already be a korvid value.
ValuePtr untyped(PyObject* value) {
    auto held = P_Korvid::requireValue(value);
    // A null result means a Python error is pending. Throwing carries it out through the callers,
    // which would otherwise go on with an empty value; so this must run inside a P_KorvidCall.
    if (held == nullptr)
        P_KorvidThrowPythonError();
    return held;
}

// Gives the set operand of union_in_set and subtract_in_set. With a known type the Python value is
// converted against the set type; without one it has to be a korvid set already.
std::shared_ptr<Korvid::ValueSet> setAt(const TypePtr& reached, PyObject* value) {
    if (reached == nullptr)
        return Korvid::ValueSet::cast(untyped(value));
    return P_Korvid::checkValueSet(value, Korvid::TypeSet::cast(reached));
}

// The map counterpart of setAt, for operations whose operand is a whole map. subtract_in_map does
// not use it, as its operand is a set of keys.
std::shared_ptr<Korvid::ValueMap> mapAt(const TypePtr& reached, PyObject* value) {
    if (reached == nullptr)
        return Korvid::ValueMap::cast(untyped(value));
    return P_Korvid::checkValueMap(value, Korvid::TypeMap::cast(reached));
}

// Writes one place inside a document. The value is converted against the type at the path: for a
// path to a string field that is the string type, not the type of the document.
PyObject* update(PyObject* self, PyObject* args, PyObject* kwargs) {
    Target target;
    PyObject* value = nullptr;
    if (!parsePathValue(args, kwargs, target, value))
        return nullptr;
    return P_KorvidCall([&] {
        const auto reached = target.reached("update");
        // There is no declared type to convert to under an any or a variant, so a plain Python
        // object cannot be interpreted there.
        auto converted = reached ? P_Korvid::checkValue(value, reached) : untyped(value);
        mutating(self).update(target.heldAttachment(), target.heldKey(), target.heldPath(), converted);
        Py_RETURN_NONE;
    });
}

// One body for the set operations. apply is the runtime method to run and operation the Python
// name handed to the path check; the wrappers below must pair the two correctly, as the compiler
// cannot tell a mismatch.
template <void (Korvid::AttachmentMutating::*apply)(const AttachmentPtr&, const KeyPtr&, const PathPtr&,
                                                    const std::shared_ptr<Korvid::ValueSet>&)>
PyObject* inSet(PyObject* self, PyObject* args, PyObject* kwargs, const char* operation) {
    Target target;
    PyObject* value = nullptr;
    if (!parsePathValue(args, kwargs, target, value))
        return nullptr;
    return P_KorvidCall([&] {
        // Resolving the path and converting the value both come before apply, so a failure in
        // either writes nothing.
        auto converted = setAt(target.reached(operation), value);
        (mutating(self).*apply)(target.heldAttachment(), target.heldKey(), target.heldPath(), converted);
        Py_RETURN_NONE;
    });
}

// The method table needs a function of three parameters, so this wrapper supplies the fourth, the
// operation name.
PyObject* unionInSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    return inSet<&Korvid::AttachmentMutating::unionInSet>(self, args, kwargs, "union_in_set");
}

PyObject* subtractInSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    return inSet<&Korvid::AttachmentMutating::subtractInSet>(self, args, kwargs, "subtract_in_set");
}

PyObject* unionInMap(PyObject* self, PyObject* args, PyObject* kwargs) {
    Target target;
    PyObject* value = nullptr;
    if (!parsePathValue(args, kwargs, target, value))
        return nullptr;
    return P_KorvidCall([&] {
        target.reached("union_in_map");
        auto converted = mapAt(target.reached("union_in_map"), value);
        mutating(self).unionInMap(target.heldAttachment(), target.heldKey(), target.heldPath(), converted);
        Py_RETURN_NONE;
    });
}

// Removes map entries by key, so the operand is a set and not a map.
PyObject* subtractInMap(PyObject* self, PyObject* args, PyObject* kwargs) {
    Target target;
    PyObject* value = nullptr;
    if (!parsePathValue(args, kwargs, target, value))
        return nullptr;
    return P_KorvidCall([&] {
        const auto reached = target.reached("subtract_in_map");
        // The set type is built from the map's key type: for a map from string to double, value is
        // checked as a set of string. Where the path has no declared type, value must already be a
        // korvid set.
        auto converted =
            reached ? P_Korvid::checkValueSet(value, Korvid::TypeSet::make(Korvid::TypeMap::cast(reached)->keyType()))
                    : Korvid::ValueSet::cast(untyped(value));
        mutating(self).subtractInMap(target.heldAttachment(), target.heldKey(), target.heldPath(), converted);
        Py_RETURN_NONE;
    });
}

// Takes the same kind of operand as union_in_map, a map of the type at the path; the two differ in
// the runtime method called, which here skips keys the map does not have.
PyObject* updateInMap(PyObject* self, PyObject* args, PyObject* kwargs) {
    Target target;
    PyObject* value = nullptr;
    if (!parsePathValue(args, kwargs, target, value))
        return nullptr;
    return P_KorvidCall([&] {
        auto converted = mapAt(target.reached("update_in_map"), value);
        mutating(self).updateInMap(target.heldAttachment(), target.heldKey(), target.heldPath(), converted);
        Py_RETURN_NONE;
    });
}

// Converts one element for an xarray operation. The path names the xarray itself, so the value is
// checked against its element type and not against the type reached.
ValuePtr xarrayElement(const Target& target, const char* operation, PyObject* value) {
    const auto reached = target.reached(operation);
    if (reached == nullptr)
        return untyped(value);
    return P_Korvid::checkValue(value, Korvid::TypeXArray::cast(reached)->elementType());
}

// Places in an xarray are named by uuid and not by index, so the caller supplies both the position
// to insert before and the uuid the new element will have.
PyObject* insertInXArray(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "path", "before_position", "new_position", "value", nullptr};
    Target target;
    PyObject *before = nullptr, *position = nullptr, *value = nullptr;
    PyTypeObject* uuid = P_KorvidClass(P_KORVID_CLASS(ValueUUId));
    // Each O! takes two arguments, the class and the target, and the last O takes one. The list is
    // variadic, so the compiler does not check it against the format; both must be changed
    // together, and in the order of keywords.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!O!O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key,
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &target.path, uuid, &before, uuid,
                                     &position, &value))
        return nullptr;
    return P_KorvidCall([&] {
        auto converted = xarrayElement(target, "insert_in_xarray", value);
        // The order is before, then new. Both are of the same type, so swapping them would still
        // compile.
        mutating(self).insertInXArray(target.heldAttachment(), target.heldKey(), target.heldPath(), uuidOf(before),
                                      uuidOf(position), converted);
        Py_RETURN_NONE;
    });
}

// The position names an existing place and comes before the value, in the keywords as in the
// runtime call.
PyObject* updateInXArray(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "path", "position", "value", nullptr};
    Target target;
    PyObject *position = nullptr, *value = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key,
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &target.path,
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &position, &value))
        return nullptr;
    return P_KorvidCall([&] {
        // Done before the write, so an element that does not fit leaves the xarray as it was.
        auto converted = xarrayElement(target, "update_in_xarray", value);
        mutating(self).updateInXArray(target.heldAttachment(), target.heldKey(), target.heldPath(), uuidOf(position),
                                      converted);
        Py_RETURN_NONE;
    });
}

// There is no value to convert, so the path goes to the runtime without a call to reached here.
PyObject* removeInXArray(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "path", "position", nullptr};
    Target target;
    PyObject* position = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &target.attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &target.key,
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &target.path,
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &position))
        return nullptr;
    return P_KorvidCall([&] {
        mutating(self).removeInXArray(target.heldAttachment(), target.heldKey(), target.heldPath(), uuidOf(position));
        Py_RETURN_NONE;
    });
}

// Builds the row of an operation with the arguments (attachment, key, path, value), matching
// parsePathValue. name and doc must be string literals, since they are joined at compile time:
// "update" gives a text that starts with update($self, attachment, key, path, value).
#define P_KORVID_PATH_ROW(name, function, doc)                                                     \
    {name, P_KORVID_KEYWORDS(function), METH_VARARGS | METH_KEYWORDS,                              \
     name "($self, attachment, key, path, value)\n--\n\n" doc}

// The read rows use the functions of P_KorvidGettingMethods, which find the getting from self
// whichever class it has. diff_keys has no row here and is reached by inheritance from
// AttachmentGetting.
PyMethodDef methods[] = {
    {"attachment_getting", attachmentGetting, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn an AttachmentGetting viewing the same documents."},
    P_KORVID_GETTING_ROW_DEFINITIONS,
    P_KORVID_GETTING_ROWS_READ,
    {"set", P_KORVID_KEYWORDS(set), METH_VARARGS | METH_KEYWORDS,
     "set($self, attachment, key, value)\n--\n\nReplace the document of key in attachment by value."},
    {"diff", P_KORVID_KEYWORDS(diff), METH_VARARGS | METH_KEYWORDS,
     "diff($self, attachment, key, value, *, recursive=False)\n--\n\nWrite only what differs between value and the "
     "document of key; with recursive, field by field inside structures."},
    P_KORVID_PATH_ROW("update", update, "Write value at path inside the document of key."),
    P_KORVID_PATH_ROW("union_in_set", unionInSet, "Add the elements of value to the set at path."),
    P_KORVID_PATH_ROW("subtract_in_set", subtractInSet, "Remove the elements of value from the set at path."),
    P_KORVID_PATH_ROW("union_in_map", unionInMap,
                      "Add the entries of value to the map at path, replacing the keys already there."),
    P_KORVID_PATH_ROW("subtract_in_map", subtractInMap, "Remove the entries whose key is in value from the map at path."),
    P_KORVID_PATH_ROW("update_in_map", updateInMap,
                      "Update the entries of the map at path from value; keys not there already are ignored."),
    {"insert_in_xarray", P_KORVID_KEYWORDS(insertInXArray), METH_VARARGS | METH_KEYWORDS,
     "insert_in_xarray($self, attachment, key, path, before_position, new_position, value)\n--\n\nInsert value at "
     "new_position before before_position in the xarray at path."},
    {"update_in_xarray", P_KORVID_KEYWORDS(updateInXArray), METH_VARARGS | METH_KEYWORDS,
     "update_in_xarray($self, attachment, key, path, position, value)\n--\n\nWrite value at position in the xarray at "
     "path."},
    {"remove_in_xarray", P_KORVID_KEYWORDS(removeInXArray), METH_VARARGS | METH_KEYWORDS,
     "remove_in_xarray($self, attachment, key, path, position)\n--\n\nRemove position from the xarray at path."},
    P_KORVID_GETTING_ROWS_LOOKUP,
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_PATH_ROW

// As with the other classes, the casts hide the function types from the compiler, and the zero
// slot ends the list.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Expresses fine-grained mutations of a value.\n\n"
                                  "Every value is converted against the type the attachment (and the path)\n"
                                  "dictates before anything is recorded.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentMutating_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without Py_TPFLAGS_BASETYPE this class ends the hierarchy: Python code cannot derive from it.
PyType_Spec spec = {"korvid.AttachmentMutating", sizeof(P_KorvidShared<Korvid::AttachmentMutating>), 0,
                    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Written out by hand because the class has a base. AttachmentGetting must be registered first, as
// its class pointer is read here. Being a subclass is what lets isinstance and the O! checks
// accept a mutating object where a getting is asked for. The inheritance is on the Python side
// only as far as storage goes: the object still holds a pointer to AttachmentMutating, so code
// that takes either class must go through unwrapAttachmentGetting.
bool P_Korvid_AttachmentMutating_Register(PyObject* module) {
    return P_KorvidRegister(module, &KORVID_UNITY_ID::spec, P_KORVID_CLASS(AttachmentGetting), P_KORVID_CLASS(AttachmentMutating));
}
