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
//
// Until their own binding files exist, korvid.SharedMemory,
// korvid.Attachment, korvid.FunctionPrototype, korvid.FunctionPool and
// korvid.AttachmentFunctionPool get stand-in classes here
// (install_stand_ins), so that the shared-memory sources and sinks, the
// attachments of document keys and the prototypes and pools the definitions
// classes take can be tested; encode writes through the runtime codecs
// directly, for the bytes the bindings must match. The fixture registry is
// handed out as a korvid.DefinitionsConst with attachments declared on it,
// and opcodes, programs and replays (traced or not) are made here, as the
// commit engine will make them. watch and expired tell whether the runtime
// object a binding object held is gone, same_object whether two binding
// objects hold one.

#include "P_Korvid.h"
#include "P_KorvidChecks.h"
#include "P_KorvidCommitStoreNotifyingBridge.h"
#include "P_KorvidDecoder.h"
#include "P_KorvidDeepDecoder.h"
#include "P_KorvidEncoder.h"
#include "P_KorvidEncoderDeep.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidLoggingBridge.h"
#include "P_KorvidStepperBridge.h"
#include "P_KorvidWrap.h"
#include "PKorvidLoggerPrint.h"
#include "P_KorvidStreams.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidDefinitions.h"
#include "korvid_pytest_peers.h"
#include "korvid_pytest_stores.h"

#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_SharedMemory.h"
#include "Korvid_SQLite.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_Path.h"
#include "Korvid_Attachment.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraced.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_LoggerConsole.h"
#include "Korvid_Stepper.h"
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

namespace {

using TypePtr = std::shared_ptr<Korvid::Type>;

// The one registry that the named types of a name space and the attachments are created in, and
// that the deep decoder in `loads` resolves against. Nothing here removes an entry, so it grows
// over the life of the interpreter.
std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
// Keyed by kind and full name, before the name space is cut off, so an enum and a struct may share
// a name. The first declaration wins: a later spec with the same key gets the first type back,
// even when its cases, fields, parent or members differ.
std::map<std::string, TypePtr> declared; // "enum:ns::Color" and so on: one declaration per name

// Splits at the first "::" and leaves only the rest in `name`, which is why the parameter is a
// plain reference: "ns::Color" returns the name space ns and turns `name` into "Color". A name
// without "::" is left as it is and belongs to the global name space. With two separators,
// "a::b::C" gives the space a and the name "b::C".
Korvid::NameSpace nameSpaceOf(std::string& name) {
    const auto cut = name.find("::");
    if (cut == std::string::npos)
        return Korvid::NameSpace::global();
    std::string space = name.substr(0, cut);
    name = name.substr(cut + 2);
    // A fixed id per name space name.
    std::string hex(32, '0');
    // The first 16 bytes of the space name become the id, two hex digits a byte, and unused places
    // stay 0. For "ns" the bytes 6e and 73 give 6e730000-0000-0000-0000-000000000000. Spaces that
    // agree in their first 16 bytes therefore get the same id, so test names must differ earlier
    // than that.
    for (std::size_t i = 0; i < space.size() && i < 16; ++i) {
        static const char digits[] = "0123456789abcdef";
        hex[2 * i] = digits[(static_cast<unsigned char>(space[i]) >> 4) & 15];
        hex[2 * i + 1] = digits[static_cast<unsigned char>(space[i]) & 15];
    }
    // The id never starts with the digit 0. It matters when the space name is empty, as in
    // "::Color", where all 32 digits would otherwise be zero: the result is
    // 10000000-0000-0000-0000-000000000000.
    hex[0] = hex[0] == '0' ? '1' : hex[0];
    // Cuts the 32 digits into the groups of 8, 4, 4, 4 and 12 that make up the text form of a
    // UUID, which is what `parse` is given.
    const std::string text = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                             hex.substr(16, 4) + "-" + hex.substr(20, 12);
    return Korvid::NameSpace(Korvid::UUId::parse(text), space);
}

std::string text(PyObject* object) { return P_KorvidUtf8(object); }

TypePtr typeOf(PyObject* spec);

// Converts the items of a spec tuple from index `first` to its end, so a caller skips the kind
// word by passing 1. With nothing after the kind word the list is empty. The items are borrowed
// from the tuple and are not released here.
std::vector<TypePtr> typesFrom(PyObject* spec, Py_ssize_t first) {
    std::vector<TypePtr> types;
    for (Py_ssize_t i = first; i < PyTuple_GET_SIZE(spec); ++i)
        types.push_back(typeOf(PyTuple_GET_ITEM(spec, i)));
    return types;
}

// Looks the key up and calls `make` only when it is new, so descriptors are built, and types
// registered in `definitions`, once per key. `make` may come back here for the types of fields,
// members or parents, which add entries of their own to the map.
TypePtr declare(const std::string& key, const std::function<TypePtr()>& make) {
    auto found = declared.find(key);
    if (found != declared.end())
        return found->second;
    // The right side of an assignment is evaluated first, so the entry appears only once `make`
    // has returned. When it throws, no empty entry stays behind and the same spec can be tried
    // again.
    return declared[key] = make();
}

// Recursive reader of specs: an object that is no tuple must be a korvid type object, and a tuple
// is taken apart by its first word. The tuple and list macros used throughout check neither kind
// nor length, so a spec has to have the shape given at the head of the file. An unknown word
// throws at the end, after each known kind has had its turn.
TypePtr typeOf(PyObject* spec) {
    if (!PyTuple_Check(spec)) {
        // A null here means that the binding has set a Python error, which is carried on as an
        // exception so that it also leaves the nested calls of `typeOf`.
        auto type = P_Korvid::requireType(spec);
        if (type == nullptr)
            P_KorvidThrowPythonError();
        return type;
    }
    const std::string kind = text(PyTuple_GET_ITEM(spec, 0));
    // Gives a borrowed reference, held alive by the spec tuple that the caller owns; nothing in
    // this function releases one.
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
    // From here on the kinds have a name. `name` is not const because `nameSpaceOf` strips it
    // inside the lambdas below, which capture it by reference.
    std::string name = text(item(1));
    // Taken before the strip, so the key keeps the name space: "enum:ns::Color" and "enum:Color"
    // are two declarations.
    const std::string key = kind + ":" + name;
    if (kind == "enum")
        return declare(key, [&] {
            const auto nameSpace = nameSpaceOf(name);
            // By now `name` is the bare one, since `nameSpaceOf` has just run; swapping the two
            // lines would put "ns::Color" into the descriptor.
            auto descriptor = Korvid::TypeEnumerationDescriptor::make(name, "");
            PyObject* cases = item(2);
            for (Py_ssize_t i = 0; i < PyList_GET_SIZE(cases); ++i)
                descriptor->addCase(text(PyList_GET_ITEM(cases, i)), "");
            // Registered like the structures of a name space, which may hold them.
            if (!nameSpace.isGlobal())
                return definitions->createEnumeration(nameSpace, descriptor);
            // A global enumeration is not registered, so its runtime id is worked out here from
            // the type name and the descriptor. The cases must all be added by then, because the
            // descriptor goes into the id.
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
                // A field's type is a spec itself and is resolved at this point, so a named type
                // used in a field is declared, and registered if it has a name space, before the
                // structure that holds it.
                descriptor->addField(text(PyTuple_GET_ITEM(field, 0)), typeOf(PyTuple_GET_ITEM(field, 1)), "");
            }
            // Structures of a name space are registered, so that decoders resolve them.
            if (!nameSpace.isGlobal())
                return definitions->createStructure(nameSpace, descriptor);
            // As with global enumerations, the type is made directly and is unknown to
            // `definitions`; its id comes from the name and the finished list of fields.
            Korvid::TypeName typeName(nameSpace, name);
            return Korvid::TypeStructure::make(typeName, Korvid::TypeHelper::structureRuntimeId(typeName, descriptor),
                                               descriptor);
        });
    if (kind == "concept")
        return declare(key, [&] {
            const auto nameSpace = nameSpaceOf(name);
            Korvid::TypeName typeName(nameSpace, name);
            // Stays null for a concept without a parent, and the null is passed on as such to the
            // id and to `make` below.
            std::shared_ptr<Korvid::TypeConcept> parent;
            // The optional third item is the parent's spec. The cast is unchecked, so the spec
            // must name a concept. The parent is resolved first, which declares it when it is new,
            // because the child's runtime id is computed with it.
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
            // A club is made directly even when it has a name space, and so is not found in
            // `definitions`. Its runtime id takes the name alone, so members can be added
            // afterwards without changing it.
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
    // The codes up to 11, and 15, go through the plain encoder and show up as Python values; the
    // others are shown by their text representation. When `TypeCode` gets new kinds, this
    // condition decides how the tests see them.
    const auto code = static_cast<uint8_t>(value->typeCode());
    PyObject* shown = code <= 11 || code == 15 ? P_KorvidEncoder::encodeOrWrapValue(value)
                                               : P_Korvid::stringToPython(value->representation());
    // Leaves before the pair is built, with the encoder's own error still set.
    if (shown == nullptr)
        return nullptr;
    // The "N" format hands both new references over to the tuple, so neither is released here.
    return Py_BuildValue("(NN)", P_Korvid::stringToPython(value->type()->representation()), shown);
}

PyObject* type(PyObject*, PyObject* args) {
    PyObject* spec = nullptr;
    if (!PyArg_ParseTuple(args, "O", &spec))
        return nullptr;
    // Argument parsing stays outside the call because it reports by returning false with a Python
    // error set. `typeOf` throws instead, and an exception must not unwind into the interpreter's
    // C frames. The other functions follow the same split.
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
        // The path names the place being decoded, and the converters extend it as they go down.
        // Its first entry is the root that error texts start from, so it is part of what the tests
        // compare.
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
        // Two entries to begin with, so that both an entry left over and an entry taken away too
        // many can be seen: a decode that puts the path back gives exactly ["root", "inner"].
        std::vector<std::string> path{"root", "inner"};
        // `typeOf` runs inside the try as well, so a bad spec also ends in the untouched path and
        // not in an error.
        try {
            P_KorvidDecoder::decode(path, object, typeOf(spec));
        } catch (...) {
            // The decoder's Python error has to go, since `P_KorvidCall` answers NULL for a body
            // that returns while an error is pending, and the path would be lost.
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
        // Any type other than a variant is taken to be an any, by an unchecked cast, so the spec
        // must be one of these two.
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
        // Empty, unlike in `check`: with no expected type there is no named root, and a failure at
        // the top has no place in front of it.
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
        // Vecs and mats go to the tuple encoders by name; everything else takes the general path,
        // which encodes a value or wraps it in its binding class.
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
        // `op` is the interpreter's own comparison number, from 0 for "<" through 2 for "==" to 5
        // for ">=". `checkValue` converts just the left side; `other` goes in as it came, so the
        // comparison itself has to deal with foreign objects.
        return P_Korvid::richCompareValue(P_Korvid::checkValue(object, typeOf(spec)), other, op);
    });
}

// The parameters of a prototype from a list of (name, type spec) pairs.
Korvid::FunctionPrototype::Parameters parametersOf(PyObject* parameters) {
    // Each item must be a tuple of a str and a spec; the order of the list is the order of the
    // parameters in the prototype.
    Korvid::FunctionPrototype::Parameters list;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(parameters); ++i) {
        PyObject* parameter = PyList_GET_ITEM(parameters, i);
        list.emplace_back(text(PyTuple_GET_ITEM(parameter, 0)), typeOf(PyTuple_GET_ITEM(parameter, 1)));
    }
    return list;
}

// decodeArguments against a prototype of (name, type) pairs, from item first.
PyObject* arguments(PyObject*, PyObject* args) {
    PyObject *items = nullptr, *parameters = nullptr;
    unsigned long long first = 0;
    if (!PyArg_ParseTuple(args, "OOK", &items, &parameters, &first))
        return nullptr;
    return P_KorvidCall([&] {
        // The prototype is built inside the call because both the specs and the names can fail to
        // convert. It returns void and is called "f", which matches the path root "call.f" below.
        Korvid::FunctionPrototype::Parameters list = parametersOf(parameters);
        auto prototype = Korvid::FunctionPrototype::make("f", std::move(list), Korvid::TypeVoid::instance());
        std::vector<std::string> path{"call.f"};
        const auto values = P_Korvid::decodeArguments(path, items, first, prototype);
        // After a success the path must hold just its root again. An entry left behind would show
        // up as a wrong place in the message of a later failure, so the test is told by an
        // exception.
        if (path.size() != 1)
            throw std::logic_error("the path was not restored");
        return P_Korvid::listToPython(values, describe);
    });
}

// The container check of the type's kind (checkValueMat and the others).
PyObject* checkAs(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        using std::static_pointer_cast;
        const auto type = typeOf(spec);
        // The type code picks the branch, and that is what makes the static cast in it valid. Each
        // branch calls the check with the matching static type, not the general `checkValue`, so
        // these entry points are covered by themselves.
        switch (type->typeCode()) {
        case Korvid::TypeCode::Mat:
            return describe(P_Korvid::checkValueMat(object, static_pointer_cast<Korvid::TypeMat>(type)));
        case Korvid::TypeCode::Tuple:
            return describe(P_Korvid::checkValueTuple(object, static_pointer_cast<Korvid::TypeTuple>(type)));
        case Korvid::TypeCode::Optional:
            return describe(P_Korvid::checkValueOptional(object, static_pointer_cast<Korvid::TypeOptional>(type)));
        // The any check takes no type, because an any carries no element type that could be
        // passed.
        case Korvid::TypeCode::Any: return describe(P_Korvid::checkValueAny(object));
        case Korvid::TypeCode::Variant:
            return describe(P_Korvid::checkValueVariant(object, static_pointer_cast<Korvid::TypeVariant>(type)));
        case Korvid::TypeCode::XArray:
            return describe(P_Korvid::checkValueXArray(object, static_pointer_cast<Korvid::TypeXArray>(type)));
        case Korvid::TypeCode::Enumeration:
            return describe(
                P_Korvid::checkValueEnumeration(object, static_pointer_cast<Korvid::TypeEnumeration>(type)));
        case Korvid::TypeCode::Structure:
            return describe(P_Korvid::checkValueStructure(object, static_pointer_cast<Korvid::TypeStructure>(type)));
        // Scalars, vecs, sets, maps and the remaining kinds end here, with the type named in the
        // error.
        default: throw std::invalid_argument("no check of its own for " + type->representation());
        }
    });
}

// The identifiers checkBlobIdSet reads, as texts.
PyObject* blobIds(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The lambda is applied to each id, so the Python list has one text per id in the order in
        // which the set is walked.
        return P_Korvid::listToPython(P_Korvid::checkBlobIdSet(object),
                                      [](const Korvid::BlobId& id) { return P_Korvid::stringToPython(id.encoded()); });
    });
}

// The deep decoder against the registry of the declared concepts: the
// description of the value read, or with `dump` the deep encoder's output of
// it.
PyObject* loads(PyObject*, PyObject* args, PyObject* kwargs) {
    // The "$" in the format below makes `dump` keyword-only, so it cannot be given by position by
    // mistake. The array ends in null, as the parser requires, and must list the names in the
    // order of the variables.
    static const char* keywords[] = {"object", "type", "dump", nullptr};
    PyObject *object = nullptr, *spec = nullptr;
    int dump = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|$p", P_KorvidKeywords(keywords), &object, &spec, &dump))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> path;
        // Named types of a name space are found through `definitions`, so the spec that declares
        // them must have been used before or be part of this one. Because `typeOf` is an argument
        // of the same call, types declared by this spec are registered before the decoding starts.
        auto value = P_KorvidDeepDecoder::decodeValue(path, object, typeOf(spec), definitions);
        // The path started empty, so anything still in it was pushed and not popped.
        if (!path.empty())
            throw std::logic_error("the path was not restored");
        // With `dump` the value goes from the deep decoder directly to the deep encoder, with its
        // JSON flag off, which makes a round trip in one call.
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
        // The returned value is a temporary that dies at the end of this statement, so its release
        // counts in the time measured, as do building the path and resolving the spec. Passing a
        // ready type object in place of a spec keeps the last of these small.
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
        // The plain decoder makes the value and the deep encoder writes it, so a result here
        // depends on both; `loads` with `dump` uses the deep decoder instead.
        return P_KorvidEncoderDeep::encodeValue(P_KorvidDecoder::decode(path, object, typeOf(spec)), json != 0);
    });
}

// Picks one of three sorts of exception: 1000 throws a standard one, 1001 throws an int, which no
// handler for `std::exception` catches, and any other number throws a korvid error carrying it as
// its code, so 7 gives an error of code 7.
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

// How long connections opened from now on wait for a locked file where no
// caller chose, a server's client connections included (a negative value
// restores the default): a busy file is met within a test's time.
PyObject* setBusyTimeout(PyObject*, PyObject* args) {
    int milliseconds = 0;
    if (!PyArg_ParseTuple(args, "i", &milliseconds))
        return nullptr;
    Korvid::SQLite::setStandardBusyTimeoutForTesting(milliseconds);
    Py_RETURN_NONE;
}

// The fixture registry as a korvid.DefinitionsConst, for the value codecs.
// `fresh` gives a new empty registry instead.
PyObject* definitionsConst(PyObject*, PyObject* args) {
    int fresh = 0;
    if (!PyArg_ParseTuple(args, "|p", &fresh))
        return nullptr;
    return P_KorvidCall([&] {
        // Without `fresh` this passes another share of the fixture registry, not a copy of its
        // contents. The explicit `std::shared_ptr` gives both arms of the condition the same type.
        return P_Korvid_DefinitionsConst_New(fresh ? Korvid::Definitions::make() : std::shared_ptr(definitions));
    });
}

// A share of a Logging kept by Python: a capsule that releases it when freed.
const char* const kLoggingShare = "korvid_testing.logging_share";

// Deletes the heap-held pointer, which gives up this one share; the logger lives on while others
// hold it. The capsule's name must be given again, since a pointer is handed out only under the
// name it was stored with.
void releaseLoggingShare(PyObject* capsule) {
    delete static_cast<std::shared_ptr<Korvid::Logging>*>(PyCapsule_GetPointer(capsule, kLoggingShare));
}

// The logger of a korvid.LoggerPrint (what its logging() shares), the Logging
// of a capsule of logging_share, or a new logging bridge on any other object.
std::shared_ptr<Korvid::Logging> loggingOf(PyObject* target) {
    // The order decides: a printing logger gives its own runtime logger, a capsule under our name
    // gives the share inside it, and whatever is left is taken as a Python object to be called
    // through a new bridge. No target is refused here, so one without suitable methods is noticed
    // later, if at all.
    if (P_Korvid_LoggerPrint_Check(target) == 1)
        return P_KorvidHolder<PKorvidLoggerPrint>(target);
    if (PyCapsule_IsValid(target, kLoggingShare))
        return *static_cast<std::shared_ptr<Korvid::Logging>*>(PyCapsule_GetPointer(target, kLoggingShare));
    return P_KorvidLoggingBridge::make(target);
}

std::string bytesOf(PyObject* bytes) {
    if (!PyBytes_Check(bytes))
        throw std::invalid_argument("expected bytes");
    // Built with an explicit size, so bytes with a zero in the middle arrive whole.
    return std::string(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
}

PyObject* loggingShare(PyObject*, PyObject* args) {
    PyObject* target = nullptr;
    if (!PyArg_ParseTuple(args, "O", &target))
        return nullptr;
    return P_KorvidCall([&] {
        // The share lives on the heap because the capsule stores a bare pointer, and it outlives
        // this call together with the capsule.
        auto* share = new std::shared_ptr<Korvid::Logging>(loggingOf(target));
        // The capsule keeps the pointer to its name and does not copy the text, which is why the
        // name is a constant with static lifetime.
        PyObject* capsule = PyCapsule_New(share, kLoggingShare, releaseLoggingShare);
        // A capsule that was never made runs no destructor, so the share is freed here; the null
        // is then returned with the interpreter's error set.
        if (capsule == nullptr)
            delete share;
        return capsule;
    });
}

// log(target, [(level, message bytes)...]): the runtime logs each message
// through the target's Logging, in one binding call.
PyObject* logMessages(PyObject*, PyObject* args) {
    PyObject *target = nullptr, *messages = nullptr;
    if (!PyArg_ParseTuple(args, "OO!", &target, &PyList_Type, &messages))
        return nullptr;
    return P_KorvidCall([&] {
        // All the messages are copied out of the list before the first one is logged. An item that
        // is not bytes thus fails with nothing logged, and Python code run by the target cannot
        // disturb the walk over the list.
        std::vector<std::pair<uint8_t, std::string>> lines;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(messages); ++i) {
            PyObject* item = PyList_GET_ITEM(messages, i);
            // The level is cut down to eight bits: 20 stays 20, while 256 would become 0.
            lines.emplace_back(static_cast<uint8_t>(PyLong_AsLong(PyTuple_GET_ITEM(item, 0))),
                               bytesOf(PyTuple_GET_ITEM(item, 1)));
        }
        auto logging = loggingOf(target);
        for (const auto& [level, message] : lines)
            logging->log(level, message);
        Py_RETURN_NONE;
    });
}

// step(target, total, action bytes): a stepper of `total` items reporting to
// a stepper bridge on the target names its action and takes every step.
PyObject* stepThrough(PyObject*, PyObject* args) {
    PyObject *target = nullptr, *action = nullptr;
    unsigned long long total = 0;
    if (!PyArg_ParseTuple(args, "OKO", &target, &total, &action))
        return nullptr;
    return P_KorvidCall([&] {
        // The bridge is made for this stepper alone and is held only through it, so both are gone
        // when the call returns.
        auto stepper = Korvid::Stepper::make(total, P_KorvidStepperBridge::make(target));
        stepper->setAction(bytesOf(action));
        // Exactly `total` steps are taken. With a total of 0 the action is still set and no step
        // follows.
        for (unsigned long long i = 0; i < total; ++i)
            stepper->step();
        Py_RETURN_NONE;
    });
}

// notify(target, [name...]): a notifying bridge on the target sends each
// notification named by its Python method, in one binding call; the dispatch
// error is named by a tuple ("notify_dispatch_error", component, domain, code,
// message).
PyObject* notify(PyObject*, PyObject* args) {
    PyObject *target = nullptr, *names = nullptr;
    if (!PyArg_ParseTuple(args, "OO!", &target, &PyList_Type, &names))
        return nullptr;
    using Notifier = Korvid::CommitStoreNotifying;
    // Maps each Python name to the member function that sends it. The names are part of what the
    // tests pass in, so a notification added to the runtime interface needs a row here before a
    // test can send it.
    static const std::map<std::string, void (Notifier::*)()> plain = {
        {"notify_database_did_open", &Notifier::notifyDatabaseDidOpen},
        {"notify_database_did_close", &Notifier::notifyDatabaseDidClose},
        {"notify_state_did_change", &Notifier::notifyStateDidChange},
        {"notify_definitions_did_change", &Notifier::notifyDefinitionsDidChange},
        {"notify_stop_live", &Notifier::notifyStopLive},
        {"notify_reset_database", &Notifier::notifyResetDatabase},
        {"notify_database_will_reset", &Notifier::notifyDatabaseWillReset},
        {"notify_database_did_reset", &Notifier::notifyDatabaseDidReset},
    };
    return P_KorvidCall([&] {
        // The whole list is turned into calls before the bridge exists. An unknown name makes
        // `plain.at` throw during this pass, so either all the notifications are started in order
        // or none is.
        std::vector<std::function<void(Notifier&)>> notifications;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(names); ++i) {
            PyObject* item = PyList_GET_ITEM(names, i);
            if (PyTuple_Check(item)) {
                const auto error = Korvid::Error::make(text(PyTuple_GET_ITEM(item, 1)), text(PyTuple_GET_ITEM(item, 2)),
                                                       PyLong_AsLongLong(PyTuple_GET_ITEM(item, 3)),
                                                       text(PyTuple_GET_ITEM(item, 4)));
                // Captured by value, because `error` ends with this round of the loop while the
                // call is made after it.
                notifications.emplace_back([error](Notifier& notifier) { notifier.notifyDispatchError(error); });
            } else {
                notifications.emplace_back([operation = plain.at(text(item))](Notifier& notifier) {
                    (notifier.*operation)();
                });
            }
        }
        // One bridge serves all the notifications of the list, so they reach the target one after
        // another through the same object.
        auto notifier = P_KorvidCommitStoreNotifyingBridge::make(target);
        for (const auto& notification : notifications)
            notification(*notifier);
        Py_RETURN_NONE;
    });
}

// Which runtime-side objects carry the reentrant mark, found by a cast across
// the class tree as the server's does.
PyObject* reentrant(PyObject*, PyObject*) {
    return P_KorvidCall([] {
        // The cast starts from a pointer to an interface that need not be related to the mark, and
        // succeeds when the object's real class also derives from it. That needs no knowledge of
        // the concrete class at the place of the test.
        auto marked = [](const auto& pointer) { return dynamic_cast<P_KorvidPythonReentrant*>(pointer.get()) != nullptr; };
        // Held as a plain `Logging`, like the console logger below, so the cast has to find the
        // mark from the interface and not from a class that already shows it.
        std::shared_ptr<Korvid::Logging> print = PKorvidLoggerPrint::make(0);
        std::shared_ptr<Korvid::Logging> console = Korvid::LoggerConsole::make(0);
        // "O" adds a reference of its own to True or False, so these shared objects are passed
        // without being counted first. The bridges are temporaries that last until the whole
        // expression is done.
        return Py_BuildValue("{s:O,s:O,s:O,s:O,s:O}", "LoggerPrint", marked(print) ? Py_True : Py_False,
                             "LoggingBridge", marked(P_KorvidLoggingBridge::make(Py_None)) ? Py_True : Py_False,
                             "StepperBridge", marked(P_KorvidStepperBridge::make(Py_None)) ? Py_True : Py_False,
                             "NotifyingBridge",
                             marked(P_KorvidCommitStoreNotifyingBridge::make(Py_None)) ? Py_True : Py_False,
                             "LoggerConsole", marked(console) ? Py_True : Py_False);
    });
}

// wrap_opcode(kind): the wrap of an opcode of that kind (0 to 9); while the
// opcode classes are not built, the RuntimeError that names the class.
PyObject* wrapOpcodeOfKind(PyObject*, PyObject* args) {
    int kind = 0;
    if (!PyArg_ParseTuple(args, "i", &kind))
        return nullptr;
    // Checked before anything is made, because `kind` is used as an index into the table of ten
    // makers below.
    if (kind < 0 || kind > 9)
        return PyErr_Format(PyExc_ValueError, "no opcode kind %d", kind);
    return P_KorvidCall([&] {
        // Fresh random ids will do, as none of them has to exist in a registry for an opcode to be
        // made and wrapped.
        const Korvid::ValueOpcodeKey key(Korvid::UUId::create(), Korvid::UUId::create(), Korvid::UUId::create());
        const auto path = Korvid::Path::make();
        const auto value = Korvid::ValueVoid::make();
        const Korvid::UUId position = Korvid::UUId::create();
        const auto set = Korvid::ValueSet::make(Korvid::TypeSet::make(Korvid::TypeInt64::instance()));
        const auto map = Korvid::ValueMap::make(
            Korvid::TypeMap::make(Korvid::TypeInt64::instance(), Korvid::TypeInt64::instance()));
        // The position in this table is the kind, and it must stay in step with the switch in
        // `opcode`. The common return type is written out because each maker gives a pointer to a
        // class of its own. Kind 5 takes a set although it works on a map.
        const std::function<std::shared_ptr<Korvid::ValueOpcode>()> makers[] = {
            [&] { return Korvid::ValueOpcodeDocumentSet::make(key, value); },
            [&] { return Korvid::ValueOpcodeDocumentUpdate::make(key, path, value); },
            [&] { return Korvid::ValueOpcodeSetUnion::make(key, path, set); },
            [&] { return Korvid::ValueOpcodeSetSubtract::make(key, path, set); },
            [&] { return Korvid::ValueOpcodeMapUnion::make(key, path, map); },
            [&] { return Korvid::ValueOpcodeMapSubtract::make(key, path, set); },
            [&] { return Korvid::ValueOpcodeMapUpdate::make(key, path, map); },
            [&] { return Korvid::ValueOpcodeXArrayInsert::make(key, path, position, position); },
            [&] { return Korvid::ValueOpcodeXArrayUpdate::make(key, path, position, value); },
            [&] { return Korvid::ValueOpcodeXArrayRemove::make(key, path, position); },
        };
        // Only the chosen maker runs. The result is held through the base class, so `wrapOpcode`
        // has to find the right binding class from the object itself.
        const std::shared_ptr<Korvid::ValueOpcode> opcodes[] = {makers[kind]()};
        return P_Korvid::wrapOpcode(opcodes[0]);
    });
}

// What the wrap helpers and converters give for inputs no binding method
// reaches yet, by name.
PyObject* converted(PyObject*, PyObject*) {
    return P_KorvidCall([]() -> PyObject* {
        P_KorvidRef result(PyDict_New());
        // Takes over the reference to `value`. The dictionary adds its own, so this one is dropped
        // in either case; on a failure it is dropped before the Python error is thrown, and the
        // null of a failed converter is allowed for.
        auto put = [&](const char* name, PyObject* value) {
            if (value == nullptr || PyDict_SetItemString(result.get(), name, value) != 0) {
                Py_XDECREF(value);
                P_KorvidThrowPythonError();
            }
            Py_DECREF(value);
        };
        // The first entries are the empty inputs: a null pointer for the three wraps and an empty
        // optional for the three optional converters.
        put("ktl_type_of_nothing", P_Korvid::wrapKTLType(nullptr));
        put("ktl_literal_of_nothing", P_Korvid::wrapKTLLiteral(nullptr));
        put("attachment_function_of_nothing", P_Korvid::wrapAttachmentFunction(nullptr));
        put("optional_uuid_empty", P_Korvid::wrapOptionalUUId(std::nullopt));
        put("optional_commit_id_empty", P_Korvid::wrapOptionalCommitId(std::nullopt));
        put("optional_size_empty", P_Korvid::optionalSizeToPython(std::nullopt));
        // A size of 0 is a present value and stands next to the empty one above, so that a
        // converter which mixed up the two would give equal entries.
        put("optional_size_zero", P_Korvid::optionalSizeToPython(std::size_t{0}));
        put("types", P_Korvid::wrapTypeList({Korvid::TypeVoid::instance(),
                                             Korvid::TypeMat::make(Korvid::TypeFloat::instance(), 2, 3),
                                             Korvid::TypeOptional::make(Korvid::TypeString::instance())}));
        put("type_names", P_Korvid::wrapTypeNameSet({Korvid::TypeName(Korvid::NameSpace::global(), "b"),
                                                     Korvid::TypeName(Korvid::NameSpace::global(), "a")}));
        std::string formats;
        // Thirteen codes, from -1 to 11, whose formats are strung together without a separator, so
        // the test compares a single text.
        for (int dataType = -1; dataType <= 11; ++dataType)
            formats += P_Korvid::bufferFormat(dataType);
        put("buffer_formats", P_Korvid::stringToPython(formats));
        // The interpreter reads -1 from a hash function as a failure, so a hash with all bits set
        // is the special input. Its neighbour -2 and a plain 7 are put beside it for comparison.
        put("fix_hash", Py_BuildValue("(nnn)", P_Korvid::fixHash(static_cast<uint64_t>(-1)),
                                      P_Korvid::fixHash(static_cast<uint64_t>(-2)), P_Korvid::fixHash(7)));
        put("hash_of_all_ones", P_Korvid::hashToPython(UINT64_MAX));
        // The length is given because a string made from the literal alone would stop at the zero
        // and hold just "a".
        put("string_with_nul", P_Korvid::stringToPython(std::string("a\0b", 3)));
        put("path_with_nul", P_Korvid::pathToPython(std::filesystem::path(std::string("a\0b", 3))));
        put("path_empty", P_Korvid::pathToPython(std::filesystem::path()));
        // The ends of the ranges, where a conversion through a narrower or differently signed type
        // would show. 0.1f is not the double 0.1: widened it is about 0.100000001490116, so the
        // entry shows which number was handed on.
        put("extremes", Py_BuildValue("(NNNN)", P_Korvid::uint64ToPython(UINT64_MAX), P_Korvid::int8ToPython(-128),
                                      P_Korvid::int16ToPython(-32768), P_Korvid::floatToPython(0.1f)));
        std::vector<std::string> names;
        // Asks for 33 names, from code 0 to code 32. `checked` is applied to each before its text
        // is read, and the name object is released at the end of the round.
        for (int code = 0; code <= 32; ++code) {
            P_KorvidRef name(P_Korvid::typeCodeToPython(static_cast<uint8_t>(code)));
            names.push_back(P_KorvidUtf8(name.checked()));
        }
        put("type_codes", P_Korvid::stringToPython(Korvid::StringHelper::join(names, " ")));
        // `result` still owns its reference when the body ends, so the caller is given a new one.
        return Py_NewRef(result.get());
    });
}

// (unwrapType, unwrapValue and unwrapOpcode found something), after
// checking that they left no error.
PyObject* unwraps(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The three lookups run in the order written and before the error check, so an error left
        // by any one of them is caught. A lookup that finds nothing must just return null, since
        // callers use it to ask a question and not to demand a type.
        const bool found[] = {P_Korvid::unwrapType(object) != nullptr, P_Korvid::unwrapValue(object) != nullptr,
                              P_Korvid::unwrapOpcode(object) != nullptr};
        if (PyErr_Occurred() != nullptr)
            throw std::logic_error("an unwrap left an error");
        return Py_BuildValue("(NNN)", PyBool_FromLong(found[0]), PyBool_FromLong(found[1]),
                             PyBool_FromLong(found[2]));
    });
}

PyObject* requireKey(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // On a null the Python error set by the check is passed on; the key itself is not used,
        // only whether it was accepted.
        if (P_Korvid::requireValueKey(object) == nullptr)
            return nullptr;
        Py_RETURN_NONE;
    });
}

// Stand-in classes with the layout of the classes they stand for: each holds
// one share of its runtime object.
// The type keeps pointing at its name: `name` is a literal.
PyTypeObject* standIn(const char* name, int basicSize, destructor dealloc) {
    // The slot array may live on the stack because `PyType_FromSpec` reads it during the call; the
    // zero entry ends it. The deallocator has to match the layout given by `basicSize`, as it
    // destroys the share stored in the object.
    PyType_Slot slots[] = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc)}, {0, nullptr}};
    // Instances cannot be made from Python, where the share inside would never be set up; they
    // come from `P_KorvidNewShared` on the C++ side.
    PyType_Spec spec = {name, basicSize, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
    return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&spec));
}

PyObject* installStandIns(PyObject*, PyObject*) {
    // Only an empty class pointer is filled. A class that korvid itself has set up is kept, and
    // calling this function again changes nothing, so each test may call it. `shared_memory`,
    // `function_prototype` and `empty_pool` read these pointers.
    if (P_KORVID_CLASS(SharedMemory) == nullptr)
        P_KORVID_CLASS(SharedMemory) =
            standIn("korvid_testing.SharedMemory", sizeof(P_KorvidShared<Korvid::SharedMemory>),
                    P_KorvidDeallocShared<Korvid::SharedMemory>);
    if (P_KORVID_CLASS(Attachment) == nullptr)
        P_KORVID_CLASS(Attachment) =
            standIn("korvid_testing.Attachment", sizeof(P_KorvidShared<Korvid::Attachment>),
                    P_KorvidDeallocShared<Korvid::Attachment>);
    if (P_KORVID_CLASS(FunctionPrototype) == nullptr)
        P_KORVID_CLASS(FunctionPrototype) =
            standIn("korvid_testing.FunctionPrototype", sizeof(P_KorvidShared<Korvid::FunctionPrototype>),
                    P_KorvidDeallocShared<Korvid::FunctionPrototype>);
    if (P_KORVID_CLASS(FunctionPool) == nullptr)
        P_KORVID_CLASS(FunctionPool) = standIn("korvid_testing.FunctionPool",
                                                   sizeof(P_KorvidShared<Korvid::FunctionPool>),
                                                   P_KorvidDeallocShared<Korvid::FunctionPool>);
    if (P_KORVID_CLASS(AttachmentFunctionPool) == nullptr)
        P_KORVID_CLASS(AttachmentFunctionPool) =
            standIn("korvid_testing.AttachmentFunctionPool", sizeof(P_KorvidShared<Korvid::AttachmentFunctionPool>),
                    P_KorvidDeallocShared<Korvid::AttachmentFunctionPool>);
    // One check serves all five classes: a class that could not be made leaves its pointer null
    // and an error pending, and a later call tries again for just those pointers.
    if (PyErr_Occurred() != nullptr)
        return nullptr;
    Py_RETURN_NONE;
}

// function_prototype(name, [(parameter, spec)...], return spec): a
// korvid.FunctionPrototype of types of the fixture registry.
PyObject* functionPrototype(PyObject*, PyObject* args) {
    PyObject *name = nullptr, *parameters = nullptr, *result = nullptr;
    if (!PyArg_ParseTuple(args, "UO!O", &name, &PyList_Type, &parameters, &result))
        return nullptr;
    return P_KorvidCall([&] {
        // Parameter types and the return type go through `typeOf`, so a named type here is the
        // same object that the decoders and definitions of the other tests use.
        Korvid::FunctionPrototype::Parameters list = parametersOf(parameters);
        return P_KorvidNewShared(P_KORVID_CLASS(FunctionPrototype), "korvid.FunctionPrototype",
                                 Korvid::FunctionPrototype::make(text(name), std::move(list), typeOf(result)));
    });
}

// empty_pool(uuid, name, attachment): an empty korvid.FunctionPool, or an
// empty korvid.AttachmentFunctionPool when `attachment` is true.
PyObject* emptyPool(PyObject*, PyObject* args) {
    const char *uuid = nullptr, *name = nullptr;
    int attachment = 0;
    if (!PyArg_ParseTuple(args, "ssp", &uuid, &name, &attachment))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // Parsed before the choice is made, so a bad id fails in the same way for both sorts of
        // pool.
        const auto id = Korvid::UUId::parse(uuid);
        if (attachment)
            return P_KorvidNewShared(P_KORVID_CLASS(AttachmentFunctionPool), "korvid.AttachmentFunctionPool",
                                     Korvid::AttachmentFunctionPool::make(id, name, ""));
        return P_KorvidNewShared(P_KORVID_CLASS(FunctionPool), "korvid.FunctionPool",
                                 Korvid::FunctionPool::make(id, name, ""));
    });
}

// watch(object): a weak share of the runtime object a binding object of the
// shared layout holds (every such layout keeps its std::shared_ptr first
// after the head; the weak share reads only its control block).
// expired(watched): whether that runtime object is gone.
const char* const kWatched = "korvid_testing.watched";

void releaseWatched(PyObject* capsule) {
    delete static_cast<std::weak_ptr<void>*>(PyCapsule_GetPointer(capsule, kWatched));
}

PyObject* watch(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The object is read as the shared layout without a check, so only binding objects of that
        // layout may be passed. `void` stands for the class held, which does not matter here, as
        // nothing but the smart pointer is read.
        const auto* holder = reinterpret_cast<P_KorvidShared<void>*>(object)->holder;
        // A weak pointer does not keep the runtime object alive, so a test can drop its binding
        // object and then ask whether the last share has gone with it.
        auto* watched = new std::weak_ptr<void>(*holder);
        PyObject* capsule = PyCapsule_New(watched, kWatched, releaseWatched);
        if (capsule == nullptr)
            delete watched;
        return capsule;
    });
}

// same_object(a, b): whether two binding objects of the shared layout hold
// the very same runtime object.
PyObject* sameObject(PyObject*, PyObject* args) {
    PyObject *left = nullptr, *right = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &left, &right))
        return nullptr;
    // The same unchecked view as in `watch`, so both arguments must have the shared layout. The
    // addresses of the runtime objects are compared, which makes two wrappers of one object the
    // same although Python's "is" says they are not.
    const auto* a = reinterpret_cast<P_KorvidShared<void>*>(left)->holder;
    const auto* b = reinterpret_cast<P_KorvidShared<void>*>(right)->holder;
    return P_KorvidBool(a->get() == b->get());
}

PyObject* expired(PyObject*, PyObject* args) {
    PyObject* capsule = nullptr;
    if (!PyArg_ParseTuple(args, "O", &capsule))
        return nullptr;
    // A capsule of another name, or no capsule at all, gives null with an error set; a logging
    // share can therefore not be read as a weak pointer.
    auto* watched = static_cast<std::weak_ptr<void>*>(PyCapsule_GetPointer(capsule, kWatched));
    if (watched == nullptr)
        return nullptr;
    return P_KorvidBool(watched->expired());
}

// A value object of the type, from what checkValue reads (a str for the
// identifiers, bytes for a blob, a list for a vec).
PyObject* wrap(PyObject*, PyObject* args) {
    PyObject *object = nullptr, *spec = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &object, &spec))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(P_Korvid::checkValue(object, typeOf(spec))); });
}

// An optional of the type holding the given value object unchecked, as
// ValueOptional::make takes it: of another type than its element type, too.
PyObject* uncheckedOptional(PyObject*, PyObject* args) {
    PyObject *spec = nullptr, *object = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &spec, &object))
        return nullptr;
    return P_KorvidCall([&] {
        // The spec describes the optional itself and not its element: for an optional of strings
        // it is ("optional", T), with T the string type. It comes first among the arguments here,
        // unlike in most functions of this module.
        return P_Korvid::wrapValue(Korvid::ValueOptional::make(Korvid::TypeOptional::cast(typeOf(spec)),
                                                               P_Korvid::requireValue(object)));
    });
}

// A value object as plain data: a blob's bytes, a vec's tuple, otherwise
// (type representation, value representation).
PyObject* plain(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        auto value = P_Korvid::requireValue(object);
        if (value == nullptr)
            return nullptr;
        if (value->typeCode() == Korvid::TypeCode::Blob) {
            // A reference into the blob that `value` keeps alive to the end of the body; the bytes
            // object then takes a copy. A blob comes back alone, without the text of its type.
            const auto& blob = std::static_pointer_cast<Korvid::ValueBlob>(value)->blob();
            return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(blob.data()),
                                             static_cast<Py_ssize_t>(blob.size()));
        }
        // A vec gives a pair like the other kinds, but with a tuple of its numbers as the second
        // part, so elements can be compared without parsing text.
        if (value->typeCode() == Korvid::TypeCode::Vec)
            return Py_BuildValue("(NN)", P_Korvid::stringToPython(value->type()->representation()),
                                 P_KorvidEncoder::encodeTupleVec(std::static_pointer_cast<Korvid::ValueVec>(value)));
        return Py_BuildValue("(NN)", P_Korvid::stringToPython(value->type()->representation()),
                             P_Korvid::stringToPython(value->representation()));
    });
}

// Whether two value objects hold the very same runtime value.
PyObject* sameValue(PyObject*, PyObject* args) {
    PyObject *left = nullptr, *right = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &left, &right))
        return nullptr;
    // Compares addresses, not contents: equal values made separately are not the same. An object
    // without a value unwraps to null, and two nulls do compare as the same, so both arguments
    // should be value objects.
    return P_KorvidBool(P_Korvid::unwrapValue(left).get() == P_Korvid::unwrapValue(right).get());
}

PyObject* codec(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid_StreamCodecInstancing_New(Korvid::Codec::check(name)); });
}

PyObject* sharedMemory(PyObject*, PyObject* args) {
    const char* name = nullptr;
    unsigned long long size = 0;
    if (!PyArg_ParseTuple(args, "sK", &name, &size))
        return nullptr;
    // The class pointer must be set before this call, either by korvid or by `install_stand_ins`.
    // Closing the object and removing the name are separate matters; the latter is what
    // `unlink_shared_memory` is for.
    return P_KorvidCall([&] {
        return P_KorvidNewShared(P_KORVID_CLASS(SharedMemory), "korvid.SharedMemory",
                                 Korvid::SharedMemory::create(name, size));
    });
}

PyObject* unlinkSharedMemory(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    return P_KorvidBool(Korvid::SharedMemory::unlink(name));
}

// Reads one Python number as T without throwing: a wrong object leaves a Python error pending,
// which the caller has to look for. Unsigned types take the low bits, so 300 as `uint8_t` is 44
// and -1 is 255. Signed ones are refused beyond 64 bits and are cut down to T below that, so 200
// as `int8_t` is -56.
template <class T>
T number(PyObject* item) {
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(PyFloat_AsDouble(item));
    else if constexpr (std::is_signed_v<T>)
        return static_cast<T>(PyLong_AsLongLong(item));
    else
        return static_cast<T>(PyLong_AsUnsignedLongLongMask(item));
}

// Goes on to the end of the list even after an item that could not be read; the error stays
// pending for `encodeWith`, which checks once the item has been written. An empty list gives an
// empty vector.
template <class T>
std::vector<T> numbers(PyObject* list) {
    std::vector<T> values;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i)
        values.push_back(number<T>(PyList_GET_ITEM(list, i)));
    return values;
}

// The bytes the runtime codec's encoder writes for [(kind, value)...]:
// plain Python numbers, str, bytes, korvid identifier objects and lists of
// numbers for the array kinds ("uint8s" ...).
PyObject* encodeWith(PyObject*, PyObject* args) {
    const char* name = nullptr;
    PyObject* items = nullptr;
    if (!PyArg_ParseTuple(args, "sO!", &name, &PyList_Type, &items))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // One encoder takes all the items in order, so the result shows how values follow one
        // another in the stream and not just each by itself.
        auto encoder = Korvid::Codec::check(name)->createEncoder();
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(items); ++i) {
            PyObject* item = PyList_GET_ITEM(items, i);
            const std::string kind = text(PyTuple_GET_ITEM(item, 0));
            PyObject* value = PyTuple_GET_ITEM(item, 1);
            auto& e = *encoder;
// Starts with "else", so a use must follow an if of the same chain. SCALAR("uint8", uint8_t,
// writeUInt8) becomes: else if (kind == "uint8") e.writeUInt8(number<uint8_t>(value));
#define SCALAR(k, T, op) else if (kind == k) e.op(number<T>(value));
// The array form, which reads the list into a vector of the exact element type and passes pointer
// and count. The braces keep that vector inside its own branch.
#define ARRAY(k, T, op)                                                                            \
    else if (kind == k) {                                                                          \
        const auto values = numbers<T>(value);                                                     \
        e.op(values.data(), values.size());                                                        \
    }
            // The plain if that the macros below hang on, so it has to stay first. Only the object
            // True writes true; a 1 or another truthy object writes false.
            if (kind == "bool")
                e.writeBool(value == Py_True);
            SCALAR("uint8", uint8_t, writeUInt8) SCALAR("uint16", uint16_t, writeUInt16)
            SCALAR("uint32", uint32_t, writeUInt32) SCALAR("uint64", uint64_t, writeUInt64)
            SCALAR("int8", int8_t, writeInt8) SCALAR("int16", int16_t, writeInt16)
            SCALAR("int32", int32_t, writeInt32) SCALAR("int64", int64_t, writeInt64)
            SCALAR("float", float, writeFloat) SCALAR("double", double, writeDouble)
            ARRAY("uint8s", uint8_t, writeUInt8s) ARRAY("uint16s", uint16_t, writeUInt16s)
            ARRAY("uint32s", uint32_t, writeUInt32s) ARRAY("uint64s", uint64_t, writeUInt64s)
            ARRAY("int8s", int8_t, writeInt8s) ARRAY("int16s", int16_t, writeInt16s)
            ARRAY("int32s", int32_t, writeInt32s) ARRAY("int64s", int64_t, writeInt64s)
            ARRAY("floats", float, writeFloats) ARRAY("doubles", double, writeDoubles)
            else if (kind == "string") e.writeString(text(value));
            else if (kind == "blob") {
                const char* data = PyBytes_AsString(value);
                e.writeBlob(Korvid::Blob(data, data + PyBytes_GET_SIZE(value)));
            } else if (kind == "blob_id")
                e.writeBlobId(Korvid::ValueBlobId::cast(P_Korvid::requireValue(value))->value());
            else if (kind == "commit_id")
                e.writeCommitId(Korvid::ValueCommitId::cast(P_Korvid::requireValue(value))->value());
            else if (kind == "uuid")
                e.writeUUId(Korvid::ValueUUId::cast(P_Korvid::requireValue(value))->value());
            else
                throw std::runtime_error("unknown kind " + kind);
#undef SCALAR
#undef ARRAY
            // The number readers report by leaving an error, not by throwing, so it is looked for
            // after each item. What the encoder has already written is dropped with it.
            if (PyErr_Occurred() != nullptr)
                return nullptr;
        }
        // Ends the encoding once, after the last item; with an empty list the result is what the
        // codec writes for no values at all.
        const auto blob = encoder->endEncoding();
        return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(blob.data()), static_cast<Py_ssize_t>(blob.size()));
    });
}

// Finds an attachment of the fixture registry by the runtime id that `attachment` returned. One
// made in a `fresh` registry is not looked for.
std::shared_ptr<Korvid::Attachment> attachmentOf(PyObject* id) {
    return definitions->checkAttachment(Korvid::ValueUUId::cast(P_Korvid::requireValue(id))->value());
}

// attachment(name, key spec, document spec): an attachment of the fixture
// registry (one per name), as its runtime id.
std::map<std::string, std::shared_ptr<Korvid::Attachment>> attachments;

PyObject* attachment(PyObject*, PyObject* args) {
    PyObject *name = nullptr, *key = nullptr, *document = nullptr;
    if (!PyArg_ParseTuple(args, "UOO", &name, &key, &document))
        return nullptr;
    return P_KorvidCall([&] {
        const std::string full = text(name);
        // The full name is the key, so a second call with the same name returns the first
        // attachment's id and does not even read its key and document specs.
        auto found = attachments.find(full);
        if (found == attachments.end()) {
            // `nameSpaceOf` strips what it is given, so it works on a copy and `full` stays whole
            // for the map: "ns::notes" leaves "notes" here. Unlike the named types, an attachment
            // is registered in the global name space too.
            std::string bare = full;
            const auto nameSpace = nameSpaceOf(bare);
            auto made = definitions->createAttachment(nameSpace, bare, typeOf(key), typeOf(document), "");
            found = attachments.emplace(full, std::move(made)).first;
        }
        return P_Korvid::wrapUUId(found->second->runtimeId());
    });
}

// document_key(attachment id, instance uuid text): the key value of the
// attachment's key type naming that instance.
PyObject* documentKey(PyObject*, PyObject* args) {
    PyObject* id = nullptr;
    const char* instance = nullptr;
    if (!PyArg_ParseTuple(args, "Os", &id, &instance))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::wrapValue(attachmentOf(id)->createKey(Korvid::UUId::parse(instance))); });
}

Korvid::UUId uuidOf(PyObject* object) { return Korvid::ValueUUId::cast(P_Korvid::requireValue(object))->value(); }

// opcode(kind, key, payload...): the opcode of that kind. The key is a
// korvid.ValueOpcodeKey or (attachment id, instance id, concept id) as
// uuid values; the payload is kind 0: value; 1 to 6: path, value; 7: path,
// before, position; 8: path, position, value; 9: path, position.
PyObject* opcode(PyObject*, PyObject* args) {
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    // The argument tuple is read by hand because the payload's length depends on the kind. Two
    // items must be there before the body reads the kind and the key; `PyErr_Format` returns null,
    // which passes the error on.
    if (count < 2 || !PyLong_Check(PyTuple_GET_ITEM(args, 0)))
        return PyErr_Format(PyExc_TypeError, "opcode(kind, key, payload...)");
    return P_KorvidCall([&]() -> PyObject* {
        const long kind = PyLong_AsLong(PyTuple_GET_ITEM(args, 0));
        PyObject* keyObject = PyTuple_GET_ITEM(args, 1);
        // A finished key is used as it is. Otherwise a tuple of three ids is read in the order
        // attachment, instance, concept, and it must have all three, since the macro does not
        // check.
        const Korvid::ValueOpcodeKey key =
            P_Korvid_ValueOpcodeKey_Check(keyObject) == 1
                ? P_KorvidValue<Korvid::ValueOpcodeKey>(keyObject)
                : Korvid::ValueOpcodeKey(uuidOf(PyTuple_GET_ITEM(keyObject, 0)), uuidOf(PyTuple_GET_ITEM(keyObject, 1)),
                                         uuidOf(PyTuple_GET_ITEM(keyObject, 2)));
        // The payload starts at index 2, behind the kind and the key. The bound is checked here
        // because the macro does not do it; a missing item throws, while items beyond those a kind
        // needs are ignored.
        auto item = [&](Py_ssize_t i) {
            if (i >= count)
                throw std::invalid_argument("opcode: payload too short");
            return PyTuple_GET_ITEM(args, i);
        };
        auto pathAt = [&](Py_ssize_t i) {
            auto path = P_KorvidDocuments::pathOf(item(i));
            if (path == nullptr)
                throw std::invalid_argument("opcode: not a path");
            return path;
        };
        // Here the binding has set a Python error of its own, which is carried on, while `pathAt`
        // above throws an error with its own text.
        auto valueAt = [&](Py_ssize_t i) {
            auto value = P_Korvid::requireValue(item(i));
            if (value == nullptr)
                P_KorvidThrowPythonError();
            return value;
        };
        std::shared_ptr<Korvid::ValueOpcode> made;
        // The numbering is the same as in `wrapOpcodeOfKind`. Kind 7, for example, reads a path at
        // index 2, the id before which to insert at 3 and the new position at 4. The casts turn a
        // general value into the set or map that the opcode takes.
        switch (kind) {
        case 0: made = Korvid::ValueOpcodeDocumentSet::make(key, valueAt(2)); break;
        case 1: made = Korvid::ValueOpcodeDocumentUpdate::make(key, pathAt(2), valueAt(3)); break;
        case 2: made = Korvid::ValueOpcodeSetUnion::make(key, pathAt(2), Korvid::ValueSet::cast(valueAt(3))); break;
        case 3: made = Korvid::ValueOpcodeSetSubtract::make(key, pathAt(2), Korvid::ValueSet::cast(valueAt(3))); break;
        case 4: made = Korvid::ValueOpcodeMapUnion::make(key, pathAt(2), Korvid::ValueMap::cast(valueAt(3))); break;
        case 5: made = Korvid::ValueOpcodeMapSubtract::make(key, pathAt(2), Korvid::ValueSet::cast(valueAt(3))); break;
        case 6: made = Korvid::ValueOpcodeMapUpdate::make(key, pathAt(2), Korvid::ValueMap::cast(valueAt(3))); break;
        case 7: made = Korvid::ValueOpcodeXArrayInsert::make(key, pathAt(2), uuidOf(item(3)), uuidOf(item(4))); break;
        case 8: made = Korvid::ValueOpcodeXArrayUpdate::make(key, pathAt(2), uuidOf(item(3)), valueAt(4)); break;
        case 9: made = Korvid::ValueOpcodeXArrayRemove::make(key, pathAt(2), uuidOf(item(3))); break;
        default: throw std::invalid_argument("no opcode kind " + std::to_string(kind));
        }
        return P_Korvid::wrapOpcode(made);
    });
}

// The runtime opcodes of a korvid.ValueProgram or of a list of opcodes.
std::vector<std::shared_ptr<Korvid::ValueOpcode>> opcodesOf(PyObject* object) {
    // Lets `program` and `replay` take a finished program as well as a list, so opcodes can be
    // passed on without being unpacked in Python.
    if (P_Korvid_ValueProgram_Check(object) == 1)
        return P_KorvidHolder<Korvid::ValueProgram>(object)->allOpcodes();
    return P_KorvidDocuments::collectOpcodes(object);
}

PyObject* program(PyObject*, PyObject* args) {
    PyObject* opcodes = nullptr;
    if (!PyArg_ParseTuple(args, "O", &opcodes))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid_ValueProgram_New(Korvid::ValueProgram::fromOpcodes(opcodesOf(opcodes))); });
}

// replay(opcodes or program, document or None, enabled=True, traced=True):
// the traced replay gives (document or None, korvid.ValueProcessorTrace),
// the plain one (ValueProcessor, failures raised) the document alone.
PyObject* replay(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"opcodes", "document", "enabled", "traced", nullptr};
    PyObject *opcodes = nullptr, *documentObject = nullptr;
    int enabled = 1, traced = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|pp", P_KorvidKeywords(keywords), &opcodes, &documentObject,
                                     &enabled, &traced))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        std::shared_ptr<Korvid::Value> document;
        // None leaves `document` null, meaning that the replay starts without one. Any other
        // object must be a value, and if it is not, the error of `requireValue` is passed on.
        if (documentObject != Py_None && (document = P_Korvid::requireValue(documentObject)) == nullptr)
            return nullptr;
        const auto list = opcodesOf(opcodes);
        // Captures `document` by reference, so it shows the state after the replay and must not be
        // called before it. A document that is still null, or has become so, is given as None.
        auto wrapDocument = [&]() -> PyObject* {
            if (document == nullptr)
                Py_RETURN_NONE;
            return P_Korvid::wrapValue(document);
        };
        if (!traced) {
            // The processor works on the variable itself: `document` is read again afterwards, and
            // no result is returned.
            Korvid::ValueProcessor::execute(false, enabled != 0, list, document);
            return wrapDocument();
        }
        auto trace = Korvid::ValueProcessorTrace::make(enabled != 0);
        Korvid::ValueProcessorTraced::execute(trace, list, document);
        // The trace is handed over to its wrapper and not used again here; the tuple takes over
        // both new references.
        return Py_BuildValue("(NN)", wrapDocument(), P_Korvid_ValueProcessorTrace_New(std::move(trace)));
    });
}

// opcode_key_hashing_to(h): a korvid.ValueOpcodeKey whose combined hash is h
// (the concept id chosen to make it so).
PyObject* opcodeKeyHashingTo(PyObject*, PyObject* args) {
    unsigned long long wanted = 0;
    if (!PyArg_ParseTuple(args, "K", &wanted))
        return nullptr;
    return P_KorvidCall([&] {
        // Two of the three ids are random in each call, so two calls with the same hash give two
        // different keys that collide, which is what a test of hash tables needs.
        const auto attachment = Korvid::UUId::create(), instance = Korvid::UUId::create();
        constexpr uint64_t golden = 0x9e3779b97f4a7c15ull;
        // The first two steps of the key's hash, done forwards: start from the attachment's hash,
        // then mix in the instance's.
        uint64_t h = attachment.hash();
        h ^= (h >> 2) + (h << 6) + instance.hash() + golden;
        // The last mixing step solved for the concept's hash, modulo 2^64. With h = 4 and 0 wanted
        // it is 4 - 1 - 256 - golden. Going forwards, 1 + 256 + that + golden is 4, and 4 ^ 4 is
        // 0, the hash asked for.
        const uint64_t conceptHash = (wanted ^ h) - (h >> 2) - (h << 6) - golden;
        // The lowest byte of the number goes first and the last eight bytes stay zero: 0x0102 is
        // stored as 2, 1, 0 and so on. This relies on an id of that form hashing to the number
        // itself.
        Korvid::UUId::Bytes bytes{};
        for (int i = 0; i < 8; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(conceptHash >> (8 * i));
        const Korvid::ValueOpcodeKey key(attachment, instance, Korvid::UUId(bytes));
        // The steps above repeat rules that belong to the key and id classes, so the finished key
        // is checked. If either rule changes, this throws instead of giving a key with some other
        // hash.
        if (key.hash() != wanted)
            throw std::logic_error("the key hash rule changed");
        return P_Korvid_ValueOpcodeKey_New(key);
    });
}

// A function can be called from Python only through a row here, under the name in the first
// column, which may differ from the C++ name: "decode" runs `decodeOnly` and "codec_bytes" runs
// `encodeWith`. Functions with keyword arguments take a third parameter, hence the flag and the
// cast through a neutral function type. The rows added by the two macros must stand before the
// null row, where the interpreter stops reading.
PyMethodDef methods[] = {
    {"type", type, METH_VARARGS, nullptr},
    {"definitions", definitionsConst, METH_VARARGS, nullptr},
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
    {"check_as", checkAs, METH_VARARGS, nullptr},
    {"dumps", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(dumps)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"raise_error", raiseError, METH_VARARGS, nullptr},
    {"pending_error", pendingError, METH_NOARGS, nullptr},
    {"set_busy_timeout", setBusyTimeout, METH_VARARGS, nullptr},
    {"logging_share", loggingShare, METH_VARARGS, nullptr},
    {"log", logMessages, METH_VARARGS, nullptr},
    {"step", stepThrough, METH_VARARGS, nullptr},
    {"notify", notify, METH_VARARGS, nullptr},
    {"reentrant", reentrant, METH_NOARGS, nullptr},
    {"wrap_opcode", wrapOpcodeOfKind, METH_VARARGS, nullptr},
    {"converted", converted, METH_NOARGS, nullptr},
    {"unwraps", unwraps, METH_VARARGS, nullptr},
    {"require_key", requireKey, METH_VARARGS, nullptr},
    {"install_stand_ins", installStandIns, METH_NOARGS, nullptr},
    {"function_prototype", functionPrototype, METH_VARARGS, nullptr},
    {"empty_pool", emptyPool, METH_VARARGS, nullptr},
    {"watch", watch, METH_VARARGS, nullptr},
    {"expired", expired, METH_VARARGS, nullptr},
    {"same_object", sameObject, METH_VARARGS, nullptr},
    {"wrap", wrap, METH_VARARGS, nullptr},
    {"unchecked_optional", uncheckedOptional, METH_VARARGS, nullptr},
    {"plain", plain, METH_VARARGS, nullptr},
    {"same_value", sameValue, METH_VARARGS, nullptr},
    {"codec", codec, METH_VARARGS, nullptr},
    {"shared_memory", sharedMemory, METH_VARARGS, nullptr},
    {"unlink_shared_memory", unlinkSharedMemory, METH_VARARGS, nullptr},
    {"codec_bytes", encodeWith, METH_VARARGS, nullptr},
    {"attachment", attachment, METH_VARARGS, nullptr},
    {"document_key", documentKey, METH_VARARGS, nullptr},
    {"opcode", opcode, METH_VARARGS, nullptr},
    {"program", program, METH_VARARGS, nullptr},
    {"replay", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(replay)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"opcode_key_hashing_to", opcodeKeyHashingTo, METH_VARARGS, nullptr},
    KORVID_TESTING_STORE_ROWS
    KORVID_TESTING_PEER_ROWS
    {nullptr, nullptr, 0, nullptr},
};

// The size -1 says that the module keeps its state in C++ globals, as `definitions`, `declared`
// and `attachments` are, and so cannot exist separately in several interpreters.
PyModuleDef definition = {PyModuleDef_HEAD_INIT, "korvid_testing", nullptr, -1, methods,
                          nullptr, nullptr, nullptr, nullptr};

PyObject* initTesting() {
    // The conversions raise korvid.KorvidError: import the module first.
    PyObject* korvid = PyImport_ImportModule("korvid");
    // When korvid cannot be imported, this import fails with the same error.
    if (korvid == nullptr)
        return nullptr;
    // The import system keeps the module loaded, so this reference is not needed to hold it.
    Py_DECREF(korvid);
    return PyModule_Create(&definition);
}

} // namespace

int main(int argc, char** argv) {
    // Both modules must be in the table of built-in ones before the interpreter starts, which
    // happens inside `Py_BytesMain`. They are only initialised when a script imports them.
    PyImport_AppendInittab("korvid", PyInit_korvid);
    PyImport_AppendInittab("korvid_testing", initTesting);
    // Handles the arguments as the ordinary python3 command does, so a script, "-m" or "-c" works
    // the same, and returns the exit status of the run.
    return Py_BytesMain(argc, argv);
}
