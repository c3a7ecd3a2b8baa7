// The Python class korvid.ValueSet: set values, in sorted order.
#include "P_KorvidContainer.h"
#include "P_KorvidValueIters.h"

#include "Korvid_TypeSet.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueVector.h"

P_KORVID_VALUE_FAMILY(ValueSet)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueSet;
using SetPtr = std::shared_ptr<ValueSet>;
using ValuePtr = std::shared_ptr<Korvid::Value>;

// Hooks for the shared templates, as in the other container classes, plus item, which the
// subscript slot uses to turn an element into its Python form.
struct Kind : P_KorvidContainerKind<ValueSet, Korvid::TypeSet, P_KORVID_CLASS_SLOT(ValueSet),
                                    P_KORVID_CLASS_SLOT(TypeSet)> {
    static constexpr const char* root = "P_Korvid_ValueSet.tp_new";
    static constexpr const char* keywords[] = {"type_set", "initial_value", nullptr};
    static ValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeSet(path, object, type);
    }
    static PyObject* wrap(ValuePtr&& set) { return P_Korvid_ValueSet_New(std::move(set)); }
    // Elements leave as copies: no Python code may change what orders the set.
    static PyObject* item(const ValuePtr& element) { return P_Korvid::valueToPythonEncoded(Korvid::Value::copy(element)); }
};
// A named array and not a literal, because it is also a template argument of P_KorvidValueItem in
// the slot table, and C++ accepts no string literal there. It gives at() and subscripts the same
// message.
constexpr char kNegativeIndex[] = "Set index out of range";
using Common = P_KorvidValueKind<Kind>;

SetPtr setOf(PyObject* self) { return Common::shared(self); }
// Checks against the element type of this very set, so the members that look up or store a value
// get one that can be compared with the elements.
ValuePtr elementOf(const SetPtr& set, PyObject* object) {
    return P_Korvid::checkValue(object, set->typeSet()->elementType());
}
// Checks the operand against the whole set type and not just its elements. The named methods and
// the operators share it, so both accept the same operands.
SetPtr operandOf(const SetPtr& set, PyObject* object) { return P_Korvid::checkValueSet(object, set->typeSet()); }

// Elements leave as copies: no Python code may change what orders the set.
PyObject* elementResult(const ValuePtr& element, bool encoded) {
    // The copy is made before the flag is looked at, so the caller gets a separate value whether
    // encoded is true or false.
    return P_Korvid::valueToPython(Korvid::Value::copy(element), encoded);
}

// The methods of one argument, converted by `convert`.
template <class Convert, class Answer>
PyObject* withArgument(PyObject* self, PyObject* args, PyObject* kwargs, const char* keyword, Convert&& convert,
                       Answer&& answer) {
    // Not static, unlike the keyword arrays of the other methods: the name differs between
    // callers, and a static array would keep the first one for good in each instantiation.
    const char* keywords[] = {keyword, nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        // Held in a local so that the set outlives both the conversion and the call to answer,
        // which only gets a reference.
        auto set = setOf(self);
        // The conversion finishes before answer is entered, so an argument that fails it leaves
        // the set untouched.
        return answer(*set, convert(set, object));
    });
}

// Serves add, discard and remove. The member is a template argument and not a parameter, so each
// instantiation is a plain function with the signature the method table wants.
template <void (ValueSet::*member)(const ValuePtr&)>
PyObject* changeByElement(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(self, args, kwargs, "value", elementOf, [](ValueSet& set, const ValuePtr& value) {
        (set.*member)(value);
        Py_RETURN_NONE;
    });
}

PyObject* index(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(self, args, kwargs, "value", elementOf, [](ValueSet& set, const ValuePtr& value) {
        // A value that is not in the set gives None here, whereas remove raises KeyError for it.
        return P_Korvid::optionalSizeToPython(set.index(value));
    });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "encoded", nullptr};
    // Signed, so that a negative index gets through parsing and can be answered with the
    // IndexError below.
    long long index = 0;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "L|$p", P_KorvidKeywords(keywords), &index, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        // Must come before the cast: -1 as uint64_t is 18446744073709551615. Negative numbers do
        // not count from the end here, and an index past the last element is left to ValueSet::at.
        if (index < 0)
            P_KorvidThrowIndexError(kNegativeIndex);
        return elementResult(setOf(self)->at(static_cast<uint64_t>(index)), encoded != 0);
    });
}

// Serves min and max, which only read. The const in the member type keeps changing members out, so
// pop and pop_max need the separate template below.
template <ValuePtr (ValueSet::*member)() const>
PyObject* bound(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, false, encoded))
        return nullptr;
    return P_KorvidCall([&] { return elementResult(((*setOf(self)).*member)(), encoded != 0); });
}

// Serves pop and pop_max. The member takes the element out and returns it, and elementResult then
// converts that returned pointer, so there is no second lookup.
template <ValuePtr (ValueSet::*member)()>
PyObject* popping(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, false, encoded))
        return nullptr;
    return P_KorvidCall([&] { return elementResult(((*setOf(self)).*member)(), encoded != 0); });
}

PyObject* extend(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Has the same parameters as elementOf and operandOf, which is what lets withArgument take any
    // of the three. The argument is checked as one vector of the set's element type, so the whole
    // sequence has passed before the first element is added.
    auto vectorOf = [](const SetPtr& set, PyObject* object) {
        return P_Korvid::checkValueVector(object, set->typeSet()->elementsType());
    };
    return withArgument(self, args, kwargs, "elements", vectorOf,
                        [](ValueSet& set, const std::shared_ptr<Korvid::ValueVector>& vector) {
                            set.extend(vector);
                            Py_RETURN_NONE;
                        });
}

// Serves the four methods that build a new set and leave both operands as they were. With {1, 2,
// 3} and {2, 3, 4}, union gives {1, 2, 3, 4}, intersection {2, 3}, difference {1} and
// symmetric_difference {1, 4}.
template <SetPtr (ValueSet::*member)(const SetPtr&) const>
PyObject* made(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(self, args, kwargs, "value", operandOf,
                        [](ValueSet& set, const SetPtr& other) { return P_Korvid_ValueSet_New((set.*member)(other)); });
}

// The changing counterparts of the methods above: the result is written into this set and the
// caller gets None.
template <void (ValueSet::*member)(const SetPtr&)>
PyObject* updated(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(self, args, kwargs, "value", operandOf, [](ValueSet& set, const SetPtr& other) {
        (set.*member)(other);
        Py_RETURN_NONE;
    });
}

// The set the method is called on is the left side of the question: for s = {1, 2} and value = {1,
// 2, 3}, issubset is True and issuperset is False.
template <bool (ValueSet::*member)(const SetPtr&) const>
PyObject* tested(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withArgument(self, args, kwargs, "value", operandOf,
                        [](ValueSet& set, const SetPtr& other) { return P_KorvidBool((set.*member)(other)); });
}

// The operators: the interpreter also calls them with the set on the right
// ([1] | s), where the left operand is no set to work on.
template <SetPtr (ValueSet::*member)(const SetPtr&) const>
PyObject* binary(PyObject* left, PyObject* right) {
    return P_KorvidCall([&]() -> PyObject* {
        // Has to come before setOf, since left can be any object. For [1] | s a list has no such
        // operator, so this slot is called with the list on the left; NotImplemented lets the
        // interpreter end with its usual TypeError.
        if (P_KorvidHeldValue(left, P_KORVID_CLASS(ValueSet)) == nullptr)
            Py_RETURN_NOTIMPLEMENTED;
        auto set = setOf(left);
        // Only the right side is converted, to the type of the left one, so the result has the
        // type of the left set.
        return P_Korvid_ValueSet_New(((*set).*member)(operandOf(set, right)));
    });
}

// Serves &=, |=, -= and ^=. It uses the same members as the *update methods but differs in what it
// returns.
template <void (ValueSet::*member)(const SetPtr&)>
PyObject* inPlace(PyObject* left, PyObject* right) {
    return P_KorvidCall([&]() -> PyObject* {
        if (P_KorvidHeldValue(left, P_KORVID_CLASS(ValueSet)) == nullptr)
            Py_RETURN_NOTIMPLEMENTED;
        auto set = setOf(left);
        ((*set).*member)(operandOf(set, right));
        // The interpreter binds the name on the left to whatever this returns, so it must be the
        // same object with a new reference. Returning None, as update does, would turn s into None
        // after s |= x.
        return Py_NewRef(left);
    });
}

// Backs the in operator. The object is first checked against the element type, so the search
// compares values of one type.
int containsItem(PyObject* self, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto set = setOf(self);
        return set->contains(elementOf(set, object)) ? 1 : 0;
    });
}

PyObject* iterate(PyObject* self) {
    // The iterator shares this set and does not take a snapshot, so changes made during a loop are
    // visible to it; its own texts report a changed size or a changed set.
    return P_KorvidCall([&] { return P_Korvid_ValueSetIter_New(setOf(self), true); });
}

// Joins adjacent string literals, so both arguments must be literals. The "\n--\n\n" between them
// is the mark by which CPython splits the signature from the help text.
#define P_KORVID_ELEMENT_DOC(signature, text) signature "\n--\n\n" text P_KORVID_ENCODED_DOC

// Each row binds a name to one instantiation of the templates above. A new method needs the
// template whose member type fits: const and returning a set for made, returning void for updated,
// returning bool for tested. The all-null row ends the table and must stay last.
PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the elements between braces, comma\nseparated.", "a set"),
    {"type_set", P_KorvidValueType<Kind, &ValueSet::typeSet>, METH_NOARGS, "type_set($self)\n--\n\nReturn the type set<element_type>."},
    {"size", P_KorvidValueSize<Kind, &ValueSet::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    {"empty", P_KorvidValueBool<Kind, &ValueSet::empty>, METH_NOARGS, "empty($self)\n--\n\nReturn True if the container is empty."},
    {"clear", P_KorvidValueAction<Kind, &ValueSet::clear>, METH_NOARGS, "clear($self)\n--\n\nRemove all elements from this set."},
    P_KORVID_TEXT_METHOD("add", changeByElement<&ValueSet::add>,
                             "add($self, value)\n--\n\nAdd value to the set, or do nothing if it is already there."),
    P_KORVID_TEXT_METHOD("discard", changeByElement<&ValueSet::discard>,
                             "discard($self, value)\n--\n\nRemove value from the set, or do nothing if it is not there."),
    P_KORVID_TEXT_METHOD("remove", changeByElement<&ValueSet::remove>,
                             "remove($self, value)\n--\n\nRemove value from the set, raising KeyError if it is not there."),
    P_KORVID_TEXT_METHOD("index", index,
                             "index($self, value)\n--\n\nReturn the position of value in the sorted order, or None if the "
                             "set\ndoes not hold it."),
    P_KORVID_TEXT_METHOD("at", at, P_KORVID_ELEMENT_DOC("at($self, index, *, encoded=True)", "Return the element at index.")),
    P_KORVID_TEXT_METHOD("min", bound<&ValueSet::min>,
                             P_KORVID_ELEMENT_DOC("min($self, *, encoded=True)", "Return the minimum element or raise.")),
    P_KORVID_TEXT_METHOD("max", bound<&ValueSet::max>,
                             P_KORVID_ELEMENT_DOC("max($self, *, encoded=True)", "Return the maximum element or raise.")),
    P_KORVID_TEXT_METHOD("pop", popping<&ValueSet::pop>,
                             P_KORVID_ELEMENT_DOC("pop($self, *, encoded=True)",
                                                  "Remove and return the min element. Raises error if the set is empty.")),
    P_KORVID_TEXT_METHOD("pop_max", popping<&ValueSet::popMax>,
                             P_KORVID_ELEMENT_DOC("pop_max($self, *, encoded=True)",
                                                  "Remove and return the max element. Raises error if the set is empty.")),
    P_KORVID_TEXT_METHOD("extend", extend, "extend($self, elements)\n--\n\nAdd the elements of value."),
    P_KORVID_TEXT_METHOD("union", made<&ValueSet::union_>,
                             "union($self, value)\n--\n\nReturn a new set holding every element of this set and of value."),
    P_KORVID_TEXT_METHOD("update", updated<&ValueSet::unionUpdate>,
                             "update($self, value)\n--\n\nAdd every element of value to this set."),
    P_KORVID_TEXT_METHOD("intersection", made<&ValueSet::intersection>,
                             "intersection($self, value)\n--\n\nReturn a new set holding the elements this set and value "
                             "share."),
    P_KORVID_TEXT_METHOD("intersection_update", updated<&ValueSet::intersectionUpdate>,
                             "intersection_update($self, value)\n--\n\nKeep only the elements this set and value share."),
    P_KORVID_TEXT_METHOD("difference", made<&ValueSet::difference>,
                             "difference($self, value)\n--\n\nReturn a new set holding the elements of this set that value "
                             "does not\nhold."),
    P_KORVID_TEXT_METHOD("difference_update", updated<&ValueSet::differenceUpdate>,
                             "difference_update($self, value)\n--\n\nRemove every element of value from this set."),
    P_KORVID_TEXT_METHOD("symmetric_difference", made<&ValueSet::symmetricDifference>,
                             "symmetric_difference($self, value)\n--\n\nReturn a new set holding the elements held by this "
                             "set or by value, but\nnot by both."),
    P_KORVID_TEXT_METHOD("symmetric_difference_update", updated<&ValueSet::symmetricDifferenceUpdate>,
                             "symmetric_difference_update($self, value)\n--\n\nKeep only the elements held by this set or "
                             "by value, but not by both."),
    P_KORVID_TEXT_METHOD("isdisjoint", tested<&ValueSet::isDisjoint>,
                             "isdisjoint($self, value)\n--\n\nReturn True if this set and value share no element."),
    P_KORVID_TEXT_METHOD("issubset", tested<&ValueSet::isSubset>,
                             "issubset($self, value)\n--\n\nReturn True if value holds every element of this set."),
    P_KORVID_TEXT_METHOD("issuperset", tested<&ValueSet::isSuperset>,
                             "issuperset($self, value)\n--\n\nReturn True if this set holds every element of value."),
    {nullptr, nullptr, 0, nullptr},
};

// Operators and named methods lead to the same ValueSet members, so s | x and s.union(x) agree.
// With a length slot present, PySequence_GetItem adds the length to a negative index before
// calling the item slot: s[-1] on three elements asks for 2, while s.at(-1) raises.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueSet, Kind),
    {Py_tp_doc, const_cast<char*>("ValueSet(type_set [, initial_value])\n--\n\nA value of type set<element_type>. Seamless "
                                  "with a Python seq[object].\n\nIterates in sorted order, not insertion order: a set built "
                                  "from 'z',\n'a', 'm' reads back as 'a', 'm', 'z'. Or use Value.create(type_set [,\n"
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_tp_iter, reinterpret_cast<void*>(iterate)},
    {Py_sq_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_sq_item, reinterpret_cast<void*>(P_KorvidValueItem<Kind, kNegativeIndex>)},
    {Py_sq_contains, reinterpret_cast<void*>(containsItem)},
    {Py_nb_and, reinterpret_cast<void*>(binary<&ValueSet::intersection>)},
    {Py_nb_or, reinterpret_cast<void*>(binary<&ValueSet::union_>)},
    {Py_nb_subtract, reinterpret_cast<void*>(binary<&ValueSet::difference>)},
    {Py_nb_xor, reinterpret_cast<void*>(binary<&ValueSet::symmetricDifference>)},
    {Py_nb_inplace_and, reinterpret_cast<void*>(inPlace<&ValueSet::intersectionUpdate>)},
    {Py_nb_inplace_or, reinterpret_cast<void*>(inPlace<&ValueSet::unionUpdate>)},
    {Py_nb_inplace_subtract, reinterpret_cast<void*>(inPlace<&ValueSet::differenceUpdate>)},
    {Py_nb_inplace_xor, reinterpret_cast<void*>(inPlace<&ValueSet::symmetricDifferenceUpdate>)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueSet, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// Stands outside the namespaces, so the spec has to be named through KORVID_UNITY_ID; the
// enclosing unnamed namespace needs no name.
P_KORVID_REGISTER_VALUE(ValueSet, KORVID_UNITY_ID::spec)
