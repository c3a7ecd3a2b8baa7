// korvid.KTLLiteral: the abstract base of the default-value literals of a
// KTL model. Its objects carry nothing; it is sealed once its two kinds exist.

#include "P_KorvidKTL.h"


int P_Korvid_KTLLiteral_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(KTLLiteral)); }

void P_Korvid_KTLLiteral_Finalize() { P_KorvidSeal(P_KORVID_CLASS(KTLLiteral)); }

namespace {
namespace KORVID_UNITY_ID {

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What a declaration writes as a literal: the base of KTLLiteralValue and\n"
                                  "KTLLiteralList.\n\n"
                                  "Reached from KTLStructureField.default_value(); narrow it to the concrete\n"
                                  "class to read what it holds.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.KTLLiteral", sizeof(P_KorvidBare), 0,
                    Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLLiteral, KORVID_UNITY_ID::spec, nullptr)
