// The interpreter that runs tests/python/runtime: /usr/bin/python3's own
// interpreter with the module korvid built in, and korvid_testing, which
// makes the runtime objects that no class of the module makes yet
// (concepts, clubs, enumerations, structures, the types without a class)
// and calls the converters directly.
//
// Types are given to korvid_testing as korvid type objects or as specs:
// ("vec", T, n), ("mat", T, c, r), ("tuple", T...), ("optional", T),
// ("vector", T), ("set", T), ("map", K, V), ("xarray", T), ("variant", T...),
// ("key", T), ("enum", name, [case...]), ("struct", name, [(field, T)...]),
// ("concept", name[, parent]), ("club", name, [concept...]); names may be
// "ns::name" for the name space ns.

#include "P_Korvid.h"
#include "P_KorvidChecks.h"
#include "P_KorvidDecoder.h"
#include "P_KorvidDeepDecoder.h"
#include "P_KorvidEncoder.h"
#include "P_KorvidEncoderDeep.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobId.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueVec.h"

#include <functional>
#include <map>
#include <stdexcept>

PyMODINIT_FUNC PyInit_korvid();
extern PyTypeObject* P_Korvid_DefinitionsConst_TypeObject;

namespace {

using TypePtr = std::shared_ptr<Korvid::Type>;

std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
std::map<std::string, TypePtr> declared; // "enum:ns::Color" and so on: one declaration per name

Korvid::NameSpace nameSpaceOf(std::string& name) {
    const auto cut = name.find("::");
    if (cut == std::string::npos)
        return Korvid::NameSpace::global();
    std::string space = name.substr(0, cut);
    name = name.substr(cut + 2);
    // A fixed id per name space name.
    std::string hex(32, '0');
    for (std::size_t i = 0; i < space.size() && i < 16; ++i) {
        static const char digits[] = "0123456789abcdef";
        hex[2 * i] = digits[(static_cast<unsigned char>(space[i]) >> 4) & 15];
        hex[2 * i + 1] = digits[static_cast<unsigned char>(space[i]) & 15];
    }
    hex[0] = hex[0] == '0' ? '1' : hex[0];
    const std::string text = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                             hex.substr(16, 4) + "-" + hex.substr(20, 12);
    return Korvid::NameSpace(Korvid::UUId::parse(text), space);
}

std::string text(PyObject* object) { return P_KorvidUtf8(object); }

TypePtr typeOf(PyObject* spec);

std::vector<TypePtr> typesFrom(PyObject* spec, Py_ssize_t first) {
    std::vector<TypePtr> types;
    for (Py_ssize_t i = first; i < PyTuple_GET_SIZE(spec); ++i)
        types.push_back(typeOf(PyTuple_GET_ITEM(spec, i)));
    return types;
}

TypePtr declare(const std::string& key, const std::function<TypePtr()>& make) {
    auto found = declared.find(key);
    if (found != declared.end())
        return found->second;
    return declared[key] = make();
}

TypePtr typeOf(PyObject* spec) {
    if (!PyTuple_Check(spec)) {
        auto type = P_Korvid::requireType(spec);
        if (type == nullptr)
            P_KorvidThrowPythonError();
        return type;
    }
    const std::string kind = text(PyTuple_GET_ITEM(spec, 0));
    auto item = [&](Py_ssize_t i) { return PyTuple_GET_ITEM(spec, i); };
    auto number = [&](Py_ssize_t i) { return PyLong_AsUnsignedLongLong(item(i)); };
    if (kind == "vec")
        return Korvid::TypeVec::make(typeOf(item(1)), number(2));
    if (kind == "mat")
        return Korvid::TypeMat::make(typeOf(item(1)), number(2), number(3));
    if (kind == "tuple")
        return Korvid::TypeTuple::make(typesFrom(spec, 1));
    if (kind == "optional")
        return Korvid::TypeOptional::make(typeOf(item(1)));
    if (kind == "vector")
        return Korvid::TypeVector::make(typeOf(item(1)));
    if (kind == "set")
        return Korvid::TypeSet::make(typeOf(item(1)));
    if (kind == "map")
        return Korvid::TypeMap::make(typeOf(item(1)), typeOf(item(2)));
    if (kind == "xarray")
        return Korvid::TypeXArray::make(typeOf(item(1)));
    if (kind == "variant")
        return Korvid::TypeVariant::make(typesFrom(spec, 1));
    if (kind == "key")
        return Korvid::TypeKey::make(typeOf(item(1)));
    std::string name = text(item(1));
    const std::string key = kind + ":" + name;
    if (kind == "enum")
        return declare(key, [&] {
            const auto nameSpace = nameSpaceOf(name);
            auto descriptor = Korvid::TypeEnumerationDescriptor::make(name, "");
            PyObject* cases = item(2);
            for (Py_ssize_t i = 0; i < PyList_GET_SIZE(cases); ++i)
                descriptor->addCase(text(PyList_GET_ITEM(cases, i)), "");
            Korvid::TypeName typeName(nameSpace, name);
            return Korvid::TypeEnumeration::make(typeName, Korvid::TypeHelper::enumerationRuntimeId(typeName, descriptor),
                                                 descriptor);
        });
    if (kind == "struct")
        return declare(key, [&] {
            const auto nameSpace = nameSpaceOf(name);
            auto descriptor = Korvid::TypeStructureDescriptor::make(name, "");
            PyObject* fields = item(2);
            for (Py_ssize_t i = 0; i < PyList_GET_SIZE(fields); ++i) {
                PyObject* field = PyList_GET_ITEM(fields, i);
                descriptor->addField(text(PyTuple_GET_ITEM(field, 0)), typeOf(PyTuple_GET_ITEM(field, 1)), "");
            }
            Korvid::TypeName typeName(nameSpace, name);
            return Korvid::TypeStructure::make(typeName, Korvid::TypeHelper::structureRuntimeId(typeName, descriptor),
                                               descriptor);
        });
    if (kind == "concept")
        return declare(key, [&] {
            const auto nameSpace = nameSpaceOf(name);
            Korvid::TypeName typeName(nameSpace, name);
            std::shared_ptr<Korvid::TypeConcept> parent;
            if (PyTuple_GET_SIZE(spec) > 2)
                parent = std::static_pointer_cast<Korvid::TypeConcept>(typeOf(item(2)));
            // Concepts of a name space are registered, so that keys resolve them.
            if (!nameSpace.isGlobal())
                return parent ? definitions->createConcept(nameSpace, name, parent, "doc of " + name)
                              : definitions->createConcept(nameSpace, name, "doc of " + name);
            return Korvid::TypeConcept::make(typeName, Korvid::TypeHelper::conceptRuntimeId(typeName, parent), parent,
                                             "doc of " + name);
        });
    if (kind == "club")
        return declare(key, [&]() -> TypePtr {
            const auto nameSpace = nameSpaceOf(name);
            Korvid::TypeName typeName(nameSpace, name);
            auto club = Korvid::TypeClub::make(typeName, Korvid::TypeHelper::clubRuntimeId(typeName), "doc of " + name);
            PyObject* members = item(2);
            for (Py_ssize_t i = 0; i < PyList_GET_SIZE(members); ++i)
                club->addMember(std::static_pointer_cast<Korvid::TypeConcept>(typeOf(PyList_GET_ITEM(members, i))));
            return club;
        });
    throw std::runtime_error("unknown type spec " + kind);
}

// (the value's type, the plain encoder's result for native kinds or else the
// value's representation)
PyObject* describe(const std::shared_ptr<Korvid::Value>& value) {
    const auto code = static_cast<uint8_t>(value->typeCode());
    PyObject* shown = code <= 11 || code == 15 ? P_KorvidEncoder::encodeOrWrapValue(value)
                                               : P_Korvid::stringToPython(value->representation());
    if (shown == nullptr)
        return nullptr;
    return Py_BuildValue("(NN)", P_Korvid::stringToPython(value->type()->representation()), shown);
}

PyObject* type(PyObject*, PyObject* args) {
    PyObject* spec = nullptr;
    if (!PyArg_ParseTuple(args, "O", &spec))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapType(typeOf(spec)); });
}

PyObject* runtimeId(PyObject*, PyObject* args) {
    PyObject* spec = nullptr;
    if (!PyArg_ParseTuple(args, "O", &spec))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringToPython(typeOf(spec)->runtimeId().encoded()); });
}

PyObject* representation(PyObject*, PyObject* args) {
    PyObject* spec = nullptr;
    if (!PyArg_ParseTuple(args, "O", &spec))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringToPython(typeOf(spec)->representation()); });
}

// checkValue: the decode from the root "checkValue".
PyObject* check(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"checkValue"};
        return describe(P_KorvidDecoder::decode(path, object, typeOf(spec)));
    });
}

// The path a failed or successful decode leaves behind.
PyObject* pathAfter(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"root", "inner"};
        try {
            P_KorvidDecoder::decode(path, object, typeOf(spec));
        } catch (...) {
            PyErr_Clear();
        }
        return P_Korvid::stringListToPython(path);
    });
}

// The type of what a decoded variant or any holds.
PyObject* held(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"checkValue"};
        auto value = P_KorvidDecoder::decode(path, object, typeOf(spec));
        auto inner = value->typeCode() == Korvid::TypeCode::Variant
                         ? std::static_pointer_cast<Korvid::ValueVariant>(value)->unwrap()
                         : std::static_pointer_cast<Korvid::ValueAny>(value)->unwrap();
        return P_Korvid::stringToPython(inner->type()->representation());
    });
}

PyObject* deduce(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path;
        return describe(P_KorvidDecoder::deduceValue(path, object));
    });
}

// The plain encoder of the value decoded from the object.
PyObject* encode(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"checkValue"};
        auto value = P_KorvidDecoder::decode(path, object, typeOf(spec));
        if (value->typeCode() == Korvid::TypeCode::Vec)
            return P_KorvidEncoder::encodeTupleVec(std::static_pointer_cast<Korvid::ValueVec>(value));
        if (value->typeCode() == Korvid::TypeCode::Mat)
            return P_KorvidEncoder::encodeTupleMat(std::static_pointer_cast<Korvid::ValueMat>(value));
        return P_KorvidEncoder::encodeOrWrapValue(value);
    });
}

// The rich comparison of the value decoded from the first object with the
// second object: True, False or NotImplemented.
PyObject* compare(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr, *other = nullptr;
    int op = 0;
    if (!PyArg_ParseTuple(args, "OOOi", &object, &spec, &other, &op))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::richCompareValue(P_Korvid::checkValue(object, typeOf(spec)), other, op);
    });
}

// decodeArguments against a prototype of (name, type) pairs, from item first.
PyObject* arguments(PyObject*, PyObject* args) {
    PyObject *items = nullptr, *parameters = nullptr;
    unsigned long long first = 0;
    if (!PyArg_ParseTuple(args, "OOK", &items, &parameters, &first))
        return nullptr;
    return P_KorvidCall([&] {
        Korvid::FunctionPrototype::Parameters list;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(parameters); ++i) {
            PyObject* parameter = PyList_GET_ITEM(parameters, i);
            list.emplace_back(text(PyTuple_GET_ITEM(parameter, 0)), typeOf(PyTuple_GET_ITEM(parameter, 1)));
        }
        auto prototype = Korvid::FunctionPrototype::make("f", std::move(list), Korvid::TypeVoid::instance());
        std::vector<std::string> path{"call.f"};
        const auto values = P_Korvid::decodeArguments(path, items, first, prototype);
        if (path.size() != 1)
            throw std::logic_error("the path was not restored");
        return P_Korvid::listToPython(values, describe);
    });
}

// The identifiers checkBlobIdSet reads, as texts.
PyObject* blobIds(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::listToPython(P_Korvid::checkBlobIdSet(object),
                                      [](const Korvid::BlobId& id) { return P_Korvid::stringToPython(id.encoded()); });
    });
}

// The deep decoder against the registry of the declared concepts: the
// description of the value read, or with `dump` the deep encoder's output of
// it.
PyObject* loads(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", "type", "dump", nullptr};
    PyObject *object = nullptr, *spec = nullptr;
    int dump = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|$p", P_KorvidKeywords(keywords), &object, &spec, &dump))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path;
        auto value = P_KorvidDeepDecoder::decodeValue(path, object, typeOf(spec), definitions);
        if (!path.empty())
            throw std::logic_error("the path was not restored");
        return dump ? P_KorvidEncoderDeep::encodeValue(value, false) : describe(value);
    });
}

// Decodes and drops the value: the cost of the decode alone.
PyObject* decodeOnly(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"checkValue"};
        P_KorvidDecoder::decode(path, object, typeOf(spec));
        Py_RETURN_NONE;
    });
}

// The deep encoder of the value decoded from the object.
PyObject* dumps(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"object", "type", "json", nullptr};
    PyObject *object = nullptr, *spec = nullptr;
    int json = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|$p", P_KorvidKeywords(keywords), &object, &spec, &json))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path{"checkValue"};
        return P_KorvidEncoderDeep::encodeValue(P_KorvidDecoder::decode(path, object, typeOf(spec)), json != 0);
    });
}

PyObject* raiseError(PyObject*, PyObject* args) {
    long long code = 0;
    if (!PyArg_ParseTuple(args, "L", &code))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        if (code == 1000)
            throw std::out_of_range("std text");
        if (code == 1001)
            throw 5;
        throw Korvid::Error::make("Korvid.Test", "TestErrors", code, "a message: with colons");
    });
}

// A body that returns a result while a Python error is pending gives NULL
// with that error.
PyObject* pendingError(PyObject*, PyObject*) {
    return P_KorvidCall([] {
        PyErr_SetString(PyExc_ValueError, "left pending");
        Py_RETURN_NONE;
    });
}

// The fixture registry as a korvid.DefinitionsConst, for the value codecs.
// While no binding registers that class, a fixture class of the same layout
// stands in for it.
PyType_Slot definitionsSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocShared<Korvid::Definitions>)},
    {0, nullptr},
};
PyType_Spec definitionsSpec = {"korvid_testing.DefinitionsConst", sizeof(P_KorvidShared<void>), 0,
                               Py_TPFLAGS_DISALLOW_INSTANTIATION, definitionsSlots};

PyObject* definitionsConst(PyObject*, PyObject*) {
    return P_KorvidCall([&]() -> PyObject* {
        if (P_Korvid_DefinitionsConst_TypeObject == nullptr) {
            P_Korvid_DefinitionsConst_TypeObject = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&definitionsSpec));
            if (P_Korvid_DefinitionsConst_TypeObject == nullptr)
                return nullptr;
        }
        return P_KorvidNewShared<Korvid::Definitions>(P_Korvid_DefinitionsConst_TypeObject, "korvid.DefinitionsConst",
                                                      std::shared_ptr<Korvid::Definitions>(definitions));
    });
}

PyMethodDef methods[] = {
    {"type", type, METH_VARARGS, nullptr},
    {"definitions", definitionsConst, METH_NOARGS, nullptr},
    {"representation", representation, METH_VARARGS, nullptr},
    {"runtime_id", runtimeId, METH_VARARGS, nullptr},
    {"check", check, METH_VARARGS, nullptr},
    {"path_after", pathAfter, METH_VARARGS, nullptr},
    {"held", held, METH_VARARGS, nullptr},
    {"deduce", deduce, METH_VARARGS, nullptr},
    {"encode", encode, METH_VARARGS, nullptr},
    {"decode", decodeOnly, METH_VARARGS, nullptr},
    {"loads", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(loads)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"compare", compare, METH_VARARGS, nullptr},
    {"arguments", arguments, METH_VARARGS, nullptr},
    {"blob_ids", blobIds, METH_VARARGS, nullptr},
    {"dumps", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(dumps)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"raise_error", raiseError, METH_VARARGS, nullptr},
    {"pending_error", pendingError, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "korvid_testing", nullptr, -1, methods,
                          nullptr, nullptr, nullptr, nullptr};

PyObject* initTesting() {
    // The conversions raise korvid.KorvidError: import the module first.
    PyObject* korvid = PyImport_ImportModule("korvid");
    if (korvid == nullptr)
        return nullptr;
    Py_DECREF(korvid);
    return PyModule_Create(&definition);
}

} // namespace

int main(int argc, char** argv) {
    PyImport_AppendInittab("korvid", PyInit_korvid);
    PyImport_AppendInittab("korvid_testing", initTesting);
    return Py_BytesMain(argc, argv);
}
