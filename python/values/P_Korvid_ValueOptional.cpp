// The Python class korvid.ValueOptional: optional values, nil or wrapping one value.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"

#include "Korvid_TypeOptional.h"
#include "Korvid_ValueOptional.h"

P_KORVID_VALUE_FAMILY(ValueOptional)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueOptional;

// Gathers what is special to optionals for the shared templates: P_KorvidNewOfType and the row and
// slot macros below are all handed this one type. Its static members are looked up by name at
// compile time, so a renamed or retyped hook breaks the build or, if the base has a member of that
// name, silently picks the base's.
struct Kind : P_KorvidContainerKind<ValueOptional, Korvid::TypeOptional, P_KORVID_CLASS_SLOT(ValueOptional),
                                    P_KORVID_CLASS_SLOT(TypeOptional)> {
    static constexpr const char* root = "P_Korvid_ValueOptional.tp_new";
    static constexpr const char* keywords[] = {"type_optional", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeOptional(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& optional) { return P_Korvid_ValueOptional_New(std::move(optional)); }
};
using Common = P_KorvidValueKind<Kind>;

// Callers run this inside a P_KorvidCall or P_KorvidCallInt body, so that a C++ exception never
// unwinds into the interpreter's C frames.
std::shared_ptr<ValueOptional> optionalOf(PyObject* self) { return Common::shared(self); }

PyObject* wrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The local shared pointer keeps the optional alive while the decoder works on a Python
        // object.
        auto optional = optionalOf(self);
        P_KorvidDecoder::Path path{"wrap"};
        // The argument is decoded to the element type and tested for a cycle before the member
        // runs, so a value that is refused leaves the old content in place.
        optional->wrap(
            P_KorvidRefuseCycle(*optional, P_KorvidDecoder::decode(path, object, optional->typeOptional()->elementType())));
        Py_RETURN_NONE;
    });
}

PyObject* unwrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, true, encoded))
        return nullptr;
    // Nil is not tested here; it is left to ValueOptional::unwrap to raise.
    return P_KorvidCall([&] { return P_Korvid::valueToPython(optionalOf(self)->unwrap(), encoded != 0); });
}

PyObject* get(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"default", "encoded", nullptr};
    // Stays null only when the caller gives no default. An explicit None arrives as a non-null
    // pointer, so on a nil optional get() reaches unwrap() and raises, while get(None) decodes
    // None to the element type.
    PyObject* fallback = nullptr;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O$p", P_KorvidKeywords(keywords), &fallback, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto optional = optionalOf(self);
        // The default is looked at only when the optional is nil. With a wrapped value present it
        // is neither decoded nor checked.
        if (optional->isNil() && fallback != nullptr) {
            P_KorvidDecoder::Path path{"unwrap"};
            // The default takes the same way out as a wrapped value, decoded to the element type
            // and then converted under the same flag, and it is not stored in the optional.
            return P_Korvid::valueToPython(P_KorvidDecoder::decode(path, fallback, optional->typeOptional()->elementType()),
                                           encoded != 0);
        }
        return P_Korvid::valueToPython(optional->unwrap(), encoded != 0);
    });
}

// Tests presence, not content: an optional that wraps 0 or false is still true, and only nil is
// false.
int truth(PyObject* self) {
    return P_KorvidCallInt([&] { return optionalOf(self)->isNil() ? 0 : 1; });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: optional(<the value it holds>), or nil\nwhen it holds none.",
                        "an optional"),
    {"type_optional", P_KorvidValueType<Kind, &ValueOptional::typeOptional>, METH_NOARGS, "type_optional($self)\n--\n\nReturn the type optional<element_type>."},
    {"is_nil", P_KorvidValueBool<Kind, &ValueOptional::isNil>, METH_NOARGS, "is_nil($self)\n--\n\nReturn True if there is no value to unwrap."},
    P_KORVID_TEXT_METHOD("wrap", wrap, "wrap($self, value)\n--\n\nWrap the value."),
    P_KORVID_TEXT_METHOD("unwrap", unwrap,
                         "unwrap($self, *, encoded=True)\n--\n\nReturn the wrapped value or raise." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("get", get,
                         "get($self, default=None, *, encoded=True)\n--\n\nReturn the wrapped value or return default if "
                         "given; otherwise raise." P_KORVID_ENCODED_DOC),
    {"clear", P_KorvidValueAction<Kind, &ValueOptional::clear>, METH_NOARGS, "clear($self)\n--\n\nClear the container."},
    {nullptr, nullptr, 0, nullptr},
};

// The interpreter reads entries up to the one with slot number 0, so new entries go before it.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueOptional, Kind),
    {Py_tp_doc, const_cast<char*>("ValueOptional(type_optional [, initial_value])\n--\n\nA value of type "
                                  "optional<element_type>.\n\nOr use Value.create(type_optional [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_nb_bool, reinterpret_cast<void*>(truth)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueOptional, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueOptional, KORVID_UNITY_ID::spec)
