/*
 * Binds uuid values to Python on top of the shared value and identifier macros. Kind tells those
 * templates how to wrap a runtime value, how to decode a Python object and which value is the
 * default. A value is made either by the constructor, which goes through P_KorvidNewScalar with
 * Kind, or by the static create, which generates one or converts its argument. The two differ when
 * called without an argument.
 */
#include "P_KorvidValueIdentifier.h"

#include "Korvid_TypeUUId.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueUUId.h"

P_KORVID_VALUE_FAMILY(ValueUUId)

namespace {
namespace KORVID_UNITY_ID {

struct Kind {
    using Runtime = Korvid::ValueUUId;
    static constexpr const char* root = "P_Korvid_ValueUUId.tp_new";
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueUUId_New(std::move(value)); }
    // The nil UUId, not a generated one.
    static P_KorvidValuePtr defaultValue() { return Korvid::ValueUUId::Invalid(); }
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object) {
        return P_KorvidDecoder::decodeUUId(path, object);
    }
};

// Absent: a generated UUId. Anything passed, None included, is read as a
// uuid value.
PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"uuid_string", nullptr};
    PyObject* text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &text))
        return nullptr;
    return P_KorvidCall([&] {
        // Parsing leaves text untouched when the argument is omitted, so a null pointer marks
        // absence. create() generates a uuid, while create(None) arrives here with a non-null
        // pointer and takes the conversion below.
        if (text == nullptr)
            return P_Korvid::wrapUUId(Korvid::UUId::create());
        // checkValue answers with a general value, read against the uuid type; the cast narrows it
        // to the runtime class before it is wrapped.
        return Kind::wrap(Korvid::ValueUUId::cast(P_Korvid::checkValue(text, Korvid::TypeUUId::instance())));
    });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the uuid in its canonical 8-4-4-4-12 form.", "an uuid"),
    P_KORVID_IDENTIFIER_ROWS(Kind, "Return True if the value is not INVALID."),
    P_KORVID_TRY_PARSE_ROW(Kind, Korvid::UUId::tryParse,
                           "try_parse($self, string)\n--\n\nReturn string parsed as an uuid, or None if it does not "
                           "parse."),
    P_KORVID_STATIC_METHOD("create", create,
                           "create($module, uuid_string=None)\n--\n\nReturn an uuid from uuid_string if specified "
                           "otherwise a generated one."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueUUId, Kind),
    {Py_tp_doc, const_cast<char*>("ValueUUId(initial_value=None)\n--\n\nA value of type uuid.\n\nUse the static "
                                  "factory method create(...) or try_parse(...).\n\nOr use Value.create(Type.UUID [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewScalar<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueUUId, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// INVALID comes from the same function as Kind::defaultValue, so the class constant and the
// default value agree.
P_KORVID_REGISTER_VALUE(ValueUUId, KORVID_UNITY_ID::spec, {"INVALID", P_KorvidConstant<&Korvid::ValueUUId::Invalid>})
