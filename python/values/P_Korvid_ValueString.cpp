/*
 * Gives Python a class for string values, built from a Python str and turned back into one by
 * encoded(). Kind holds the hooks that the shared constructor and the table macros are
 * instantiated with. Its decode takes no type argument, unlike the container classes, because
 * every value here has the one type string.
 */
#include "P_KorvidEncoder.h"
#include "P_KorvidValueKind.h"

#include "Korvid_ValueString.h"

P_KORVID_VALUE_FAMILY(ValueString)

namespace {
namespace KORVID_UNITY_ID {

struct Kind {
    using Runtime = Korvid::ValueString;
    static constexpr const char* root = "P_Korvid_ValueString.tp_new";
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueString_New(std::move(value)); }
    // The same Empty() also backs the EMPTY constant registered at the end.
    static P_KorvidValuePtr defaultValue() { return Korvid::ValueString::Empty(); }
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object) {
        return P_KorvidDecoder::decodeString(path, object);
    }
};

// The second parameter is the unused null that METH_NOARGS passes; the signature still needs it.
PyObject* encoded(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidEncoder::encodeOrWrapValue(P_KorvidValueKind<Kind>::held(self)); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the text between single quotes, quotes\ninside escaped.",
                        "a string"),
    {"encoded", encoded, METH_NOARGS, "encoded($self)\n--\n\nReturn a Python str."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueString, Kind),
    {Py_tp_doc, const_cast<char*>("ValueString(initial_value=None)\n--\n\nA value of type string. Seamless with a "
                                  "Python str.\n\nOr use Value.create(Type.STRING [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewScalar<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueString, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueString, KORVID_UNITY_ID::spec, {"EMPTY", P_KorvidConstant<&Korvid::ValueString::Empty>})
