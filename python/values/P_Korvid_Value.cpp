// korvid.Value: the abstract base of the value classes and its static
// operations on any value: creation, deduction, copy, successor, and the
// conversions to and from plain Python data.

#include "P_KorvidValueKind.h"

#include "P_KorvidDeepDecoder.h"
#include "P_KorvidEncoderDeep.h"

#include "Korvid_Definitions.h"
#include "Korvid_Nexter.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueKey.h"

PyTypeObject* P_Korvid_Value_TypeObject = nullptr;

int P_Korvid_Value_Check(PyObject* object) { return P_KorvidCheck(object, P_Korvid_Value_TypeObject); }

void P_Korvid_Value_Seal() { P_KorvidSeal(P_Korvid_Value_TypeObject); }

namespace {

using P_Korvid::requireType;
using P_Korvid::requireValue;
using P_Korvid::wrapValue;

PyObject* createKey(const std::shared_ptr<Korvid::TypeKey>& keyType, PyObject* initial) {
    if (!keyType->isConcept()) {
        PyErr_Format(PyExc_TypeError, "%s is not a concept in %s", keyType->elementType()->representation().c_str(),
                     keyType->representation().c_str());
        return nullptr;
    }
    if (initial == nullptr || initial == Py_None)
        return wrapValue(Korvid::ValueKey::makeDefault(keyType));
    const auto id = P_Korvid::checkUUId(initial);
    return wrapValue(Korvid::ValueKey::make(
        keyType, std::static_pointer_cast<Korvid::TypeConcept>(keyType->elementType()), id));
}

PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", "initial_value", nullptr};
    PyObject *typeObject = nullptr, *initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O", P_KorvidKeywords(keywords), &typeObject, &initial))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        if (type->typeCode() == Korvid::TypeCode::Key)
            return createKey(std::static_pointer_cast<Korvid::TypeKey>(type), initial);
        if (initial == nullptr || initial == Py_None)
            return wrapValue(Korvid::Value::create(type));
        P_KorvidDecoder::Path path{"create"};
        return wrapValue(P_KorvidDecoder::decode(path, initial, type));
    });
}

PyObject* deduce(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidDecoder::Path path;
        return wrapValue(P_KorvidDecoder::deduceValue(path, object));
    });
}

// copy and succ: one runtime operation on a value.
template <P_KorvidValuePtr (*operation)(const P_KorvidValuePtr&)>
PyObject* derive(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return wrapValue(operation(value)); });
}

PyObject* loads(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", "type", "definitions", nullptr};
    PyObject *object = nullptr, *typeObject = nullptr, *definitions = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOO!", P_KorvidKeywords(keywords), &object, &typeObject,
                                     P_KorvidClass(P_Korvid_DefinitionsConst_TypeObject), &definitions))
        return nullptr;
    auto type = requireType(typeObject);
    if (type == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidDecoder::Path path;
        return wrapValue(P_KorvidDeepDecoder::decodeValue(path, object, type,
                                                          P_KorvidHolder<Korvid::Definitions>(definitions)));
    });
}

PyObject* dumps(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "json", nullptr};
    PyObject* object = nullptr;
    int json = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$p", P_KorvidKeywords(keywords), &object, &json))
        return nullptr;
    auto value = requireValue(object);
    if (value == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidEncoderDeep::encodeValue(value, json != 0); });
}

PyMethodDef methods[] = {
    P_KORVID_STATIC_METHOD("create", create,
                           "create($module, type, initial_value=None)\n--\n\nReturn a new value of type, holding "
                           "initial_value when one is given."),
    P_KORVID_STATIC_METHOD("deduce", deduce,
                           "deduce($module, value)\n--\n\nReturn a strong typed conversion of a Python object."),
    P_KORVID_STATIC_METHOD("copy", derive<Korvid::Value::copy>,
                           "copy($module, value)\n--\n\nReturn a copy of a value (deepcopy)."),
    P_KORVID_STATIC_METHOD("succ", derive<Korvid::Nexter::next>,
                           "succ($module, value)\n--\n\nReturn the successor of a value."),
    P_KORVID_STATIC_METHOD("loads", loads,
                           "loads($module, object, type, definitions)\n--\n\nReturn a value by decoding the Python "
                           "object."),
    P_KORVID_STATIC_METHOD("dumps", dumps,
                           "dumps($module, value, json=False)\n--\n\nReturn a projection to Python objects of the "
                           "strong typed value.\nIf json is True then:\n- a set is converted to a list.\n- a map is "
                           "converted to a list of (key, value)."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>(
                    "Creates values, and converts between them and Python objects.\n\nValue.create(type [, "
                    "initial_value]) builds one of any type; the concrete\nclasses \u2014 ValueInt64, ValueString "
                    "and the rest \u2014 construct directly. Also\nencodes, decodes and compares.\n\nNote: Not "
                    "directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Value", sizeof(PyObject), 0, Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace

P_KORVID_REGISTER(Value, spec, nullptr)
