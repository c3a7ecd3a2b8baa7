#pragma once

#include "Korvid_Blob.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_KindRegistry.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class Attachment;
class DefinitionsCollector;
struct DefinitionsIndex;
class StreamCodecInstancing;
class Type;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeEnumerationDescriptor;
class TypePrimitive;
class TypeStructure;
class TypeStructureDescriptor;

// The registry of everything users declare, each kept under its runtime id,
// plus the scalar types. It only grows; clubs are the one kind of entry that
// changes in place (members are added). Always owned by a shared pointer; not
// safe for concurrent mutation.
class Definitions : public std::enable_shared_from_this<Definitions> {
    struct Private {};

public:
    explicit Definitions(Private);

    // A registry holding only the 17 scalar types.
    static std::shared_ptr<Definitions> make();

    // Lookups by runtime id: query gives null on a miss, check raises
    // TypeErrors::unregistered. The nil id is the placeholder concept.
    std::shared_ptr<TypePrimitive> queryPrimitive(const UUId& runtimeId) const;
    std::shared_ptr<TypePrimitive> checkPrimitive(const UUId& runtimeId) const;
    std::shared_ptr<TypeConcept> queryConcept(const UUId& runtimeId) const;
    std::shared_ptr<TypeConcept> checkConcept(const UUId& runtimeId) const;
    std::shared_ptr<TypeClub> queryClub(const UUId& runtimeId) const;
    std::shared_ptr<TypeClub> checkClub(const UUId& runtimeId) const;
    std::shared_ptr<TypeEnumeration> queryEnumeration(const UUId& runtimeId) const;
    std::shared_ptr<TypeEnumeration> checkEnumeration(const UUId& runtimeId) const;
    std::shared_ptr<TypeStructure> queryStructure(const UUId& runtimeId) const;
    std::shared_ptr<TypeStructure> checkStructure(const UUId& runtimeId) const;
    std::shared_ptr<Attachment> queryAttachment(const UUId& runtimeId) const;
    std::shared_ptr<Attachment> checkAttachment(const UUId& runtimeId) const;
    // Any registered type, any, any_concept or the placeholder concept;
    // never an attachment.
    std::shared_ptr<Type> queryType(const UUId& runtimeId) const;
    std::shared_ptr<Type> checkType(const UUId& runtimeId) const;
    // Raises under the caller's component and context, kind word "attachment".
    void requireAttachment(const std::string& component, const std::string& context, const UUId& runtimeId) const;

    // Every type whose bare name is `name`, across name spaces.
    std::vector<std::shared_ptr<Type>> queryTypes(const std::string& name) const;

    // Each concept after its parent.
    std::vector<std::shared_ptr<TypeConcept>> concepts() const;
    std::vector<std::shared_ptr<TypeClub>> clubs() const;
    std::vector<std::shared_ptr<TypeEnumeration>> enumerations() const;
    // Each structure after the structures its fields use.
    std::vector<std::shared_ptr<TypeStructure>> structures() const;
    std::vector<std::shared_ptr<Attachment>> attachments() const;
    // Concepts, clubs, enumerations, structures, in the orders above.
    std::vector<std::shared_ptr<Type>> types() const;

    // Ids of concepts, clubs, enumerations and structures.
    std::set<UUId> runtimeIds() const;
    std::set<UUId> conceptRuntimeIds() const;
    std::set<UUId> clubRuntimeIds() const;
    std::set<UUId> enumerationRuntimeIds() const;
    std::set<UUId> structureRuntimeIds() const;
    std::set<UUId> attachmentRuntimeIds() const;

    // The registered concepts that are `conceptType` or descend from it.
    std::vector<std::shared_ptr<TypeConcept>> conceptMembers(const std::shared_ptr<TypeConcept>& conceptType) const;

    // Every declared id of `other` is registered here, kind by kind.
    bool contains(const std::shared_ptr<const Definitions>& other) const;
    // Shares the immutable entries; clubs are copied so that memberships
    // added later reach only one of the two registries.
    std::shared_ptr<Definitions> copy() const;

    // --- Collecting ---------------------------------------------------------
    // A new, empty collector bound to this registry.
    std::shared_ptr<DefinitionsCollector> collector() const;

    // --- Registering --------------------------------------------------------
    // Each create operation runs all its checks before it changes anything,
    // so a refused declaration leaves the registry as it was; it registers
    // exactly one new object and returns it.
    std::shared_ptr<TypeConcept> createConcept(const NameSpace& nameSpace, const std::string& name,
                                               const std::shared_ptr<TypeConcept>& parent,
                                               const std::string& documentation);
    std::shared_ptr<TypeConcept> createConcept(const NameSpace& nameSpace, const std::string& name,
                                               const std::string& documentation);
    std::shared_ptr<TypeClub> createClub(const NameSpace& nameSpace, const std::string& name,
                                         const std::string& documentation);
    std::shared_ptr<TypeEnumeration> createEnumeration(const NameSpace& nameSpace,
                                                       const std::shared_ptr<TypeEnumerationDescriptor>& descriptor);
    std::shared_ptr<TypeStructure> createStructure(const NameSpace& nameSpace,
                                                   const std::shared_ptr<TypeStructureDescriptor>& descriptor);
    std::shared_ptr<Attachment> createAttachment(const NameSpace& nameSpace, const std::string& name,
                                                 const std::shared_ptr<Type>& keyType,
                                                 const std::shared_ptr<Type>& documentType,
                                                 const std::string& documentation);
    // Enrols the concept into this registry's club of the same id; enrolling
    // a member again changes nothing.
    void createMembership(const std::shared_ptr<TypeClub>& club, const std::shared_ptr<TypeConcept>& conceptType);

    // Which name spaces depend on which; edges never point to their own key
    // nor to the global name space.
    using NameSpaceGraph = std::map<NameSpace, std::set<NameSpace>>;

    // The name spaces of the registered declarations (of the concepts alone
    // when `conceptsOnly`), by uuid; the first met of one uuid stays.
    std::set<NameSpace> nameSpaces(bool conceptsOnly = false) const;
    void checkNameSpace(const NameSpace& nameSpace, const std::string& context) const;
    void checkTypeNameIdentifier(const TypeName& typeName, const std::string& context,
                                 const std::string& kind) const;
    void checkTypeNameUnused(const std::string& context, const TypeName& typeName) const;
    void checkRuntimeIdUnused(const std::string& context, const UUId& runtimeId) const;
    void checkAttachmentUnused(const std::string& context, const std::shared_ptr<Type>& keyType,
                               const TypeName& typeName) const;
    // No name space of this registry and `other` together reaches itself.
    void checkNameSpaceCycles(const std::string& context, const std::shared_ptr<const Definitions>& other,
                              bool conceptsOnly) const;
    void collectNameSpaceDependencies(NameSpaceGraph& graph, bool conceptsOnly) const;
    // The registry-wide lookups of the checks above, current with the registry.
    const DefinitionsIndex& index() const;
    // Adds what `added` (the scratch registry of one new declaration, already
    // merged into this one) contributes to a current index.
    void indexAdded(const Definitions& added) const;
    // After growth the index cannot follow entry by entry (memberships, extend).
    void invalidateIndex() const;

    // --- Merging, extracting, digesting --------------------------------------
    // Merges `other` in after checking that the union stays consistent and
    // expressible; a refusal changes nothing.
    DefinitionsExtendInfo extend(const std::shared_ptr<const Definitions>& other);
    // The same checks on the other's concepts; merges its concepts alone.
    std::set<UUId> extendConcepts(const std::shared_ptr<const Definitions>& other);
    // A registry holding what the collector, made by this registry, gathered.
    std::shared_ptr<Definitions> extract(const std::shared_ptr<const DefinitionsCollector>& collector) const;
    // SHA-1 of the sorted ids of every declaration: the registry's identity.
    std::string hexDigest() const;
    bool isEqual(const std::shared_ptr<const Definitions>& other) const;

    void checkSharedRuntimeIds(const std::string& context, const std::shared_ptr<const Definitions>& other) const;
    void checkTypeNameBindings(const std::string& context, const std::shared_ptr<const Definitions>& other,
                               bool conceptsOnly) const;
    void checkAttachmentBindings(const std::string& context, const std::shared_ptr<const Definitions>& other) const;
    void checkNameSpaceBindings(const std::string& context, const std::shared_ptr<const Definitions>& other,
                                bool conceptsOnly) const;

    // --- Stream layout (DefinitionsWriter, DefinitionsReader) ---
    // The whole registry in the definitions layout, through a new encoder of the codec.
    static Blob encode(const std::shared_ptr<Definitions>& definitions,
                       const std::shared_ptr<StreamCodecInstancing>& codec);
    // A new registry read from the blob with the codec; bytes after the
    // layout are not looked at.
    static std::shared_ptr<Definitions> decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec);
    // --- end of stream layout ---

private:
    KindRegistry<TypePrimitive> _primitiveRegistry;
    KindRegistry<TypeConcept> _conceptRegistry;
    KindRegistry<TypeClub> _clubRegistry;
    KindRegistry<TypeEnumeration> _enumerationRegistry;
    KindRegistry<TypeStructure> _structureRegistry;
    KindRegistry<Attachment> _attachmentRegistry;
    mutable std::shared_ptr<DefinitionsIndex> _index;
};

} // namespace Korvid
