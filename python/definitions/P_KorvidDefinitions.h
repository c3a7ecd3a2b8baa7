#pragma once
// The family functions of the registry classes (korvid.Definitions, its
// read-only view, the collector, the extension report, the inspector and the
// mapper), for one another, for the KTL classes and for the bindings of the
// databases and commits that hand registries to Python.

#include "P_Korvid.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_TypeName.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {
class Definitions;
class StreamCodecInstancing;
class DefinitionsCollector;
class DefinitionsExtendInfo;
class DefinitionsInspector;
class DefinitionsMapper;
} // namespace Korvid

#define P_KORVID_DECLARE_DEFINITIONS(Name)                                                         \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    void P_Korvid_##Name##_Dealloc(PyObject* self);
P_KORVID_DECLARE_DEFINITIONS(Definitions)
P_KORVID_DECLARE_DEFINITIONS(DefinitionsConst)
P_KORVID_DECLARE_DEFINITIONS(DefinitionsCollector)
P_KORVID_DECLARE_DEFINITIONS(DefinitionsExtendInfo)
P_KORVID_DECLARE_DEFINITIONS(DefinitionsInspector)
P_KORVID_DECLARE_DEFINITIONS(DefinitionsMapper)
#undef P_KORVID_DECLARE_DEFINITIONS

// Each takes the pointer over and leaves the caller's empty. The view holds
// the registry as every runtime reader and decoder takes it; no method of
// the view changes it.
PyObject* P_Korvid_Definitions_New(std::shared_ptr<Korvid::Definitions>&& definitions);
PyObject* P_Korvid_DefinitionsConst_New(std::shared_ptr<Korvid::Definitions>&& definitions);
PyObject* P_Korvid_DefinitionsCollector_New(std::shared_ptr<Korvid::DefinitionsCollector>&& collector);
PyObject* P_Korvid_DefinitionsInspector_New(std::shared_ptr<Korvid::DefinitionsInspector>&& inspector);
PyObject* P_Korvid_DefinitionsMapper_New(std::shared_ptr<Korvid::DefinitionsMapper>&& mapper);
// The report is held by value: its sets and map move into the new object,
// and the caller's record is left with six empty ones.
PyObject* P_Korvid_DefinitionsExtendInfo_New(Korvid::DefinitionsExtendInfo&& info);

// The registry behind an object that passed an "O!" test against
// korvid.Definitions or korvid.DefinitionsConst (both hold it alike).
const std::shared_ptr<Korvid::Definitions>& P_KorvidRegistryOf(PyObject* object);

// The codec arguments of encode and decode of korvid.Definitions, its view
// and korvid.KTLDefinitions: an optional keyword-only
// stream_codec_instancing (after the blob for decode), the process-wide
// token-binary codec when it is left out.
bool P_KorvidParseEncodeArguments(PyObject* args, PyObject* kwargs, PyObject*& codec);
bool P_KorvidParseDecodeArguments(PyObject* args, PyObject* kwargs, PyObject*& blob, PyObject*& codec);
std::shared_ptr<Korvid::StreamCodecInstancing> P_KorvidCodecOrTokenBinary(PyObject* codec);
// The bytes a korvid.ValueBlob holds, not copied.
const std::vector<uint8_t>& P_KorvidBlobBytes(PyObject* blob);

// representation(type_name) of both inspectors: the shortest spelling of the
// name a korvid.TypeName holds.
template <class Inspector>
PyObject* P_KorvidShortestName(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_name", nullptr};
    PyObject* typeName = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeName)), &typeName))
        return nullptr;
    return P_KorvidCall([&] {
        const Inspector& inspector = *P_KorvidHolder<Inspector>(self);
        return P_Korvid::stringToPython(inspector.representation(P_KorvidValue<Korvid::TypeName>(typeName)));
    });
}

// The classes of later binding files that arguments are tested against.

// inject and discard of korvid.DefinitionsConst: the named constants of a
// registry stored into, or deleted from, a dict or any object's attributes.
PyObject* P_KorvidInjectConstants(const std::shared_ptr<Korvid::Definitions>& definitions, PyObject* args,
                                  PyObject* kwargs);
PyObject* P_KorvidDiscardConstants(const std::shared_ptr<Korvid::Definitions>& definitions, PyObject* args,
                                   PyObject* kwargs);
