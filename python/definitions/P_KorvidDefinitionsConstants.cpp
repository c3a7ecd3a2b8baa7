// inject and discard of korvid.DefinitionsConst: one upper-case constant
// per concept and club (the type and its key type), enumeration, structure,
// attachment and structure field, named after the name space and the
// declaration, stored into a dict or set as attributes of any other object.

#include "P_KorvidDefinitions.h"

#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsInspector.h"
#include "Korvid_Path.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"

#include <functional>

namespace {
namespace KORVID_UNITY_ID {

using Korvid::StringHelper;

std::string upper(const std::string& text) { return StringHelper::snakeCase(text, 1); }

// <NS>_<letter>_<NAME> for a declared type.
std::string declaredName(const Korvid::TypeName& typeName, const char* letter) {
    return upper(typeName.nameSpace().name()) + "_" + letter + "_" + upper(typeName.name());
}

// The key part of an attachment's constant: the key type's own name, or,
// when another attachment differs from this one only in the name space of
// its key type, that name space's name and the key's name run together.
std::string attachmentName(const Korvid::DefinitionsInspector& inspector,
                           const std::shared_ptr<Korvid::Attachment>& attachment) {
    const Korvid::TypeName& key = attachment->keyTypeName();
    const std::string keyPart =
        inspector.isAttachmentAmbiguous(attachment) ? key.nameSpace().name() + key.name() : key.name();
    const Korvid::TypeName& own = attachment->typeName();
    return upper(own.nameSpace().name()) + "_A_" + upper(keyPart) + "_" + upper(own.name());
}

using Make = std::function<PyObject*()>;

// Calls `visit(name, make)` for every constant of the registry in the fixed
// order: concepts (T, K), clubs (T, K), enumerations, structures,
// attachments, then the fields of each structure. `make` gives the value as
// a new reference, or NULL with the Python error.
template <class Visit>
void walk(const std::shared_ptr<Korvid::Definitions>& definitions, Visit&& visit) {
    auto typeAndKey = [&](const std::shared_ptr<Korvid::Type>& type, const Korvid::TypeName& typeName) {
        visit(declaredName(typeName, "T"), Make([type] { return P_Korvid::wrapType(type); }));
        visit(declaredName(typeName, "K"), Make([type] { return P_Korvid::wrapType(Korvid::TypeKey::make(type)); }));
    };
    for (const auto& conceptType : definitions->concepts())
        typeAndKey(conceptType, conceptType->typeName());
    for (const auto& club : definitions->clubs())
        typeAndKey(club, club->typeName());
    for (const auto& enumeration : definitions->enumerations())
        visit(declaredName(enumeration->typeName(), "E"),
              Make([enumeration] { return P_Korvid::wrapType(enumeration); }));
    const auto structures = definitions->structures();
    for (const auto& structure : structures)
        visit(declaredName(structure->typeName(), "S"), Make([structure] { return P_Korvid::wrapType(structure); }));
    const auto inspector = Korvid::DefinitionsInspector::make(definitions);
    for (const auto& attachment : definitions->attachments())
        visit(attachmentName(*inspector, attachment),
              Make([attachment] { return P_Korvid::wrapAttachment(attachment); }));
    for (const auto& structure : structures) {
        const std::string prefix =
            upper(structure->typeName().nameSpace().name()) + "_P_" + upper(structure->typeName().name()) + "_";
        for (const auto& field : structure->fields()) {
            const std::string fieldName = field->name();
            visit(prefix + upper(fieldName),
                  Make([fieldName] { return P_Korvid_PathConst_New(Korvid::Path::fromField(fieldName)); }));
        }
    }
}

// The target: the one given, even None, or the module __main__ when the
// argument was left out (a borrowed reference either way).
bool parseTarget(PyObject* args, PyObject* kwargs, PyObject*& target) {
    static const char* keywords[] = {"namespace", nullptr};
    target = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &target))
        return false;
    if (target == nullptr)
        target = PyImport_AddModule("__main__");
    return target != nullptr;
}

// A dict, or a subclass of it, takes items through the dict's own store; any
// other object takes attributes.
bool isDict(PyObject* target) { return PyDict_Check(target) != 0; }

// Owns one new reference for the length of a scope.
struct Reference {
    PyObject* object;
    ~Reference() { Py_XDECREF(object); }
};

// Runs `each(target, isDict, name, make)` over the registry's constants, on
// the target the arguments give, with one share of the registry for the call.
template <class Each>
PyObject* overConstants(const std::shared_ptr<Korvid::Definitions>& definitions, PyObject* args, PyObject* kwargs,
                        Each&& each) {
    PyObject* target = nullptr;
    if (!parseTarget(args, kwargs, target))
        return nullptr;
    return P_KorvidCall([&] {
        const auto held = definitions;
        const bool dict = isDict(target);
        walk(held, [&](const std::string& name, const Make& make) {
            Reference key{P_Korvid::stringToPython(name)};
            if (key.object == nullptr)
                P_KorvidThrowPythonError();
            each(target, dict, key.object, make);
        });
        Py_RETURN_NONE;
    });
}

} // namespace KORVID_UNITY_ID
} // namespace

// The first refusal ends the walk with the target's own error; what was
// stored before stays.
PyObject* P_KorvidInjectConstants(const std::shared_ptr<Korvid::Definitions>& definitions, PyObject* args,
                                  PyObject* kwargs) {
    return KORVID_UNITY_ID::overConstants(definitions, args, kwargs, [](PyObject* target, bool dict, PyObject* key, const KORVID_UNITY_ID::Make& make) {
        KORVID_UNITY_ID::Reference value{make()};
        if (value.object == nullptr)
            P_KorvidThrowPythonError();
        const int stored =
            dict ? PyDict_SetItem(target, key, value.object) : PyObject_SetAttr(target, key, value.object);
        if (stored != 0)
            P_KorvidThrowPythonError();
    });
}

// A name that is absent, or that the target refuses to delete, is passed
// over; its error is cleared before the next call.
PyObject* P_KorvidDiscardConstants(const std::shared_ptr<Korvid::Definitions>& definitions, PyObject* args,
                                   PyObject* kwargs) {
    return KORVID_UNITY_ID::overConstants(definitions, args, kwargs, [](PyObject* target, bool dict, PyObject* key, const KORVID_UNITY_ID::Make&) {
        const int deleted = dict ? PyDict_DelItem(target, key) : PyObject_DelAttr(target, key);
        if (deleted != 0)
            PyErr_Clear();
    });
}
