#pragma once

#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Korvid {

class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLEnumeration;
class KTLFunctionPool;
class KTLStructure;

// Lookups over one KTLDefinitions, indexed once when made: types by
// TypeName, attachments by identifier, pools by uuid (the first declaration
// of a key wins), the name spaces of the type declarations, and the shortest
// unambiguous text of a TypeName. Declarations added later are not seen.
class KTLDefinitionsInspector {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLDefinitionsInspector(Private, std::shared_ptr<KTLDefinitions> definitions);

    static std::shared_ptr<KTLDefinitionsInspector> make(std::shared_ptr<KTLDefinitions> definitions);

    const std::shared_ptr<KTLDefinitions>& definitions() const { return _definitions; }

    std::set<TypeName> conceptTypeNames() const;
    std::set<TypeName> clubTypeNames() const;
    std::set<TypeName> enumerationTypeNames() const;
    std::set<TypeName> structureTypeNames() const;
    std::set<std::string> attachmentIdentifiers() const;
    std::set<UUId> functionPoolIds() const;
    std::set<UUId> attachmentFunctionPoolIds() const;

    // Null on a miss.
    std::shared_ptr<KTLConcept> queryConcept(const TypeName& typeName) const;
    std::shared_ptr<KTLClub> queryClub(const TypeName& typeName) const;
    std::shared_ptr<KTLEnumeration> queryEnumeration(const TypeName& typeName) const;
    std::shared_ptr<KTLStructure> queryStructure(const TypeName& typeName) const;
    // By KTLAttachment::identifier.
    std::shared_ptr<KTLAttachment> queryAttachment(const std::string& identifier) const;
    std::shared_ptr<KTLFunctionPool> queryFunctionPool(const UUId& uuid) const;
    std::shared_ptr<KTLAttachmentFunctionPool> queryAttachmentFunctionPool(const UUId& uuid) const;

    // The same lookups, raising TypeErrors 90, 91 or 92 on a miss.
    std::shared_ptr<KTLConcept> checkConcept(const TypeName& typeName) const;
    std::shared_ptr<KTLClub> checkClub(const TypeName& typeName) const;
    std::shared_ptr<KTLEnumeration> checkEnumeration(const TypeName& typeName) const;
    std::shared_ptr<KTLStructure> checkStructure(const TypeName& typeName) const;
    std::shared_ptr<KTLAttachment> checkAttachment(const std::string& identifier) const;
    std::shared_ptr<KTLFunctionPool> checkFunctionPool(const UUId& uuid) const;
    std::shared_ptr<KTLAttachmentFunctionPool> checkAttachmentFunctionPool(const UUId& uuid) const;

    // Of the concepts, clubs, enumerations and structures; by uuid, the first
    // name met for a uuid stays.
    const std::set<NameSpace>& nameSpaces() const { return _nameSpaces; }

    // The bare name when exactly one distinct TypeName of the inspected types
    // bears it (in whatever name space), else the qualified text.
    std::string representation(const TypeName& typeName) const;

private:
    void registerTypeName(const TypeName& typeName);

    std::shared_ptr<KTLDefinitions> _definitions;
    std::map<TypeName, std::shared_ptr<KTLConcept>> _concepts;
    std::map<TypeName, std::shared_ptr<KTLClub>> _clubs;
    std::map<TypeName, std::shared_ptr<KTLEnumeration>> _enumerations;
    std::map<TypeName, std::shared_ptr<KTLStructure>> _structures;
    std::map<std::string, std::shared_ptr<KTLAttachment>> _attachments;
    std::map<UUId, std::shared_ptr<KTLFunctionPool>> _functionPools;
    std::map<UUId, std::shared_ptr<KTLAttachmentFunctionPool>> _attachmentFunctionPools;
    std::set<NameSpace> _nameSpaces;
    std::map<std::string, std::set<TypeName>> _typeNamesByName;
};

} // namespace Korvid
