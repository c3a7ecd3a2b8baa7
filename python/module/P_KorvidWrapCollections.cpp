// Wrappers of identifiers, naming records and the lists and sets of runtime
// objects that binding methods return.

#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeKey.h"

namespace P_Korvid {

namespace {

// An item of a list of shares, handed to a wrap function that takes it over.
template <class Runtime, PyObject* (*make)(std::shared_ptr<Runtime>&&)>
PyObject* shareTo(std::shared_ptr<Runtime> item) {
    // The parameter is a copy of the list's share, so moving from it leaves the caller's vector
    // intact.
    return make(std::move(item));
}

// None is a successful result, distinct from the NULL that `wrap` returns on failure. Id is
// deduced from both arguments, so the optional and the wrap function must agree on it.
template <class Id>
PyObject* wrapOptional(const std::optional<Id>& id, PyObject* (*wrap)(const Id&)) {
    if (!id)
        Py_RETURN_NONE;
    return wrap(*id);
}

// PySet_Add hashes what this returns, so the class must stay hashable for wrapOpcodeKeySet to
// work.
PyObject* wrapOpcodeKey(const Korvid::ValueOpcodeKey& key) {
    return P_KorvidNewHeld(P_KORVID_CLASS(ValueOpcodeKey), "korvid.ValueOpcodeKey", key);
}

} // namespace

PyObject* wrapAttachment(std::shared_ptr<Korvid::Attachment> attachment) {
    return P_KorvidNewShared(P_KORVID_CLASS(Attachment), "korvid.Attachment", std::move(attachment));
}

// Identifiers travel as values, so the wrapper comes from wrapValue and unwrapValue can read it
// back. A name space, by contrast, is held directly by a class of its own.
PyObject* wrapBlobId(const Korvid::BlobId& id) { return wrapValue(Korvid::ValueBlobId::make(id)); }
PyObject* wrapCommitId(const Korvid::CommitId& id) { return wrapValue(Korvid::ValueCommitId::make(id)); }
PyObject* wrapOptionalUUId(const std::optional<Korvid::UUId>& id) { return wrapOptional(id, wrapUUId); }
PyObject* wrapOptionalCommitId(const std::optional<Korvid::CommitId>& id) { return wrapOptional(id, wrapCommitId); }

PyObject* wrapNameSpace(const Korvid::NameSpace& nameSpace) {
    return P_KorvidNewHeld(P_KORVID_CLASS(NameSpace), "korvid.NameSpace", nameSpace);
}

// One type that wrapType refuses fails the whole list: the result is NULL with that type's
// RuntimeError, and the items built so far are released.
PyObject* wrapTypeList(const std::vector<std::shared_ptr<Korvid::Type>>& types) {
    return listToPython(types, wrapType);
}
// The class is fixed by the element type here, with no lookup by type code as in wrapTypeList.
PyObject* wrapTypeConceptList(const std::vector<std::shared_ptr<Korvid::TypeConcept>>& concepts) {
    return listToPython(concepts, shareTo<Korvid::TypeConcept, P_Korvid_TypeConcept_New>);
}
PyObject* wrapTypeClubList(const std::vector<std::shared_ptr<Korvid::TypeClub>>& clubs) {
    return listToPython(clubs, shareTo<Korvid::TypeClub, P_Korvid_TypeClub_New>);
}
PyObject* wrapTypeEnumerationList(const std::vector<std::shared_ptr<Korvid::TypeEnumeration>>& enumerations) {
    return listToPython(enumerations, shareTo<Korvid::TypeEnumeration, P_Korvid_TypeEnumeration_New>);
}
// Through wrapType, which gives a structure the class of its kind.
PyObject* wrapTypeStructureList(const std::vector<std::shared_ptr<Korvid::TypeStructure>>& structures) {
    return listToPython(structures, [](const std::shared_ptr<Korvid::TypeStructure>& structure) {
        // The call converts the structure's share to a temporary share of the base Type, which
        // lives until wrapType returns.
        return wrapType(structure);
    });
}
PyObject* wrapAttachmentList(const std::vector<std::shared_ptr<Korvid::Attachment>>& attachments) {
    return listToPython(attachments, wrapAttachment);
}
// wrapOpcode answers None for a kind it does not know, which is no failure: the list then holds
// None at that place, and its indexes still match the vector's.
PyObject* wrapOpcodeList(const std::vector<std::shared_ptr<Korvid::ValueOpcode>>& opcodes) {
    return listToPython(opcodes, wrapOpcode);
}
// Order and duplicates are kept, unlike in the set converters below.
PyObject* wrapCommitIdList(const std::vector<Korvid::CommitId>& ids) { return listToPython(ids, wrapCommitId); }
PyObject* wrapUUIdList(const std::vector<Korvid::UUId>& ids) { return listToPython(ids, wrapUUId); }

// The sorted order of the std::set is lost, since a Python set has none. Items are told apart by
// the wrappers' own hash and equality, so wrappers that compare equal would merge into one.
PyObject* wrapTypeNameSet(const std::set<Korvid::TypeName>& typeNames) { return setToPython(typeNames, wrapTypeName); }
PyObject* wrapNameSpaceSet(const std::set<Korvid::NameSpace>& nameSpaces) {
    return setToPython(nameSpaces, wrapNameSpace);
}
PyObject* wrapOpcodeKeySet(const std::unordered_set<Korvid::ValueOpcodeKey>& keys) {
    return setToPython(keys, wrapOpcodeKey);
}
PyObject* wrapBlobIdSet(const std::set<Korvid::BlobId>& ids) { return setToPython(ids, wrapBlobId); }
PyObject* wrapUUIdSet(const std::set<Korvid::UUId>& ids) { return setToPython(ids, wrapUUId); }
PyObject* wrapCommitIdSet(const std::set<Korvid::CommitId>& ids) { return setToPython(ids, wrapCommitId); }

} // namespace P_Korvid
