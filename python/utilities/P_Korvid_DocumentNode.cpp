// The Python class korvid.DocumentNode: one node of a document shown as a tree.
#include "P_KorvidUtilities.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_DocumentBuilder.h"
#include "Korvid_DocumentNode.h"
#include "Korvid_Path.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Value.h"
#include "Korvid_ValueKey.h"

// Brings in the functions that make and free the Python nodes, P_Korvid_DocumentNode_New and
// P_Korvid_DocumentNode_Dealloc, which the code below uses without spelling them out.
P_KORVID_SHARED_FAMILY(DocumentNode, Korvid::DocumentNode)

namespace {
namespace KORVID_UNITY_ID {

using Node = Korvid::DocumentNode;

// The reference points into the node that self holds a share of, so it must not outlive self. The
// methods call this inside their P_KorvidCall lambda and use the result before the lambda returns.
const Node& node(PyObject* self) { return *P_KorvidHolder<Node>(self); }

// Each pointer is copied because P_Korvid_DocumentNode_New takes an rvalue and the vector is
// const. The Python node thus becomes a further owner, and changing the returned list does not
// alter the tree.
PyObject* nodeList(const std::vector<std::shared_ptr<Node>>& nodes) {
    return P_Korvid::listToPython(nodes, [](const std::shared_ptr<Node>& item) {
        return P_Korvid_DocumentNode_New(std::shared_ptr<Node>(item));
    });
}

// The entry point to a tree: it needs no existing node, and the roots it returns are where a walk
// through children() starts.
PyObject* createDocuments(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"key", "attachment_getting", nullptr};
    PyObject *key = nullptr, *getting = nullptr;
    // The O! format raises TypeError for an object of another class and accepts subclasses. The
    // classes are looked up at each call, and key and getting are borrowed references that the
    // arguments keep alive until the method returns.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key,
                                     P_KorvidClass(P_KORVID_CLASS(AttachmentGetting)), &getting))
        return nullptr;
    // Unwrapping the two arguments happens inside the guarded call along with the build, so an
    // exception from any of these steps reaches P_KorvidCall instead of unwinding through the
    // interpreter's C frames.
    return P_KorvidCall([&] {
        return nodeList(Korvid::DocumentBuilder::createDocuments(P_Korvid::requireValueKey(key),
                                                                 P_Korvid::unwrapAttachmentGetting(getting)));
    });
}

PyObject* children(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return nodeList(node(self).children()); });
}

// A child does not keep its parent alive. A caller that keeps just one entry of children() and
// drops the root can therefore get None here, so code that walks upwards has to hold on to the
// root itself.
PyObject* parent(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // The parent is fetched once into a local share, then tested and wrapped. Fetching it
        // again after the test could find it gone in between.
        auto held = node(self).parent();
        if (held == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_DocumentNode_New(std::move(held));
    });
}

PyObject* type(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The name lookup takes the kind as a 32-bit number, hence the cast from the node's
        // enumeration.
        return P_Korvid::stringToPython(
            Korvid::StringHelper::documentNodeTypeName(static_cast<int32_t>(node(self).type())));
    });
}

PyObject* key(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(node(self).key()); });
}

PyObject* attachment(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapAttachment(node(self).attachment()); });
}

PyObject* document(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(node(self).document()); });
}

PyObject* path(PyObject* self, PyObject*) {
    // Wraps the path as a PathConst, so Python receives the constant class. The explicit shared
    // pointer is a temporary to hand over, which leaves the node's own path untouched.
    return P_KorvidCall([self] { return P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>(node(self).path())); });
}

PyObject* value(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapValue(node(self).value()); });
}

PyObject* uuid(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId(node(self).uuid()); });
}

// Makes one method per text getter. The member pointer is a template argument because a method
// table row has no room for extra data, so each getter needs a function of its own with the plain
// two-argument signature. A getter that returns its string by value or is not const does not match
// and fails to compile.
template <const std::string& (Node::*text)() const>
PyObject* textOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython((node(self).*text)()); });
}

// The counterpart of textOf for the yes-or-no getters: the chosen member is called on the held
// node and its bool becomes a Python one.
template <bool (Node::*test)() const>
PyObject* testOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool((node(self).*test)()); });
}

// The name has to be a string literal, since it is joined to the signature text. For example
// ("is_key", isKey, doc) gives the row "is_key" with testOf<&Node::isKey> and a docstring starting
// "is_key($self)". Python reads the signature from that start, up to the "--" line, so it must
// repeat the method's name.
#define P_KORVID_NODE_TEST(name, test, doc)                                                        \
    {name, testOf<&Node::test>, METH_NOARGS, name "($self)\n--\n\n" doc}
// Builds the same kind of row through textOf, for getters that return a string.
#define P_KORVID_NODE_TEXT(name, text, doc)                                                        \
    {name, textOf<&Node::text>, METH_NOARGS, name "($self)\n--\n\n" doc}

// The flags must agree with each function's real signature: create_documents takes keywords and so
// goes through the cast with METH_KEYWORDS, while the rest take no arguments. The type keeps
// pointing at these rows, so the array needs static storage, and the null row marks its end.
PyMethodDef methods[] = {
    {"create_documents", P_KORVID_KEYWORDS(createDocuments), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create_documents($module, key, attachment_getting)\n--\n\nReturn a new list of DocumentNode, the root of each "
     "document that key and the keys above it have in the attachments attachment_getting reads."},
    {"children", children, METH_NOARGS,
     "children($self)\n--\n\nReturn a new list of the nodes one level below, in order."},
    {"parent", parent, METH_NOARGS,
     "parent($self)\n--\n\nReturn the parent node, or None at a root or once the parent is gone."},
    {"type", type, METH_NOARGS,
     "type($self)\n--\n\nReturn the name of the node's kind: Primitive, Vec, Mat, Tuple, Optional, Vector, Set, "
     "Map, MapEntry, XArray, Any, Variant, Enumeration, Structure or Key."},
    {"key", key, METH_NOARGS, "key($self)\n--\n\nReturn the ValueKey of the document the node is part of."},
    {"attachment", attachment, METH_NOARGS,
     "attachment($self)\n--\n\nReturn the Attachment the document belongs to."},
    {"document", document, METH_NOARGS, "document($self)\n--\n\nReturn the whole document, as a Value."},
    {"path", path, METH_NOARGS,
     "path($self)\n--\n\nReturn the PathConst from the document root down to the node."},
    {"value", value, METH_NOARGS, "value($self)\n--\n\nReturn the value the node stands for, as a Value."},
    {"uuid", uuid, METH_NOARGS,
     "uuid($self)\n--\n\nReturn the ValueUUId naming the node in its tree; it depends on the path alone."},
    P_KORVID_NODE_TEXT("string_component", stringComponent, "Return the label of the node's component."),
    P_KORVID_NODE_TEXT("string_component_tooltip", stringComponentTooltip,
                       "Return the tooltip of the component: the type's representation."),
    P_KORVID_NODE_TEXT("string_value", stringValue, "Return the value as rendered for display."),
    P_KORVID_NODE_TEXT("string_value_tooltip", stringValueTooltip,
                       "Return the tooltip of the value: the rendered path."),
    P_KORVID_NODE_TEXT("string_path", stringPath, "Return the path's representation ('.' at the root)."),
    P_KORVID_NODE_TEXT("string_type", stringType, "Return the representation of the value's type."),
    P_KORVID_NODE_TEST("is_container", isContainer, "Return whether the node holds other nodes rather than a value."),
    P_KORVID_NODE_TEST("is_readonly", isReadonly, "Return whether the node may not be edited."),
    P_KORVID_NODE_TEST("is_editable", isEditable, "Return whether the node is neither a container nor read-only."),
    P_KORVID_NODE_TEST("is_expandable", isExpandable, "Return whether the node has a child."),
    P_KORVID_NODE_TEST("is_primitive", isPrimitive, "Return whether the node is of the kind Primitive."),
    P_KORVID_NODE_TEST("is_enumeration", isEnumeration, "Return whether the node is of the kind Enumeration."),
    P_KORVID_NODE_TEST("is_key", isKey, "Return whether the node is of the kind Key."),
    P_KORVID_NODE_TEST("is_collection", isCollection,
                       "Return whether the node is an optional, a vector, a set, a map, an xarray or an any."),
    P_KORVID_NODE_TEST("is_boolean", isBoolean, "Return whether the value is a bool."),
    P_KORVID_NODE_TEST("is_uint8", isUInt8, "Return whether the value is a uint8."),
    P_KORVID_NODE_TEST("is_uint16", isUInt16, "Return whether the value is a uint16."),
    P_KORVID_NODE_TEST("is_uint32", isUInt32, "Return whether the value is a uint32."),
    P_KORVID_NODE_TEST("is_uint64", isUInt64, "Return whether the value is a uint64."),
    P_KORVID_NODE_TEST("is_int8", isInt8, "Return whether the value is an int8."),
    P_KORVID_NODE_TEST("is_int16", isInt16, "Return whether the value is an int16."),
    P_KORVID_NODE_TEST("is_int32", isInt32, "Return whether the value is an int32."),
    P_KORVID_NODE_TEST("is_int64", isInt64, "Return whether the value is an int64."),
    P_KORVID_NODE_TEST("is_float", isFloat, "Return whether the value is a float."),
    P_KORVID_NODE_TEST("is_double", isDouble, "Return whether the value is a double."),
    P_KORVID_NODE_TEST("is_blob_id", isBlobId, "Return whether the value is a blob_id."),
    P_KORVID_NODE_TEST("is_uuid", isUUId, "Return whether the value is a uuid."),
    P_KORVID_NODE_TEST("is_string", isString, "Return whether the value is a string."),
    P_KORVID_NODE_TEST("is_integer", isInteger, "Return whether the value is an integer of any width."),
    P_KORVID_NODE_TEST("is_real", isReal, "Return whether the value is a float or a double."),
    P_KORVID_NODE_TEST("is_numeric", isNumeric, "Return whether the value is an integer, a float or a double."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_NODE_TEST
#undef P_KORVID_NODE_TEXT

// The dealloc function goes with the shared-pointer layout that spec gives as the object size;
// changing one means changing the other. The zero slot ends the list.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One node of a document shown as a tree: its component, value and type with\n"
                                  "their display texts, and the flags a renderer needs.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_DocumentNode_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Python code cannot call the type, so within this file nodes come from create_documents, children
// and parent, each of which passes an existing runtime node to P_Korvid_DocumentNode_New.
PyType_Spec spec = {"korvid.DocumentNode", sizeof(P_KorvidShared<Node>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

// The plain registration is enough here because the class, unlike Codec, has no constants to
// attach afterwards.
P_KORVID_REGISTER(DocumentNode, KORVID_UNITY_ID::spec, nullptr)
