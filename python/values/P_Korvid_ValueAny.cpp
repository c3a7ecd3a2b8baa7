// The Python class korvid.ValueAny: a value of any type.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"

#include "Korvid_ValueAny.h"

P_KORVID_VALUE_FAMILY(ValueAny)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueAny;

// Kind tells the shared templates which runtime class stands behind the Python object and how to
// wrap a result. Common is those templates applied to it, and supplies the access, hash and repr
// functions used below.
struct Kind {
    using Runtime = ValueAny;
    static PyObject* wrap(P_KorvidValuePtr&& any) { return P_Korvid_ValueAny_New(std::move(any)); }
};
using Common = P_KorvidValueKind<Kind>;

// Returns an owning pointer, so the any outlives the call even if Python code run during it drops
// the last reference to the wrapper.
std::shared_ptr<ValueAny> anyOf(PyObject* self) { return Common::shared(self); }

// None gives nil; another any gives a deep copy of what it holds; anything
// else is deduced and held.
PyObject* construct(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"initial_value", nullptr};
    // Stays null when the argument is omitted, so ValueAny() and ValueAny(None) take the same
    // branch.
    PyObject* initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &initial))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidValuePtr any;
        if (initial == nullptr || initial == Py_None) {
            any = ValueAny::make(nullptr);
        } else if (auto held = P_KorvidHeldValue(initial, P_KORVID_CLASS(ValueAny))) {
            // This test comes before the decoder so that an any given as the initial value is
            // copied here. The copy leaves the two independent: a later wrap or clear on one does
            // not change the other.
            any = ValueAny::cast(held)->copy();
        } else {
            P_KorvidDecoder::Path path{"P_Korvid_ValueAny.tp_new"};
            any = P_KorvidDecoder::decodeAny(path, initial);
        }
        // Passing cls on, not a fixed class, lets a Python subclass get an instance of itself.
        return P_KorvidConstructShared<Korvid::Value>(cls, std::move(any));
    });
}

PyObject* wrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidDecoder::Path path;
        auto any = anyOf(self);
        // The object is deduced first, then checked against this any, and only then stored. If
        // either of the first two steps throws, the any still holds what it held before. The check
        // matters because an any is mutable: a.wrap([a]) would ask it to hold a list that leads
        // back to itself.
        any->wrap(P_KorvidRefuseCycle(*any, P_KorvidDecoder::deduceValue(path, object)));
        Py_RETURN_NONE;
    });
}

PyObject* unwrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Encoding is on unless the caller passes encoded=False. Nil is not tested here; the runtime's
    // unwrap decides what happens then.
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, false, encoded))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::valueToPython(anyOf(self)->unwrap(), encoded != 0); });
}

// Truth means "holds something", not the truth of what is held: ValueAny(False) and ValueAny(0)
// are both true, ValueAny() is false.
int truth(PyObject* self) {
    return P_KorvidCallInt([&] { return anyOf(self)->isNil() ? 0 : 1; });
}

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // A copy of the pointer, which keeps the value alive while the other operand is deduced and
    // compared.
    const P_KorvidValuePtr value = Common::held(self);
    return P_KorvidCall([&] { return P_KorvidRichCompareDeduced(value, other, op); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_COMMON_ROWS(Kind),
    P_KORVID_VALUE_REPRESENTATION_ROW(Kind, "Return the value written out: Any(<the value it holds>), or nil when "
                                            "it\nholds none."),
    P_KORVID_VALUE_DESCRIPTION_ROW(Kind, "description($self, *, namespace=None)\n--\n\nReturn the description of the "
                                         "value it holds, then any, as <value>:any.\n\nnamespace qualifies the names "
                                         "inside."),
    P_KORVID_VALUE_CAST_ROW(Kind, "an any"),
    {"is_nil", P_KorvidValueBool<Kind, &ValueAny::isNil>, METH_NOARGS, "is_nil($self)\n--\n\nReturn True if there is no value to unwrap."},
    P_KORVID_TEXT_METHOD("unwrap", unwrap,
                         "unwrap($self, *, encoded=True)\n--\n\nReturn the wrapped value or raise." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("wrap", wrap, "wrap($self, value)\n--\n\nWrap a value."),
    {"clear", P_KorvidValueAction<Kind, &ValueAny::clear>, METH_NOARGS, "clear($self)\n--\n\nClear the container."},
    {nullptr, nullptr, 0, nullptr},
};

// Comparison and hash are both listed because Python does not inherit a hash for a type that
// defines only comparison; without the hash slot the class would be unhashable.
PyType_Slot slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueAny_Dealloc)},
    {Py_tp_hash, reinterpret_cast<void*>(Common::tpHash)},
    {Py_tp_repr, reinterpret_cast<void*>(Common::repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_doc, const_cast<char*>("ValueAny(initial_value=None)\n--\n\nA value of any type. Seamless with many Python "
                                  "objects.\n\nOr use Value.create(Type.ANY [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {Py_nb_bool, reinterpret_cast<void*>(truth)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueAny, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueAny, KORVID_UNITY_ID::spec)
