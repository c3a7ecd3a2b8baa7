// korvid.KTLSourceField: a structure field and where its name, type, whole
// declaration, documentation and default lie.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceField.h"

// Ties a structure field to its places in the source, with separate spans so that a tool can
// address the name, the type or the default without parsing the text again. The default appears
// here as a place, not as a value.
P_KORVID_SHARED_FAMILY(KTLSourceField, Korvid::KTLSourceField)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceField;
using P_KorvidKTL::spanOf;

// The enclosing structure is given as a TypeName, the key that query_structure takes. default_span
// begins at the '=', so for a field ending in "= 3" it covers "= 3" and not just "3"; code
// replacing that text must write the '=' again. A None there is the ordinary case of a field
// without a default.
PyMethodDef methods[] = {
    P_KORVID_KTL_GETTER("structure", KTLSourceField, structure, P_Korvid::wrapTypeName,
                        "Return the TypeName of the enclosing structure."),
    P_KORVID_KTL_GETTER("name", KTLSourceField, name, P_Korvid::stringToPython, "Return the field name."),
    P_KORVID_KTL_GETTER("name_span", KTLSourceField, nameSpan, spanOf,
                        "Return the KTLSourceSpan of the field name, or None."),
    P_KORVID_KTL_GETTER("type_span", KTLSourceField, typeSpan, spanOf,
                        "Return the KTLSourceSpan of the field type expression, or None."),
    P_KORVID_KTL_GETTER("declaration_span", KTLSourceField, declarationSpan, spanOf,
                        "Return the KTLSourceSpan of the whole field declaration, or None."),
    P_KORVID_KTL_GETTER("documentation_span", KTLSourceField, documentationSpan, spanOf,
                        "Return the KTLSourceSpan of the field docstring, or None."),
    P_KORVID_KTL_GETTER("default_span", KTLSourceField, defaultSpan, spanOf,
                        "Return the KTLSourceSpan of the field's default clause \u2014 the '=' through the\n"
                        "literal \u2014 or None when the field declares no default."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A struct field and its source spans (name, type, whole declaration, doc).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceField_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_KTL_VIEW_SPEC(KTLSourceField)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceField, KORVID_UNITY_ID::spec, nullptr)
