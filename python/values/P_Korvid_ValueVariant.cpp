// The Python class korvid.ValueVariant: variant values, holding one of the alternatives.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"

#include "Korvid_TypeVariant.h"
#include "Korvid_ValueVariant.h"

P_KORVID_VALUE_FAMILY(ValueVariant)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueVariant;

// Compile-time description of the class for the shared templates: P_KorvidNewOfType and the method
// rows take Kind as their parameter and reach the decoder, the keywords and the wrapper through
// it.
struct Kind : P_KorvidContainerKind<ValueVariant, Korvid::TypeVariant, P_KORVID_CLASS_SLOT(ValueVariant),
                                    P_KORVID_CLASS_SLOT(TypeVariant)> {
    static constexpr const char* root = "P_Korvid_ValueVariant.tp_new";
    static constexpr const char* keywords[] = {"type_variant", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeVariant(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& variant) { return P_Korvid_ValueVariant_New(std::move(variant)); }
};
using Common = P_KorvidValueKind<Kind>;

std::shared_ptr<ValueVariant> variantOf(PyObject* self) { return Common::shared(self); }

PyObject* unwrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Stays 1 when the caller leaves encoded out, so the encoded form is the default.
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, true, encoded))
        return nullptr;
    // The variant is opened before the conversion, so Python receives the held value itself and
    // not a ValueVariant around it.
    return P_KorvidCall([&] { return P_Korvid::valueToPython(variantOf(self)->unwrap(), encoded != 0); });
}

// With a type the value is read as that type, which must be an alternative;
// without one the variant's own rule chooses. The held value changes only
// once the conversion succeeded.
PyObject* wrap(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "type", nullptr};
    PyObject *object = nullptr, *typeObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O", P_KorvidKeywords(keywords), &object, &typeObject))
        return nullptr;
    std::shared_ptr<Korvid::Type> type;
    // Only an omitted type leaves typeObject null and selects the variant's own rule. An explicit
    // None is not treated as absent: it goes to requireType like other objects, and a null answer
    // ends the call before the variant is touched.
    if (typeObject != nullptr && (type = P_Korvid::requireType(typeObject)) == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        auto variant = variantOf(self);
        P_KorvidDecoder::Path path{"wrap"};
        // With a type, the object is decoded straight as that type. Without one, it is decoded as
        // the whole variant type, which yields a temporary variant; unwrapping that gives the
        // value in the alternative the decoder chose. Either way value is the bare alternative, so
        // the variant never ends up wrapping another variant made only for the decoding.
        auto value = type != nullptr
                         ? P_KorvidDecoder::decode(path, object, type)
                         : ValueVariant::cast(P_KorvidDecoder::decode(path, object, variant->typeVariant()))->unwrap();
        // The cycle test runs before the held value is replaced, since arguments are evaluated
        // ahead of the call. A variant that contained itself would have no end to its written
        // form, because that form is whatever the held value returns.
        variant->wrap(P_KorvidRefuseCycle(*variant, std::move(value)));
        Py_RETURN_NONE;
    });
}

// The other operand is passed on as a plain Python object, so the comparison can work out what to
// read it as. The local pointer keeps the variant's value held until the comparison is over.
PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    const P_KorvidValuePtr value = Common::held(self);
    return P_KorvidCall([&] { return P_KorvidRichCompareDeduced(value, other, op); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_TYPE_ROWS(Kind),
    P_KORVID_VALUE_REPRESENTATION_ROW(Kind, "Return the value written out: whatever the value it holds returns."),
    P_KORVID_VALUE_DESCRIPTION_ROW(Kind, "description($self, *, namespace=None)\n--\n\nReturn the description of the "
                                         "value it holds, which carries its own type\nand qualifies it against "
                                         "namespace."),
    P_KORVID_VALUE_HASH_ROW(Kind),
    {"type_variant", P_KorvidValueType<Kind, &ValueVariant::typeVariant>, METH_NOARGS, "type_variant($self)\n--\n\nReturn the type variant<T0, ...>."},
    P_KORVID_VALUE_CAST_ROW(Kind, "a variant<T0, ...>"),
    P_KORVID_VALUE_COPY_ROW(Kind),
    P_KORVID_TEXT_METHOD("unwrap", unwrap,
                         "unwrap($self, *, encoded=True)\n--\n\nReturn the value or raise." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("wrap", wrap,
                         "wrap($self, value, type=None)\n--\n\nReturn value wrapped in the variant, as type when the "
                         "variant admits\nmore than one that fits."),
    {nullptr, nullptr, 0, nullptr},
};

// The slots are listed singly because richcompare is this file's own function; hash and repr still
// come from the shared Common templates. The zero entry ends the table, and CPython reads on until
// it meets it.
PyType_Slot slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueVariant_Dealloc)},
    {Py_tp_hash, reinterpret_cast<void*>(Common::tpHash)},
    {Py_tp_repr, reinterpret_cast<void*>(Common::repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_doc, const_cast<char*>("ValueVariant(type_variant, initial_value)\n--\n\nA value of type variant<T0, ...>. "
                                  "Seamless with a Python object\ncompatible with the variant's types.\n\nOr use "
                                  "Value.create(type_variant [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueVariant, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueVariant, KORVID_UNITY_ID::spec)
