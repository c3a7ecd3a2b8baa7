// korvid.KTLSourceDeclaration: a declaration, its identifier and where its
// name, its block and its documentation lie.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceDeclaration.h"

// Ties a declaration to its places in the source. One class serves several kinds of declaration,
// and no getter here reports the kind, so code that needs it has to ask elsewhere, such as the
// inspector.
P_KORVID_SHARED_FAMILY(KTLSourceDeclaration, Korvid::KTLSourceDeclaration)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceDeclaration;
using P_KorvidKTL::spanOf;

// Use identifier to tell attachments apart: two named avatar on the concepts User and Team of App
// have the identifiers App::User.avatar and App::Team.avatar. The three spans are converted alike
// by spanOf and may each be None, so test one before using it.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("type_name", KTLSourceDeclaration, typeName, P_Korvid::wrapTypeName,
                        "Return the TypeName of the declaration."),
    P_KORVID_KTL_GETTER("identifier", KTLSourceDeclaration, identifier, P_Korvid::stringToPython,
                        "Return the unique identifier of the declaration: 'NameSpace::Name' for a\n"
                        "concept, club, enumeration or structure, and 'NameSpace::KeyConcept.name'\n"
                        "for an attachment, whose identity includes its key concept."),
    P_KORVID_KTL_GETTER("name_span", KTLSourceDeclaration, nameSpan, spanOf,
                        "Return the KTLSourceSpan of the declaration name, or None."),
    P_KORVID_KTL_GETTER("block_span", KTLSourceDeclaration, blockSpan, spanOf,
                        "Return the KTLSourceSpan of the whole declaration block, or None."),
    P_KORVID_KTL_GETTER("documentation_span", KTLSourceDeclaration, documentationSpan, spanOf,
                        "Return the KTLSourceSpan of the docstring, or None."),
    {nullptr, nullptr, 0, nullptr},
};

// The docstring holds an escaped em dash, so it relies on the literal being encoded as UTF-8,
// which Python expects of a type's doc text.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A definition \u2014 struct, enum, concept, club or attachment \u2014 with its\n"
                                  "identifier and its source spans (name, block, documentation).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceDeclaration_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceDeclaration)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceDeclaration, KORVID_UNITY_ID::spec, nullptr)
