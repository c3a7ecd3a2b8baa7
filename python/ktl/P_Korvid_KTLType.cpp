// korvid.KTLType: the abstract base of the type expressions of a KTL model.
// Its objects carry nothing; it is sealed once its eleven kinds exist.

#include "P_KorvidKTL.h"


int P_Korvid_KTLType_Check(PyObject* object) { return P_KorvidCheck(object, P_KORVID_CLASS(KTLType)); }

void P_Korvid_KTLType_Finalize() { P_KorvidSeal(P_KORVID_CLASS(KTLType)); }

namespace {
namespace KORVID_UNITY_ID {

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A type as a parsed model declares it: the base of the declared type family.\n\n"
                                  "Its subclasses are the parameterized declared types and KTLTypeReference,\n"
                                  "the leaf that carries a name. Reached from KTLStructureField.type(),\n"
                                  "KTLAttachment.document_type() and KTLFunctionPrototype.return_type().\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.KTLType", sizeof(P_KorvidBare), 0,
                    Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLType, KORVID_UNITY_ID::spec, nullptr)
