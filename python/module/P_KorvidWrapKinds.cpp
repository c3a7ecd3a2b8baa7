// Wrapping and unwrapping of the runtime classes whose Python class follows
// from their kind or their dynamic class: opcodes, KTL types and literals,
// attachment functions, and the strict unwrap of keys.

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_AttachmentGettingFunction.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_ValueKey.h"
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

namespace P_Korvid {

namespace {

// 1 when the object is an instance of the stored class, 0 when not or when
// the class is not registered; a failing test counts as not.
bool instanceOf(PyObject* object, PyTypeObject* stored) {
    // PyObject_IsInstance needs a real class object, so an empty class slot has to be answered
    // before the call.
    if (stored == nullptr)
        return false;
    const int found = PyObject_IsInstance(object, reinterpret_cast<PyObject*>(stored));
    // The caller gets a plain bool, so an exception left pending here would surface later, in code
    // that only took the object as not matching.
    if (found < 0)
        PyErr_Clear();
    // PyObject_IsInstance gives -1 on error, 0 for no and 1 for yes; comparing with 1 turns both
    // -1 and 0 into false.
    return found == 1;
}

// Wraps the object with the class of Runtime when it is one; false otherwise.
template <class Runtime, class Base>
bool wrapIf(const std::shared_ptr<Base>& object, PyTypeObject* stored, const char* name, PyObject*& result) {
    // A null object casts to null too, so it counts as no match and result stays untouched.
    auto cast = std::dynamic_pointer_cast<Runtime>(object);
    if (cast == nullptr)
        return false;
    // True tells that the class matched, not that the wrapping succeeded: a null result goes back
    // to the caller as it is, and no further class is tried.
    result = P_KorvidNewShared<Runtime>(stored, name, std::move(cast));
    return true;
}

// Expands to a return from the enclosing function, which must have locals named object and result.
// The first match wins, so a base class tested before its derived class would hide the derived
// one.
#define P_KORVID_WRAP_IF(Name)                                                                     \
    if (wrapIf<Korvid::Name>(object, P_KORVID_CLASS(Name), "korvid." #Name, result))       \
        return result;

template <class Runtime>
PyObject* wrapOpcodeAs(const std::shared_ptr<Korvid::ValueOpcode>& opcode, PyTypeObject* stored, const char* name) {
    // The cast is unchecked: Runtime must be the class that the opcode's type() stands for, which
    // the switch in wrapOpcode selects.
    return P_KorvidNewShared<Runtime>(stored, name, std::static_pointer_cast<Runtime>(opcode));
}

} // namespace

std::shared_ptr<Korvid::ValueKey> requireValueKey(PyObject* object) {
    if (!instanceOf(object, P_KORVID_CLASS(ValueKey))) {
        PyErr_Format(PyExc_TypeError, "type must be key, not %s", Py_TYPE(object)->tp_name);
        return nullptr;
    }
    // The holder is read as Korvid::Value and only then narrowed to a key. The static cast checks
    // nothing and rests on the instance test above.
    return std::static_pointer_cast<Korvid::ValueKey>(P_KorvidHolder<Korvid::Value>(object));
}

// Null means that no opcode class matched, and no TypeError is raised for it here, unlike in
// requireValueKey; the caller has to report it.
std::shared_ptr<Korvid::ValueOpcode> unwrapOpcode(PyObject* object) {
    // The classes have no subclasses: the object's own class is found first
    // without asking the interpreter.
#define P_KORVID_UNWRAP_EXACT(Name)                                                                \
    if (Py_TYPE(object) == P_KORVID_CLASS(Name))                                           \
        return P_KorvidHolder<Korvid::Name>(object);
    P_KORVID_OPCODE_KINDS(P_KORVID_UNWRAP_EXACT)
#undef P_KORVID_UNWRAP_EXACT
#define P_KORVID_UNWRAP_IF(Name)                                                                   \
    if (instanceOf(object, P_KORVID_CLASS(Name)))                                          \
        return P_KorvidHolder<Korvid::Name>(object);
    P_KORVID_OPCODE_KINDS(P_KORVID_UNWRAP_IF)
#undef P_KORVID_UNWRAP_IF
    return nullptr;
}

// The opcode must not be null, since its type() is read at once; the other wrap functions here
// turn null into None.
PyObject* wrapOpcode(const std::shared_ptr<Korvid::ValueOpcode>& opcode) {
    using Kind = Korvid::ValueOpcodeType;
#define P_KORVID_WRAP_OPCODE(Name)                                                                 \
    wrapOpcodeAs<Korvid::Name>(opcode, P_KORVID_CLASS(Name), "korvid." #Name)
    // There is no default, so a kind without a case leaves the switch and comes out as None.
    switch (opcode->type()) {
    case Kind::Document_Set: return P_KORVID_WRAP_OPCODE(ValueOpcodeDocumentSet);
    case Kind::Document_Update: return P_KORVID_WRAP_OPCODE(ValueOpcodeDocumentUpdate);
    case Kind::Set_Union: return P_KORVID_WRAP_OPCODE(ValueOpcodeSetUnion);
    case Kind::Set_Subtract: return P_KORVID_WRAP_OPCODE(ValueOpcodeSetSubtract);
    case Kind::Map_Union: return P_KORVID_WRAP_OPCODE(ValueOpcodeMapUnion);
    case Kind::Map_Subtract: return P_KORVID_WRAP_OPCODE(ValueOpcodeMapSubtract);
    case Kind::Map_Update: return P_KORVID_WRAP_OPCODE(ValueOpcodeMapUpdate);
    case Kind::XArray_Insert: return P_KORVID_WRAP_OPCODE(ValueOpcodeXArrayInsert);
    case Kind::XArray_Update: return P_KORVID_WRAP_OPCODE(ValueOpcodeXArrayUpdate);
    case Kind::XArray_Remove: return P_KORVID_WRAP_OPCODE(ValueOpcodeXArrayRemove);
    }
#undef P_KORVID_WRAP_OPCODE
    Py_RETURN_NONE;
}

PyObject* wrapKTLType(const std::shared_ptr<Korvid::KTLType>& object) {
    PyObject* result = nullptr;
    if (object != nullptr) {
#define P_KORVID_WRAP_KTL_TYPE(Name) P_KORVID_WRAP_IF(KTLType##Name)
// Of the six columns only Name and Ktl are used: Ktl completes the name of the
// KORVID_IF_COMPOSITE_ macro that receives the test and the kind's name. The definition has to
// precede the include that expands it.
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(P_KORVID_WRAP_KTL_TYPE, Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_WRAP_KTL_TYPE
        P_KORVID_WRAP_IF(KTLTypeReference)
    }
    // Reached both for a null object and for a type that none of the tests recognised; Python
    // cannot tell the two apart.
    Py_RETURN_NONE;
}

PyObject* wrapKTLLiteral(const std::shared_ptr<Korvid::KTLLiteral>& object) {
    PyObject* result = nullptr;
    if (object != nullptr) {
        P_KORVID_WRAP_IF(KTLLiteralList)
        P_KORVID_WRAP_IF(KTLLiteralValue)
    }
    Py_RETURN_NONE;
}

PyObject* wrapAttachmentFunction(const std::shared_ptr<Korvid::AttachmentFunction>& object) {
    PyObject* result = nullptr;
    if (object != nullptr) {
        P_KORVID_WRAP_IF(AttachmentGettingFunction)
        P_KORVID_WRAP_IF(AttachmentMutatingFunction)
    }
    Py_RETURN_NONE;
}

#undef P_KORVID_WRAP_IF

} // namespace P_Korvid
