#pragma once

#include "Korvid_UUId.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class Attachment;
class AttachmentFunction;
class Definitions;
class Function;
class FunctionPrototype;
class Type;
class TypeConcept;
class TypeStructureDescriptor;

// Gathers, from one registry, the runtime ids of the declared types that some
// types, descriptors, prototypes or attachments depend on, checking that each
// is registered there, and the ids of the attachments it is given. The sets
// only grow; a refusal keeps what was gathered before it.
class DefinitionsCollector {
    struct Private {
        explicit Private() = default;
    };

public:
    DefinitionsCollector(Private, std::shared_ptr<const Definitions> definitions);

    static std::shared_ptr<DefinitionsCollector> make(std::shared_ptr<const Definitions> definitions);
    // A collector that only checks that the given types are registered: it
    // raises what a full collector raises, but does not walk into declared
    // types already registered (their own dependencies were checked when they
    // were registered), so its sets hold less. The create operations use it
    // to keep registering N declarations linear.
    static std::shared_ptr<DefinitionsCollector> makeChecker(std::shared_ptr<const Definitions> definitions);

    // The registry the collector checks against and was made from.
    const std::shared_ptr<const Definitions>& definitions() const { return _definitions; }

    // `context` names the calling operation; misses are reported under it.
    void collectType(const std::string& context, const std::shared_ptr<Type>& type);
    void collectTypes(const std::string& context, const std::vector<std::shared_ptr<Type>>& types);
    // The field types; the structure described is not added.
    void collectStructureDescriptor(const std::string& context, const TypeStructureDescriptor& descriptor);
    // The parameter types in order, then the return type.
    void collectPrototype(const std::string& context, const FunctionPrototype& prototype);
    void collectPrototypes(const std::string& context,
                           const std::vector<std::shared_ptr<FunctionPrototype>>& prototypes);
    void collectFunctions(const std::string& context, const std::vector<std::shared_ptr<Function>>& functions);
    void collectAttachmentFunctions(const std::string& context,
                                    const std::vector<std::shared_ptr<AttachmentFunction>>& functions);
    // The key and document types, then the attachment's own id, which is not
    // looked up.
    void collectAttachment(const std::string& context, const Attachment& attachment);
    void collectAttachments(const std::string& context, const std::vector<std::shared_ptr<Attachment>>& attachments);

    bool hasAny() const { return _hasAny; }
    bool hasAnyConcept() const { return _hasAnyConcept; }
    const std::set<UUId>& conceptRuntimeIds() const { return _conceptRuntimeIds; }
    const std::set<UUId>& clubRuntimeIds() const { return _clubRuntimeIds; }
    const std::set<UUId>& enumerationRuntimeIds() const { return _enumerationRuntimeIds; }
    const std::set<UUId>& structureRuntimeIds() const { return _structureRuntimeIds; }
    const std::set<UUId>& attachmentRuntimeIds() const { return _attachmentRuntimeIds; }
    bool containsConcept(const UUId& runtimeId) const { return _conceptRuntimeIds.count(runtimeId) != 0; }
    bool containsClub(const UUId& runtimeId) const { return _clubRuntimeIds.count(runtimeId) != 0; }

private:
    void collectConcept(const std::string& context, const std::shared_ptr<TypeConcept>& conceptType);

    std::shared_ptr<const Definitions> _definitions;
    bool _checkOnly = false;
    bool _hasAny = false;
    bool _hasAnyConcept = false;
    std::set<UUId> _conceptRuntimeIds;
    std::set<UUId> _clubRuntimeIds;
    std::set<UUId> _enumerationRuntimeIds;
    std::set<UUId> _structureRuntimeIds;
    std::set<UUId> _attachmentRuntimeIds;
};

} // namespace Korvid
