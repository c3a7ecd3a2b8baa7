#pragma once
// What the KTL classes share: their family functions (the model, its
// inspector, the builder and its parts, the parse report and errors, the
// source map and its records, the declarations, literals and type
// expressions), the sealing of the two abstract bases, and the read-only
// getters every view is made of.

#include "P_Korvid.h"
#include "P_KorvidWrap.h"

#include "Korvid_TypeKindForms.h"

#include <memory>
#include <vector>

namespace Korvid {
class KTLAttachment;
class KTLAttachmentFunction;
class KTLAttachmentFunctionPool;
class KTLBuilder;
class KTLBuilderPart;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLDefinitionsInspector;
class KTLEnumeration;
class KTLEnumerationCase;
class KTLFunction;
class KTLFunctionPool;
class KTLFunctionPrototype;
class KTLParseError;
class KTLParseReport;
class KTLSourceCase;
class KTLSourceDeclaration;
class KTLSourceField;
class KTLSourceMap;
class KTLSourceNameSpace;
class KTLSourceReference;
class KTLSourceSpan;
class KTLSourceType;
class KTLStructure;
class KTLStructureField;
class KTLLiteralList;
class KTLLiteralValue;
class KTLTypeReference;
#define P_KORVID_FORWARD_KTL_TYPE(Name) class KTLType##Name;
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(P_KORVID_FORWARD_KTL_TYPE, Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_FORWARD_KTL_TYPE
} // namespace Korvid

// Every class of the family holding a share of the runtime class of its name.
#define P_KORVID_KTL_SHARED_CLASSES(X)                                                             \
    X(KTLDefinitions) X(KTLDefinitionsInspector) X(KTLBuilder) X(KTLBuilderPart) X(KTLParseReport) \
    X(KTLParseError) X(KTLSourceMap) X(KTLSourceSpan) X(KTLSourceNameSpace) X(KTLSourceDeclaration) \
    X(KTLSourceField) X(KTLSourceCase) X(KTLSourceReference) X(KTLSourceType) X(KTLAttachment)     \
    X(KTLAttachmentFunction) X(KTLAttachmentFunctionPool) X(KTLClub) X(KTLConcept) X(KTLEnumeration) \
    X(KTLEnumerationCase) X(KTLFunction) X(KTLFunctionPool) X(KTLFunctionPrototype) X(KTLStructure) \
    X(KTLStructureField) X(KTLTypeReference)
#define P_KORVID_DECLARE_KTL(Name)                                                                 \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    void P_Korvid_##Name##_Dealloc(PyObject* self);                                                \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer);
P_KORVID_KTL_SHARED_CLASSES(P_KORVID_DECLARE_KTL)

// The two abstract bases; Finalize seals each once its kinds exist.
bool P_Korvid_KTLType_Register(PyObject* module);
bool P_Korvid_KTLLiteral_Register(PyObject* module);
int P_Korvid_KTLType_Check(PyObject* object);
int P_Korvid_KTLLiteral_Check(PyObject* object);
void P_Korvid_KTLType_Finalize();
void P_Korvid_KTLLiteral_Finalize();
// The kinds of both bases, registered after them (KTLTypeReference is above):
// a class per composite kind of the table, and the two literals.
#define P_KORVID_DECLARE_KTL_TYPE(Name) P_KORVID_DECLARE_KTL(KTLType##Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(P_KORVID_DECLARE_KTL_TYPE, Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_DECLARE_KTL_TYPE
P_KORVID_DECLARE_KTL(KTLLiteralList)
P_KORVID_DECLARE_KTL(KTLLiteralValue)
#undef P_KORVID_DECLARE_KTL

// Read-only getters of a view: each reads one member of the held runtime
// object and converts it into a new Python object.
namespace P_KorvidKTL {

template <class T>
const T& heldOf(PyObject* self) {
    return *P_KorvidHolder<T>(self);
}

// `convert` takes what the member gives (a text, an id, a share, a list...).
template <class T, auto member, auto convert>
PyObject* getter(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return convert((heldOf<T>(self).*member)()); });
}

template <class T, auto member>
PyObject* reprOf(PyObject* self) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython((heldOf<T>(self).*member)()); });
}

// A share of a runtime object, wrapped by its class; None when empty.
template <class R, PyObject* (*make)(std::shared_ptr<R>&&)>
PyObject* shared(const std::shared_ptr<R>& object) {
    if (object == nullptr)
        Py_RETURN_NONE;
    return make(std::shared_ptr<R>(object));
}

// A list of shares, each wrapped by its class, in order.
template <class R, PyObject* (*make)(std::shared_ptr<R>&&)>
PyObject* sharedList(const std::vector<std::shared_ptr<R>>& objects) {
    return P_Korvid::listToPython(objects, [](const std::shared_ptr<R>& object) {
        return make(std::shared_ptr<R>(object));
    });
}

// A list of type expressions or literals, each through its wrap helper.
template <class R, PyObject* (*wrap)(const std::shared_ptr<R>&)>
PyObject* wrappedList(const std::vector<std::shared_ptr<R>>& objects) {
    return P_Korvid::listToPython(objects, wrap);
}

inline PyObject* spanOf(const std::shared_ptr<Korvid::KTLSourceSpan>& span) {
    return shared<Korvid::KTLSourceSpan, P_Korvid_KTLSourceSpan_New>(span);
}

inline PyObject* referenceOf(const std::shared_ptr<Korvid::KTLTypeReference>& reference) {
    return shared<Korvid::KTLTypeReference, P_Korvid_KTLTypeReference_New>(reference);
}

} // namespace P_KorvidKTL

// A method-table row of a getter.
#define P_KORVID_KTL_GETTER(name, T, member, convert, text)                                        \
    {name, P_KorvidKTL::getter<T, &T::member, convert>, METH_NOARGS, name "($self)\n--\n\n" text}

// The spec of a view class: no base, not instantiable.
#define P_KORVID_KTL_VIEW_SPEC(Name)                                                               \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Name>), 0,                  \
                        Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
