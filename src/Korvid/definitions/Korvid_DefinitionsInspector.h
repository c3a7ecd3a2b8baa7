#pragma once

#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Korvid {

class Attachment;
class Definitions;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeStructure;

// Finds the declarations of a registry by name rather than by runtime id, and
// writes type names as briefly as the inspected names allow. The indexes are
// a picture of the registry when the inspector was made; only
// isAttachmentAmbiguous looks at the registry as it is now.
class DefinitionsInspector {
    struct Private {};

public:
    DefinitionsInspector(Private, std::shared_ptr<Definitions> definitions);

    static std::shared_ptr<DefinitionsInspector> make(const std::shared_ptr<Definitions>& definitions);

    // The lookups match the name space by uuid and the name by its bytes;
    // query gives null on a miss, check raises TypeErrors::unknownTypeNameId.
    std::set<TypeName> conceptTypeNames() const;
    std::shared_ptr<TypeConcept> queryConcept(const TypeName& typeName) const;
    std::shared_ptr<TypeConcept> checkConcept(const TypeName& typeName) const;
    std::set<TypeName> clubTypeNames() const;
    std::shared_ptr<TypeClub> queryClub(const TypeName& typeName) const;
    std::shared_ptr<TypeClub> checkClub(const TypeName& typeName) const;
    std::set<TypeName> enumerationTypeNames() const;
    std::shared_ptr<TypeEnumeration> queryEnumeration(const TypeName& typeName) const;
    std::shared_ptr<TypeEnumeration> checkEnumeration(const TypeName& typeName) const;
    std::set<TypeName> structureTypeNames() const;
    std::shared_ptr<TypeStructure> queryStructure(const TypeName& typeName) const;
    std::shared_ptr<TypeStructure> checkStructure(const TypeName& typeName) const;

    // By Attachment::identifier; check raises TypeErrors::unknownAttachmentIdentifier.
    std::set<std::string> attachmentIdentifiers() const;
    std::shared_ptr<Attachment> queryAttachment(const std::string& identifier) const;
    std::shared_ptr<Attachment> checkAttachment(const std::string& identifier) const;

    // The name spaces of the inspected types (attachments add none).
    const std::set<NameSpace>& nameSpaces() const { return _nameSpaces; }

    // The bare name when exactly one inspected type carries it, else the
    // qualified name.
    std::string representation(const TypeName& typeName) const;

    // Another attachment registered now differs from this one at most in the
    // name space of its key type.
    bool isAttachmentAmbiguous(const std::shared_ptr<Attachment>& attachment) const;

private:
    void indexTypeName(const TypeName& typeName);

    std::shared_ptr<Definitions> _definitions;
    std::map<TypeName, std::shared_ptr<TypeConcept>> _concepts;
    std::map<TypeName, std::shared_ptr<TypeClub>> _clubs;
    std::map<TypeName, std::shared_ptr<TypeEnumeration>> _enumerations;
    std::map<TypeName, std::shared_ptr<TypeStructure>> _structures;
    std::map<std::string, std::shared_ptr<Attachment>> _attachments;
    std::set<NameSpace> _nameSpaces;
    std::map<std::string, std::set<TypeName>> _bareNames;
};

} // namespace Korvid
