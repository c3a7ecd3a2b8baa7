// Builds a registry of definitions and checks its name spaces and names.
#include "Korvid_Definitions.h"

#include "Korvid_Attachment.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_DefinitionsIndex.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypePrimitive.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"

#include <vector>

namespace Korvid {

namespace {

// Registers new concepts, clubs, enumerations, structures, attachments and club memberships,
// refusing those that would break the registry's rules. A create operation checks names, the types
// referred to and the derived runtime id, then builds the object and inserts it, so a refused
// request leaves the registry's entries unchanged. Where new dependencies can arise, a scratch
// registry holding just the new item is tested for name space cycles first. The name checks read a
// cached index, which is rebuilt on demand and otherwise extended from the scratch registry after
// an insertion.
const std::string kDefinitionsCreateComponent = "Korvid.Definitions";

// The name spaces a type names: a declared type's own (not its parents' or
// members'), found through keys, containers, tuples and variants.
void collectTypeNameSpaces(const std::shared_ptr<Type>& type, std::set<NameSpace>& nameSpaces) {
    // The result is a set, so a name space met several times in one type counts once.
    const auto own = [&](const auto& declared) { nameSpaces.insert(declared.typeName().nameSpace()); };
    const auto into = [&](const std::shared_ptr<Type>& member) { collectTypeNameSpaces(member, nameSpaces); };
    // A map from a key of A::X to a vector of B::Y gives {A, B}. The fields of a structure are not
    // followed, because the structure's own registry entry contributes those edges.
    visitType(*type, Overloaded{
        [&](const TypeConcept& conceptType) { own(conceptType); },
        [&](const TypeClub& club) { own(club); },
        [&](const TypeEnumeration& enumeration) { own(enumeration); },
        [&](const TypeStructure& structure) { own(structure); },
        [&](const TypeKey& key) { into(key.elementType()); },
        [&](const TypeVector& vector) { into(vector.elementType()); },
        [&](const TypeSet& set) { into(set.elementType()); },
        [&](const TypeOptional& optional) { into(optional.elementType()); },
        [&](const TypeXArray& xarray) { into(xarray.elementType()); },
        [&](const TypeMap& map) {
            into(map.keyType());
            into(map.elementType());
        },
        [&](const TypeTuple& tuple) {
            for (const auto& member : tuple.types())
                into(member);
        },
        [&](const TypeVariant& variant) {
            for (const auto& member : variant.types())
                into(member);
        },
        // Scalars, arrays (of scalars), any and any-concept name no name space.
        [](const PrimitiveType auto&) {},
        [](const TypeOfCategory<TypeCategory::Array> auto&) {},
        [](const TypeAny&) {},
        [](const TypeAnyConcept&) {},
        [](StrayType) {},
    });
}

// An edge runs from the dependent name space to the one it needs. Self edges must stay out, since
// reachesNameSpace would take one for a cycle and a type could then not use a neighbour from its
// own name space.
void addEdge(Definitions::NameSpaceGraph& graph, const NameSpace& from, const NameSpace& to) {
    if (from != to && !to.isGlobal())
        graph[from].insert(to);
}

void addEdges(Definitions::NameSpaceGraph& graph, const NameSpace& from, const std::shared_ptr<Type>& type) {
    // Gathers first and adds afterwards, so a type naming one name space many times leads to a
    // single edge.
    std::set<NameSpace> found;
    collectTypeNameSpaces(type, found);
    for (const auto& to : found)
        addEdge(graph, from, to);
}

// Whether `target` can be reached from `start` along the graph's edges.
bool reachesNameSpace(const Definitions::NameSpaceGraph& graph, const NameSpace& start, const NameSpace& target) {
    // The start is deliberately not marked as visited or compared with the target: the test is on
    // edges followed. Asking whether A reaches A is therefore a question about a real cycle. With
    // A to B and B to A, A is popped, B is pushed, and B's edge to A answers true; with A to B
    // alone the stack empties and the answer is false.
    std::set<NameSpace> visited;
    std::vector<NameSpace> pending{start};
    while (!pending.empty()) {
        const NameSpace current = pending.back();
        pending.pop_back();
        const auto edges = graph.find(current);
        // A name space that depends on nothing has no entry in the graph.
        if (edges == graph.end())
            continue;
        for (const auto& next : edges->second) {
            if (next == target)
                return true;
            // Each name space is pushed at most once for being newly visited, which makes the
            // search end even when the graph has cycles that miss the target.
            if (visited.insert(next).second)
                pending.push_back(next);
        }
    }
    return false;
}

template <typename T>
void addNameSpaces(std::set<NameSpace>& result, const KindRegistry<T>& registry) {
    for (const auto& [runtimeId, entry] : registry.entries)
        result.insert(entry->typeName().nameSpace());
}

template <typename T>
void addTypeNames(std::map<TypeName, std::string>& result, const KindRegistry<T>& registry,
                  const std::string& kind) {
    // emplace keeps the kind already stored when a name is present, so merging the same name
    // again, as createMembership does for its club, changes nothing.
    for (const auto& [runtimeId, entry] : registry.entries)
        result.emplace(entry->typeName(), kind);
}

std::tuple<TypeName, uint8_t, UUId> attachmentKey(const TypeName& typeName, const std::shared_ptr<Type>& keyType) {
    // An attachment is identified by its name together with its key type. The document type is
    // left out: the same name may be used for two different key types, but not twice for one key
    // type with different documents.
    return {typeName, static_cast<uint8_t>(keyType->typeCode()), keyType->runtimeId()};
}

void addAttachmentKeys(std::set<std::tuple<TypeName, uint8_t, UUId>>& result,
                       const KindRegistry<Attachment>& registry) {
    for (const auto& [runtimeId, attachment] : registry.entries)
        result.insert(attachmentKey(attachment->typeName(), attachment->keyType()));
}

template <typename T>
void checkIdUnusedIn(const KindRegistry<T>& registry, const std::string& context, const UUId& runtimeId,
                     const std::string& kind) {
    // The message shows the entry that already holds the id, not the one being created.
    if (auto entry = registry.query(runtimeId))
        throw TypeErrors::runtimeIdAlreadyRegistered(kDefinitionsCreateComponent, context, kind, runtimeId, entry->representation());
}


} // namespace

// --- Shared checks --------------------------------------------------------

std::set<NameSpace> Definitions::nameSpaces(bool conceptsOnly) const {
    // Returns a copy, so the caller's set is unaffected when the index is later extended or
    // replaced.
    return conceptsOnly ? index().conceptNameSpaces : index().nameSpaces;
}

const DefinitionsIndex& Definitions::index() const {
    // The five sizes are a cheap test for staleness: entries added without indexAdded make the
    // counts differ and force a rebuild. A change that leaves the sizes alone, such as a new
    // member in an existing club, goes unnoticed here and has to be announced through indexAdded
    // or invalidateIndex.
    const std::array<std::size_t, 5> counts{_conceptRegistry.entries.size(), _clubRegistry.entries.size(),
                                            _enumerationRegistry.entries.size(), _structureRegistry.entries.size(),
                                            _attachmentRegistry.entries.size()};
    if (_index && _index->valid && _index->counts == counts)
        return *_index;
    // The new index is filled apart and put in place at the end, so an exception on the way leaves
    // the previous one as it was. A reference returned earlier may dangle after the replacement
    // and should not be kept across changes.
    auto rebuilt = std::make_shared<DefinitionsIndex>();
    addNameSpaces(rebuilt->conceptNameSpaces, _conceptRegistry);
    // Concept name spaces are part of the full set, so they are copied and the other four kinds
    // are added on top.
    rebuilt->nameSpaces = rebuilt->conceptNameSpaces;
    addNameSpaces(rebuilt->nameSpaces, _clubRegistry);
    addNameSpaces(rebuilt->nameSpaces, _enumerationRegistry);
    addNameSpaces(rebuilt->nameSpaces, _structureRegistry);
    addNameSpaces(rebuilt->nameSpaces, _attachmentRegistry);
    // The stored kind is what checkTypeNameUnused reports as the present holder of a name.
    // Attachments are missing here because their names are not type names.
    addTypeNames(rebuilt->typeNames, _conceptRegistry, KTLKeywords::conceptKeyword);
    addTypeNames(rebuilt->typeNames, _clubRegistry, KTLKeywords::clubKeyword);
    addTypeNames(rebuilt->typeNames, _enumerationRegistry, KTLKeywords::enumKeyword);
    addTypeNames(rebuilt->typeNames, _structureRegistry, KTLKeywords::structKeyword);
    addAttachmentKeys(rebuilt->attachmentKeys, _attachmentRegistry);
    collectNameSpaceDependencies(rebuilt->graph, false);
    rebuilt->counts = counts;
    rebuilt->valid = true;
    _index = std::move(rebuilt);
    return *_index;
}

void Definitions::indexAdded(const Definitions& added) const {
    // With no usable index there is nothing to extend; the next call of index() builds one from
    // the registries, new entries included.
    if (!_index || !_index->valid)
        return;
    // Merging costs as much as what was added, not as much as the whole registry. The index must
    // have matched the registry before the addition, because the counts are overwritten below and
    // would hide an earlier difference. The create operations ensure this by running checks that
    // call index() first.
    DefinitionsIndex& current = *_index;
    addNameSpaces(current.conceptNameSpaces, added._conceptRegistry);
    addNameSpaces(current.nameSpaces, added._conceptRegistry);
    addNameSpaces(current.nameSpaces, added._clubRegistry);
    addNameSpaces(current.nameSpaces, added._enumerationRegistry);
    addNameSpaces(current.nameSpaces, added._structureRegistry);
    addNameSpaces(current.nameSpaces, added._attachmentRegistry);
    addTypeNames(current.typeNames, added._conceptRegistry, KTLKeywords::conceptKeyword);
    addTypeNames(current.typeNames, added._clubRegistry, KTLKeywords::clubKeyword);
    addTypeNames(current.typeNames, added._enumerationRegistry, KTLKeywords::enumKeyword);
    addTypeNames(current.typeNames, added._structureRegistry, KTLKeywords::structKeyword);
    addAttachmentKeys(current.attachmentKeys, added._attachmentRegistry);
    // The edges come from the added registry alone but land in the graph of the current index.
    added.collectNameSpaceDependencies(current.graph, false);
    // The sizes are read from this registry, not from the added one, so the new entries have to be
    // inserted before this function is called.
    current.counts = {_conceptRegistry.entries.size(), _clubRegistry.entries.size(),
                      _enumerationRegistry.entries.size(), _structureRegistry.entries.size(),
                      _attachmentRegistry.entries.size()};
}

void Definitions::invalidateIndex() const {
    // Keeps the object and merely marks it; index() then builds a fresh one when it is next asked.
    if (_index)
        _index->valid = false;
}

void Definitions::checkNameSpace(const NameSpace& nameSpace, const std::string& context) const {
    if (nameSpace.isGlobal())
        throw TypeErrors::globalNamespaceRegistration(kDefinitionsCreateComponent, context);
    if (!ReservedWords::isValidNameSpaceName(nameSpace.name()))
        throw TypeErrors::invalidIdentifier(kDefinitionsCreateComponent, context, KTLKeywords::namespaceKeyword, nameSpace.name());
    // Names and UUIDs of name spaces must match one to one. If Geo is known with id u1, then Geo
    // with u2 fails the first test, Maps with u1 fails the second, and Geo with u1 passes. A name
    // space counts as known through its registered entries, so one used in a refused request alone
    // is not remembered.
    for (const auto& known : index().nameSpaces) {
        if (known.name() == nameSpace.name() && known.uuid() != nameSpace.uuid())
            throw TypeErrors::namespaceNameBoundToTwoUUIds(kDefinitionsCreateComponent, context, nameSpace.name(), known.uuid(),
                                                           nameSpace.uuid());
        if (known.uuid() == nameSpace.uuid() && known.name() != nameSpace.name())
            throw TypeErrors::namespaceUUIdBoundToTwoNames(kDefinitionsCreateComponent, context, nameSpace.uuid(), known.name(),
                                                           nameSpace.name());
    }
}

void Definitions::checkTypeNameIdentifier(const TypeName& typeName, const std::string& context,
                                          const std::string& kind) const {
    // Looks at the bare name; the name space part is checked by checkNameSpace.
    if (!ReservedWords::isValidTypeName(typeName.name()))
        throw TypeErrors::invalidIdentifier(kDefinitionsCreateComponent, context, kind, typeName.name());
}

void Definitions::checkTypeNameUnused(const std::string& context, const TypeName& typeName) const {
    // Concepts, clubs, enumerations and structures share one pool of names, so a structure cannot
    // take the full name of a club, and the error then names the club as the holder.
    const auto& typeNames = index().typeNames;
    if (auto found = typeNames.find(typeName); found != typeNames.end())
        throw TypeErrors::typeAlreadyRegistered(kDefinitionsCreateComponent, context, typeName, found->second);
}

void Definitions::checkRuntimeIdUnused(const std::string& context, const UUId& runtimeId) const {
    // Runtime ids are unique across all kinds, not just within one, so each registry is asked in
    // turn, the primitive types included.
    checkIdUnusedIn(_primitiveRegistry, context, runtimeId, "primitive type");
    checkIdUnusedIn(_conceptRegistry, context, runtimeId, KTLKeywords::conceptKeyword);
    checkIdUnusedIn(_clubRegistry, context, runtimeId, KTLKeywords::clubKeyword);
    checkIdUnusedIn(_enumerationRegistry, context, runtimeId, KTLKeywords::enumKeyword);
    checkIdUnusedIn(_structureRegistry, context, runtimeId, KTLKeywords::structKeyword);
    // Handled apart from the template because the message uses the representation of the
    // attachment's type name.
    if (auto attachment = _attachmentRegistry.query(runtimeId))
        throw TypeErrors::runtimeIdAlreadyRegistered(kDefinitionsCreateComponent, context, KTLKeywords::attachmentKeyword, runtimeId,
                                                     attachment->typeName().representation());
    // The placeholder concept, any and any-concept are compared directly with their own objects,
    // so that no new definition can take over one of their ids.
    const auto placeholder = TypeConcept::invalid();
    if (runtimeId == placeholder->runtimeId())
        throw TypeErrors::runtimeIdAlreadyRegistered(kDefinitionsCreateComponent, context, KTLKeywords::conceptKeyword + ".Invalid",
                                                     runtimeId, placeholder->representation());
    if (runtimeId == TypeAny::instance()->runtimeId())
        throw TypeErrors::runtimeIdAlreadyRegistered(kDefinitionsCreateComponent, context, KTLKeywords::anyKeyword, runtimeId,
                                                     TypeAny::instance()->representation());
    if (runtimeId == TypeAnyConcept::instance()->runtimeId())
        throw TypeErrors::runtimeIdAlreadyRegistered(kDefinitionsCreateComponent, context, KTLKeywords::anyConceptKeyword,
                                                     runtimeId, TypeAnyConcept::instance()->representation());
}

void Definitions::checkAttachmentUnused(const std::string& context, const std::shared_ptr<Type>& keyType,
                                        const TypeName& typeName) const {
    // The runtime id is derived from the document type as well, so the id check alone could not be
    // relied on to catch a repeat that differs just in its document.
    if (index().attachmentKeys.count(attachmentKey(typeName, keyType)) != 0)
        throw TypeErrors::attachmentAlreadyRegistered(kDefinitionsCreateComponent, context, keyType, typeName.representation());
}

void Definitions::collectNameSpaceDependencies(NameSpaceGraph& graph, bool conceptsOnly) const {
    // The direct parent is enough: a grandparent's edge comes from the parent's own entry. A root
    // concept adds no edge.
    for (const auto& [runtimeId, conceptType] : _conceptRegistry.entries)
        if (conceptType->parent())
            addEdge(graph, conceptType->typeName().nameSpace(), conceptType->parent()->typeName().nameSpace());
    if (conceptsOnly)
        return;
    // A club depends on its members, so the edge goes from the club's name space to that of each
    // member. Enumerations do not appear in this function because they refer to no other type.
    for (const auto& [runtimeId, club] : _clubRegistry.entries)
        for (const auto& member : club->members())
            addEdge(graph, club->typeName().nameSpace(), member->typeName().nameSpace());
    for (const auto& [runtimeId, structure] : _structureRegistry.entries)
        for (const auto& field : structure->fields())
            addEdges(graph, structure->typeName().nameSpace(), field->type());
    for (const auto& [runtimeId, attachment] : _attachmentRegistry.entries) {
        // Key and document types both count. An attachment in A with a key of B::X and a document
        // of C::Y gives the edges A to B and A to C.
        addEdges(graph, attachment->typeName().nameSpace(), attachment->keyType());
        addEdges(graph, attachment->typeName().nameSpace(), attachment->documentType());
    }
}

void Definitions::checkNameSpaceCycles(const std::string& context, const std::shared_ptr<const Definitions>& other,
                                       bool conceptsOnly) const {
    // The graph is copied on purpose: the trial edges must not stay in the cached index if the
    // request is refused. The flag narrows what the other registry adds, while the copied graph
    // holds the edges of all kinds.
    NameSpaceGraph graph = index().graph;
    other->collectNameSpaceDependencies(graph, conceptsOnly);
    // If a structure in A already uses a type of B, a new structure in B with a field from A adds
    // B to A, and the search from A comes back to A. Starting from the graph's keys is sufficient,
    // because a name space without outgoing edges cannot lie on a cycle.
    for (const auto& entry : graph)
        if (reachesNameSpace(graph, entry.first, entry.first))
            throw TypeErrors::namespaceDependencyCycle(kDefinitionsCreateComponent, context, entry.first.name());
}

// --- Create operations ------------------------------------------------------

std::shared_ptr<TypeConcept> Definitions::createConcept(const NameSpace& nameSpace, const std::string& name,
                                                        const std::string& documentation) {
    // A null parent makes a root concept.
    return createConcept(nameSpace, name, nullptr, documentation);
}

std::shared_ptr<TypeConcept> Definitions::createConcept(const NameSpace& nameSpace, const std::string& name,
                                                        const std::shared_ptr<TypeConcept>& parent,
                                                        const std::string& documentation) {
    const std::string context = "createConcept";
    // Comes first in the create operations. Besides judging the name space, it calls index() and
    // so brings the cache up to date before indexAdded extends it.
    checkNameSpace(nameSpace, context);
    const TypeName typeName(nameSpace, name);
    checkTypeNameIdentifier(typeName, context, KTLKeywords::conceptKeyword);
    checkTypeNameUnused(context, typeName);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kDefinitionsCreateComponent);
    // The parent is looked up by its id in this registry, so parents have to be registered before
    // their children.
    if (parent)
        _conceptRegistry.check(kDefinitionsCreateComponent, context, parent->runtimeId());
    // The id depends on the name and the parent, so the same name under another parent need not
    // clash by id. That is why the name is checked separately above.
    const UUId runtimeId = TypeHelper::conceptRuntimeId(typeName, parent);
    checkRuntimeIdUnused(context, runtimeId);
    auto conceptType = TypeConcept::make(typeName, runtimeId, parent, documentation);
    // The scratch registry holds the new concept alone and is used twice: it supplies the trial
    // edge from the concept's name space to its parent's, and later tells indexAdded what to
    // merge.
    auto scratch = make();
    scratch->_conceptRegistry.entries.emplace(runtimeId, conceptType);
    checkNameSpaceCycles(context, scratch, false);
    // Inserted after the last check that can refuse the request, and before indexAdded, which
    // reads the new size.
    _conceptRegistry.entries.emplace(runtimeId, conceptType);
    indexAdded(*scratch);
    return conceptType;
}

std::shared_ptr<TypeClub> Definitions::createClub(const NameSpace& nameSpace, const std::string& name,
                                                  const std::string& documentation) {
    const std::string context = "createClub";
    checkNameSpace(nameSpace, context);
    const TypeName typeName(nameSpace, name);
    checkTypeNameIdentifier(typeName, context, KTLKeywords::clubKeyword);
    checkTypeNameUnused(context, typeName);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kDefinitionsCreateComponent);
    const UUId runtimeId = TypeHelper::clubRuntimeId(typeName);
    checkRuntimeIdUnused(context, runtimeId);
    // Without members a club depends on nothing, so no cycle can arise.
    auto club = TypeClub::make(typeName, runtimeId, documentation);
    _clubRegistry.entries.emplace(runtimeId, club);
    // Here the scratch registry serves the index alone, bringing in the club's name and name space
    // but no edge. Edges follow with createMembership.
    auto scratch = make();
    scratch->_clubRegistry.entries.emplace(runtimeId, club);
    indexAdded(*scratch);
    return club;
}

std::shared_ptr<TypeEnumeration> Definitions::createEnumeration(
    const NameSpace& nameSpace, const std::shared_ptr<TypeEnumerationDescriptor>& descriptor) {
    const std::string context = "createEnumeration";
    checkNameSpace(nameSpace, context);
    const TypeName typeName(nameSpace, descriptor->name());
    checkTypeNameIdentifier(typeName, context, KTLKeywords::enumKeyword);
    checkTypeNameUnused(context, typeName);
    // The id covers the descriptor as well as the name, so the same name with other cases need not
    // give the same id; the name check above is what refuses it.
    const UUId runtimeId = TypeHelper::enumerationRuntimeId(typeName, descriptor);
    checkRuntimeIdUnused(context, runtimeId);
    // Tested after the name and id checks, so an empty enumeration whose name is already taken is
    // reported as a name clash.
    if (descriptor->cases().empty())
        throw TypeErrors::enumWithoutCase(kDefinitionsCreateComponent, context, descriptor->name());
    auto enumeration = TypeEnumeration::make(typeName, runtimeId, descriptor);
    // No cycle check precedes this, because an enumeration names no other type and so adds no
    // edge.
    _enumerationRegistry.entries.emplace(runtimeId, enumeration);
    auto scratch = make();
    scratch->_enumerationRegistry.entries.emplace(runtimeId, enumeration);
    indexAdded(*scratch);
    return enumeration;
}

std::shared_ptr<TypeStructure> Definitions::createStructure(
    const NameSpace& nameSpace, const std::shared_ptr<TypeStructureDescriptor>& descriptor) {
    const std::string context = "createStructure";
    checkNameSpace(nameSpace, context);
    const TypeName typeName(nameSpace, descriptor->name());
    checkTypeNameIdentifier(typeName, context, KTLKeywords::structKeyword);
    checkTypeNameUnused(context, typeName);
    // A structure needs at least one field; this is settled before any field type is looked up.
    if (descriptor->fields().empty())
        throw TypeErrors::structWithoutField(kDefinitionsCreateComponent, context, descriptor->name());
    // Field types must be registered before the structure that uses them. A field referring to the
    // structure being created is refused too, as its id is not registered yet. The collector is
    // discarded at once, since what matters is whether it throws. The registry itself has to be
    // owned by a shared_ptr for shared_from_this to work.
    DefinitionsCollector::makeChecker(shared_from_this())->collectStructureDescriptor(context, *descriptor);
    const UUId runtimeId = TypeHelper::structureRuntimeId(typeName, descriptor);
    checkRuntimeIdUnused(context, runtimeId);
    auto structure = TypeStructure::make(typeName, runtimeId, descriptor);
    auto scratch = make();
    // The trial edges come from the fields: a structure in A with an optional of B::Y contributes
    // A to B, while a field of a type from A itself contributes none.
    scratch->_structureRegistry.entries.emplace(runtimeId, structure);
    checkNameSpaceCycles(context, scratch, false);
    // An exception from the cycle check leaves before this point, with the structure known to the
    // scratch registry alone.
    _structureRegistry.entries.emplace(runtimeId, structure);
    indexAdded(*scratch);
    return structure;
}

std::shared_ptr<Attachment> Definitions::createAttachment(const NameSpace& nameSpace, const std::string& name,
                                                          const std::shared_ptr<Type>& keyType,
                                                          const std::shared_ptr<Type>& documentType,
                                                          const std::string& documentation) {
    const std::string context = "createAttachment";
    checkNameSpace(nameSpace, context);
    const TypeName typeName(nameSpace, name);
    // Attachment names live apart from type names and may repeat them.
    if (!ReservedWords::isValidAttachmentName(name))
        throw TypeErrors::invalidIdentifier(kDefinitionsCreateComponent, context, KTLKeywords::attachmentKeyword, name);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kDefinitionsCreateComponent);
    // One checker serves both types, the key first, so a missing key type is reported ahead of a
    // missing document type.
    auto gathered = DefinitionsCollector::makeChecker(shared_from_this());
    gathered->collectType(context, keyType);
    gathered->collectType(context, documentType);
    checkAttachmentUnused(context, keyType, typeName);
    // Derived from the name and both types, after these have been found registered and the pair of
    // name and key type is known to be free.
    const UUId runtimeId = TypeHelper::attachmentRuntimeId(typeName, keyType, documentType);
    checkRuntimeIdUnused(context, runtimeId);
    auto attachment = Attachment::make(typeName, keyType, documentType, runtimeId, documentation);
    auto scratch = make();
    // The key and document types can lead to name spaces the attachment's own did not depend on
    // before, so the cycle check is needed here as it is for structures.
    scratch->_attachmentRegistry.entries.emplace(runtimeId, attachment);
    checkNameSpaceCycles(context, scratch, false);
    _attachmentRegistry.entries.emplace(runtimeId, attachment);
    indexAdded(*scratch);
    return attachment;
}

void Definitions::createMembership(const std::shared_ptr<TypeClub>& club,
                                   const std::shared_ptr<TypeConcept>& conceptType) {
    const std::string context = "createMembership";
    // The registry's own club is enrolled, whatever object the caller holds:
    // a copy's club must not change another registry.
    auto registered = _clubRegistry.check(kDefinitionsCreateComponent, context, club->runtimeId());
    // Looked up before anything is built, so a concept unknown to this registry cannot become a
    // member.
    _conceptRegistry.check(kDefinitionsCreateComponent, context, conceptType->runtimeId());
    // The club's other members are in the registry's graph already: the
    // scratch holds the new one alone, so a club of n members costs n, not n².
    auto enlarged = TypeClub::make(registered->typeName(), registered->runtimeId(), registered->documentation());
    // This detached club carries the registered club's name and id, but its only explicitly added
    // member is the new concept. It goes into the scratch registry and never replaces the
    // registered club.
    enlarged->addMember(conceptType);
    auto scratch = make();
    scratch->_clubRegistry.entries.emplace(enlarged->runtimeId(), enlarged);
    checkNameSpaceCycles(context, scratch, false);
    // The registered club object is changed in place, after the cycle check has passed, so whoever
    // shares that object sees the new member.
    registered->addMember(conceptType);
    // The number of clubs stays the same, so index() could not detect the new edge from its
    // counts. This call is what brings the edge into the cached graph; the club's name and name
    // space are already there and merge without effect.
    indexAdded(*scratch);
}

} // namespace Korvid
