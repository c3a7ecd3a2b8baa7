// korvid.KTLSourceMap: where each name space, declaration, field, case,
// type reference and type expression lies in the assembled content, as a
// successful parse records it.

#include "P_KorvidKTL.h"

#include "Korvid_KTLSourceMap.h"

// Collects the source positions of a parse in one object that Python code creates empty and passes
// in to be filled. construct makes the empty map, and the getters turn its record lists into
// Python lists of the matching KTLSource classes.
P_KORVID_SHARED_FAMILY(KTLSourceMap, Korvid::KTLSourceMap)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLSourceMap;
using P_KorvidKTL::sharedList;

// Reads no arguments: whatever is passed goes unexamined.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // The map is made inside the P_KorvidCall callback, and type is passed along so that the new
    // object has the class that was called.
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, KTLSourceMap::make()); });
}

// Record is used twice, as the C++ type and pasted into the wrapping function: KTLSourceField
// gives sharedList<Korvid::KTLSourceField, P_Korvid_KTLSourceField_New>. A single argument thus
// keeps the two in step.
#define P_KORVID_RECORDS(name, member, Record, text)                                               \
    P_KORVID_KTL_GETTER(name, KTLSourceMap, member, (sharedList<Korvid::Record, P_Korvid_##Record##_New>), text)

PyMethodDef methods[] = {
    P_KORVID_RECORDS("name_spaces", nameSpaces, KTLSourceNameSpace,
                     "Return the list of KTLSourceNameSpace (namespace headers)."),
    P_KORVID_RECORDS("declarations", declarations, KTLSourceDeclaration,
                     "Return the list of KTLSourceDeclaration (concept / struct / enum / club / attachment)."),
    P_KORVID_RECORDS("fields", fields, KTLSourceField, "Return the list of KTLSourceField (struct fields)."),
    P_KORVID_RECORDS("cases", cases, KTLSourceCase, "Return the list of KTLSourceCase (enumeration cases)."),
    P_KORVID_RECORDS("references", references, KTLSourceReference,
                     "Return the list of KTLSourceReference (every resolved type-reference site)."),
    P_KORVID_RECORDS("types", types, KTLSourceType,
                     "Return the list of KTLSourceType (every type sub-expression occurrence)."),
    {nullptr, nullptr, 0, nullptr},
};

#undef P_KORVID_RECORDS

// The Py_tp_new slot sets this class apart from the other KTLSource classes here, which have none.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A source-map collected while parsing KTL: the exact source spans of every\n"
                                  "declaration, field, case, namespace and resolved type-reference.\n\n"
                                  "Create an empty one and pass it to KTLBuilder.parse(source_map=...) to fill it.\n")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLSourceMap_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Written out in full instead of through P_KORVID_KTL_VIEW_SPEC, as Python code may create this
// class. The size must match the shared holder struct.
PyType_Spec spec = {"korvid.KTLSourceMap", sizeof(P_KorvidShared<KTLSourceMap>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLSourceMap, KORVID_UNITY_ID::spec, nullptr)
