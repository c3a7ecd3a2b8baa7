// The Python class korvid.PathConst: a finished path that reads and writes the value it points at.
#include "P_KorvidDocuments.h"

#include "P_KorvidChecks.h"
#include "P_KorvidValueCycle.h"
#include "P_KorvidWrap.h"

#include "Korvid_Path.h"
#include "Korvid_PathComponent.h"
#include "Korvid_PathElementInfo.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_PathEntryKeyInfo.h"
#include "Korvid_PathWriter.h"
#include "Korvid_Type.h"
#include "Korvid_Error.h"
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueVariant.h"

// A korvid.PathConst is one more owner of a runtime path: the object stores a
// std::shared_ptr<Korvid::Path>, so the path survives when another owner lets go first. The size
// in spec and the dealloc slot have to stay in step with this family.
P_KORVID_SHARED_FAMILY(PathConst, Korvid::Path)

namespace {
namespace KORVID_UNITY_ID {

using PathPtr = std::shared_ptr<Korvid::Path>;

// Gives the pointer inside the Python object by reference and takes no new ownership, so the
// result is good only while that object lives. The interpreter keeps self and the arguments alive
// for the length of a method call, which is the span the uses below need.
const PathPtr& held(PyObject* self) { return P_KorvidHolder<Korvid::Path>(self); }

// A derived path, as a new mutable korvid.Path.
template <PathPtr (Korvid::Path::*derive)() const>
PyObject* derived(PyObject* self, PyObject*) {
    // The member function is a template argument rather than a runtime one, so
    // derived<&Path::parent> is a plain function with the two-parameter signature that a
    // METH_NOARGS table row requires.
    return P_KorvidCall([self] { return P_Korvid_Path_New(((*held(self)).*derive)()); });
}

// Works like derived, for the const tests that return bool. A new test of that shape needs only a
// table row, predicate<&Path::isRoot> being the pattern.
template <bool (Korvid::Path::*test)() const>
PyObject* predicate(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(((*held(self)).*test)()); });
}

// Wraps each ancestor as a korvid.Path of its own. The lambda takes the pointer by value and moves
// it on, so the new object takes over that share of ownership.
PyObject* ancestors(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::listToPython(held(self)->ancestors(),
                                      [](PathPtr path) { return P_Korvid_Path_New(std::move(path)); });
    });
}

// Each Python component co-owns a runtime component through its shared pointer, so it stays usable
// after this path object is gone.
PyObject* components(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::listToPython(held(self)->components(), [](std::shared_ptr<Korvid::PathComponent> component) {
            return P_Korvid_PathComponent_New(std::move(component));
        });
    });
}

PyObject* lastComponentValue(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"encoded", nullptr};
    int encoded = 1;
    // The "$" after "|" makes encoded keyword-only as well as optional:
    // last_component_value(False) is a TypeError, last_component_value(encoded=False) is accepted.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$p", P_KorvidKeywords(keywords), &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        // The copy keeps a container key apart from the path. With encoded=False the caller gets a
        // Value that could otherwise be edited in place and change what the path addresses.
        return P_Korvid::valueToPython(Korvid::Value::copy(held(self)->lastComponentValue()), encoded != 0);
    });
}

// Serves both from_component and to_component, which differ only in the runtime member called. On
// a path of three components, index 1 splits it into component 0, from to_component, and
// components 1 and 2, from from_component.
template <PathPtr (Korvid::Path::*slice)(uint64_t) const>
PyObject* sliced(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", nullptr};
    int index = 0;
    // "i" reads a C int, so a Python integer too large for one raises OverflowError here, before
    // the path is consulted.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i", P_KorvidKeywords(keywords), &index))
        return nullptr;
    // A negative index reaches the runtime in its 64-bit unsigned form.
    return P_KorvidCall([&] {
        // No range test is made on this side. An index of -1 is passed on as 18446744073709551615,
        // far above a real component count, and does not count from the end as it would in a
        // Python list.
        return P_Korvid_Path_New(((*held(self)).*slice)(static_cast<uint64_t>(static_cast<int64_t>(index))));
    });
}

PyObject* hasPrefix(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"path", nullptr};
    PyObject* other = nullptr;
    // "O!" admits only an object of the given class. That check is what makes held(other) valid,
    // because held reads the object's memory as a path holder without looking at its type.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &other))
        return nullptr;
    // The direction matters: self is the longer path and the argument the candidate prefix. With
    // self of components a, b, c and an argument of a, b the question is whether a, b starts a, b,
    // c.
    return P_KorvidCall([&] { return P_KorvidBool(held(self)->hasPrefix(held(other))); });
}

PyObject* entryKeyInfo(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_PathEntryKeyInfo_New(held(self)->entryKeyInfo()); });
}

PyObject* elementInfo(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_PathElementInfo_New(held(self)->elementInfo()); });
}

PyObject* checkType(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // Conversion runs ahead of P_KorvidCall and reports failure as null. Returning nullptr to
    // Python is valid only with an exception already set, so requireType has to set one whenever
    // it gives null.
    auto type = P_Korvid::requireType(object);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto reached = held(self)->checkType("check_type", type);
        // Null is an answer here, not a failure: the path went through an any or a variant, whose
        // content type is not known statically, and the caller gets None. A path that does not fit
        // the type leaves as an exception instead.
        if (reached == nullptr)
            Py_RETURN_NONE;
        return P_Korvid::wrapType(reached);
    });
}

PyObject* isApplicable(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // The same contract as requireType: null means that a Python error is pending. The value is
    // converted once and the runtime then judges the path against it without anything being
    // assigned.
    auto value = P_Korvid::requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidBool(held(self)->isApplicable(value)); });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"target", "encoded", nullptr};
    PyObject* object = nullptr;
    int encoded = 1;
    // The output pointers must follow the order of the format, object for "O" and then encoded for
    // "$p", since the parser writes through them by position with no type check.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$p", P_KorvidKeywords(keywords), &object, &encoded))
        return nullptr;
    auto target = P_Korvid::requireValue(object);
    if (target == nullptr)
        return nullptr;
    // What at() returns goes straight to the conversion; unlike last_component_value, this method
    // makes no Value::copy of its own.
    return P_KorvidCall([&] { return P_Korvid::valueToPython(held(self)->at(target), encoded != 0); });
}

// The value to assign, converted to the type of the slot the path reaches.
std::shared_ptr<Korvid::Value> assigned(const Korvid::Path& path, const std::shared_ptr<Korvid::Value>& target,
                                        PyObject* value) {
    // The slot's type is asked for with the target in hand because the path alone cannot settle
    // it: below an any or a variant, the type depends on what this particular target holds at the
    // moment.
    return P_Korvid::checkValue(value, path.type(target));
}

// Only an unwrap of an any or a variant assigns their content; every other
// slot typed any or variant stores the decoded any or variant itself.
std::shared_ptr<Korvid::Value> contentWhereUnwrapped(const Korvid::Path& path,
                                                     const std::shared_ptr<Korvid::Value>& target,
                                                     std::shared_ptr<Korvid::Value> value) {
    const auto& steps = path.components();
    // Looks at the last step only. An unwrap earlier in the path merely leads to the slot and has
    // no bearing on how the value is stored.
    if (steps.back()->type() != Korvid::PathComponentType::Unwrap)
        return value;
    // Walking one step fewer than the path has stops at the container the final unwrap opens. For
    // the steps field, key, unwrap the walk takes two steps and lands on the any or variant
    // itself, not on its content.
    const auto container = path.walk("set", target, steps.size() - 1)->typeCode();
    // Both sides must be an any before a layer is removed. If the slot is the content of an any
    // and the converted value is an any holding 5, the 5 goes on to the assignment, and no any
    // ends up inside another. If the container is of some other kind and its content is typed any,
    // the value is kept whole.
    if (container == Korvid::TypeCode::Any && value->typeCode() == Korvid::TypeCode::Any)
        return Korvid::ValueAny::cast(value)->unwrap();
    // The same rule for variants. The two kinds are never mixed: a variant assigned into the
    // content of an any falls through and is stored as a variant.
    if (container == Korvid::TypeCode::Variant && value->typeCode() == Korvid::TypeCode::Variant)
        return Korvid::ValueVariant::cast(value)->unwrap();
    return value;
}

// The assigned value ends up below every container the path walks through
// before its first set member or map entry (deeper, a patch works on
// copies): holding one of them would make the target hold itself. A path
// that does not walk is left to the assignment's own error.
void refuseCycle(const Korvid::Path& path, const std::shared_ptr<Korvid::Value>& target,
                 const std::shared_ptr<Korvid::Value>& value) {
    const auto& steps = path.components();
    // k is the number of steps walked, so k = 0 tests the target itself. The loop ends before k
    // reaches steps.size(), because the value found there is the one being replaced, not a
    // container of it. A path of two fields therefore tests the target and the first field's
    // value.
    for (uint64_t k = 0; k < steps.size(); ++k) {
        std::shared_ptr<Korvid::Value> container;
        try {
            // Each round walks again from the target. Only Korvid::Error is caught, so any other
            // exception still reaches the caller.
            container = path.walk("set", target, k);
        } catch (const Korvid::Error&) {
            return;
        }
        // Nothing is returned to test, so a refusal can stop the assignment only by throwing.
        P_KorvidRefuseCycle(*container, value);
        const auto step = steps[k]->type();
        // Tested after the container's own check, so the set or map being entered is still
        // covered. For the steps field, entry, field the target (k = 0) and the map (k = 1) are
        // checked, and the loop stops before anything inside the entry.
        if (step == Korvid::PathComponentType::Element || step == Korvid::PathComponentType::Entry)
            return;
    }
}

// One body for set (regular is true) and patch (regular is false). Both convert the value and
// refuse cycles in the same way; they differ in the content step and in the final runtime call.
template <bool regular>
PyObject* assign(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"target", "value", nullptr};
    PyObject *object = nullptr, *value = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO", P_KorvidKeywords(keywords), &object, &value))
        return nullptr;
    auto target = P_Korvid::requireValue(object);
    if (target == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::Path& path = *held(self);
        // The order of these steps counts. Conversion comes first because the later steps compare
        // type codes of a runtime value, and the write comes last so that a value refused on the
        // way is never assigned.
        auto converted = assigned(path, target, value);
        // Patch skips this step and hands over the any or variant as converted. In the call, the
        // by-value parameter is filled before the result is assigned, so moving from converted and
        // assigning to it in one statement is well defined.
        if constexpr (regular)
            converted = contentWhereUnwrapped(path, target, std::move(converted));
        // Has to follow the content step: the object tested must be the very one that is stored,
        // and unwrapping may just have replaced it.
        refuseCycle(path, target, converted);
        if constexpr (regular)
            path.set(target, converted);
        else
            path.patch(target, converted);
        Py_RETURN_NONE;
    });
}

// The runtime copy is essential. A korvid.Path built on the same pointer would let edits to the
// mutable path show through in this finished one.
PyObject* copy(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_Path_New(held(self)->copy()); });
}

PyObject* encode(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_codec_instancing", nullptr};
    PyObject* codec = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec))
        return nullptr;
    // codec is still null when the keyword was omitted, and codecOf is called either way, so it
    // has to accept null as the request for a default.
    return P_KorvidCall([&] {
        return P_Korvid::wrapBlob(Korvid::PathEncoder::encode(held(self), P_KorvidDocuments::codecOf(codec)));
    });
}

PyObject* write(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_writing", nullptr};
    PyObject* writing = nullptr;
    // With no "|" in the format the stream is required, in contrast to the optional codec of
    // encode.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "$O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamWriting)), &writing))
        return nullptr;
    return P_KorvidCall([&] {
        Korvid::PathWriter::write(held(self), P_KorvidDocuments::writingOf(writing));
        Py_RETURN_NONE;
    });
}

// Python calls this slot for the reflected case too, so the path may be either operand and left
// cannot be assumed to be a korvid.PathConst. The shared helper therefore gets the class to test
// against, plus the constructor that makes the result a korvid.PathConst rather than a
// korvid.Path.
PyObject* trueDivide(PyObject* left, PyObject* right) {
    return P_KorvidDocuments::divide(left, right, P_KORVID_CLASS(PathConst), P_Korvid_PathConst_New);
}

// op is one of Python's six comparison codes, Py_LT to Py_GE, and other may be an object of any
// type, which is why the class is handed to the helper.
PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    return P_KorvidDocuments::compare(self, other, op, P_KORVID_CLASS(PathConst));
}

using Path = Korvid::Path;

// Python keeps pointers into this array, so it must have static storage. In each text, the part up
// to the "--" line is parsed as the signature shown by help() and inspect; it has to begin with
// the method's name and match the keywords array of the function. The null row ends the table.
PyMethodDef methods[] = {
    P_KORVID_DOCUMENT_METHOD("is_root", predicate<&Path::isRoot>, METH_NOARGS,
                             "is_root($self)\n--\n\nReturn True if self is the root."),
    P_KORVID_DOCUMENT_METHOD("parent", derived<&Path::parent>, METH_NOARGS,
                             "parent($self)\n--\n\nReturn the parent Path or raise if self is root."),
    P_KORVID_DOCUMENT_METHOD("ancestors", ancestors, METH_NOARGS,
                             "ancestors($self)\n--\n\nReturn the list of ancestors."),
    P_KORVID_DOCUMENT_METHOD("components", components, METH_NOARGS,
                             "components($self)\n--\n\nReturn the list of components."),
    P_KORVID_DOCUMENT_METHOD("last_component", derived<&Path::lastComponent>, METH_NOARGS,
                             "last_component($self)\n--\n\nReturn the last component as a Path."),
    P_KORVID_DOCUMENT_METHOD("last_component_value", lastComponentValue, P_KorvidKeywordArguments,
                             "last_component_value($self, *, encoded=True)\n--\n\nReturn what the last component "
                             "addresses, or raise on a root path.\n\nAn unwrap addresses void, which reads as None.\n\n"
                             "encoded=False returns it as a Value rather than a native object."),
    P_KORVID_DOCUMENT_METHOD("from_component", sliced<&Path::fromComponent>, P_KorvidKeywordArguments,
                             "from_component($self, index)\n--\n\nReturn a path from index."),
    P_KORVID_DOCUMENT_METHOD("to_component", sliced<&Path::toComponent>, P_KorvidKeywordArguments,
                             "to_component($self, index)\n--\n\nReturn a path to index (excluded)."),
    P_KORVID_DOCUMENT_METHOD("has_prefix", hasPrefix, P_KorvidKeywordArguments,
                             "has_prefix($self, path)\n--\n\nReturn True if path is a prefix of this one."),
    P_KORVID_DOCUMENT_METHOD("is_regular", predicate<&Path::isRegular>, METH_NOARGS,
                             "is_regular($self)\n--\n\nReturn False if the path contains Entry components."),
    P_KORVID_DOCUMENT_METHOD("regularized", derived<&Path::regularized>, METH_NOARGS,
                             "regularized($self)\n--\n\nReturn the path without the entry component."),
    P_KORVID_DOCUMENT_METHOD("is_entry_key_path", predicate<&Path::isEntryKeyPath>, METH_NOARGS,
                             "is_entry_key_path($self)\n--\n\nReturn True if the path contains Entry components."),
    P_KORVID_DOCUMENT_METHOD("entry_key_info", entryKeyInfo, METH_NOARGS,
                             "entry_key_info($self)\n--\n\nReturn the EntryKeyInfo."),
    P_KORVID_DOCUMENT_METHOD("is_element_path", predicate<&Path::isElementPath>, METH_NOARGS,
                             "is_element_path($self)\n--\n\nReturn True if the path contains Element components."),
    P_KORVID_DOCUMENT_METHOD("element_info", elementInfo, METH_NOARGS,
                             "element_info($self)\n--\n\nReturn the ElementInfo."),
    P_KORVID_DOCUMENT_METHOD(
        "check_type", checkType, P_KorvidKeywordArguments,
        "check_type($self, type)\n--\n\nReturn the type the path reaches in type, or None through an "
        "any or a variant.\n\nThe type under an any or a variant is known only at runtime. Raise "
        "when\nthe path does not fit type."),
    P_KORVID_DOCUMENT_METHOD("is_applicable", isApplicable, P_KorvidKeywordArguments,
                             "is_applicable($self, value)\n--\n\nCheck if the path is applicable to the value."),
    P_KORVID_DOCUMENT_METHOD(
        "at", at, P_KorvidKeywordArguments,
        "at($self, target, *, encoded=True)\n--\n\nReturn what the path addresses inside target.\n\n"
        "encoded=False returns it as a Value rather than a native object."),
    P_KORVID_DOCUMENT_METHOD("set", assign<true>, P_KorvidKeywordArguments,
                             "set($self, target, value)\n--\n\nAssign the value to the target."),
    P_KORVID_DOCUMENT_METHOD("patch", assign<false>, P_KorvidKeywordArguments,
                             "patch($self, target, value)\n--\n\nAssign the value to the target."),
    P_KORVID_DOCUMENT_METHOD("copy", copy, METH_NOARGS,
                             "copy($self)\n--\n\nReturn a mutable Path holding the same components."),
    P_KORVID_DOCUMENT_METHOD("representation", P_KorvidDocuments::representation, METH_NOARGS,
                             "representation($self)\n--\n\nReturn a string representation."),
    P_KORVID_DOCUMENT_METHOD("encode", encode, P_KorvidKeywordArguments,
                             "encode($self, *, stream_codec_instancing=None)\n--\n\nReturn a blob encoding the path."),
    P_KORVID_DOCUMENT_METHOD("write", write, P_KorvidKeywordArguments,
                             "write($self, *, stream_writing)\n--\n\nWrite the path into stream_writing."),
    {nullptr, nullptr, 0, nullptr},
};

// Each function is cast to void*, so the compiler no longer checks its signature: a function put
// in the wrong slot still builds and fails only when Python calls it. The row with slot 0 ends the
// list.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A finished Path: read or write the value it points at.\n\n"
                                  "at() reads, set() and patch() assign. It also walks itself \u2014 parent,\n"
                                  "ancestors, components \u2014 reports whether it is regular, and encodes to a\n"
                                  "blob.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_PathConst_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidDocuments::representationSlot)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_nb_true_divide, reinterpret_cast<void*>(trueDivide)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instantiation from Python is disallowed because such an object would have a holder whose shared
// pointer was never constructed. Without Py_TPFLAGS_BASETYPE the class cannot be subclassed
// either.
PyType_Spec spec = {"korvid.PathConst", sizeof(P_KorvidShared<Korvid::Path>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

// Anonymous namespaces merge when several sources share one translation unit, and methods, slots
// and spec recur in each of them; the inner namespace is what tells this spec from the others.
P_KORVID_REGISTER(PathConst, KORVID_UNITY_ID::spec, nullptr)
