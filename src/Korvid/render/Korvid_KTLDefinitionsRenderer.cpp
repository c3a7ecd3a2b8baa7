// The walk of a rendering of KTL definitions: what is written in which order, spelled by the painter.
#include "Korvid_KTLDefinitionsRenderer.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRendering.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLNameSpaceSorter.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSorter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Korvid {

namespace {

// Gathers the types that the signatures of a pool use, so that they can be written ahead of the
// pool. In a parameter pair, `first` is the name and `second` the type.
template <class Function>
void collectPrototype(KTLTypeSorter& sorter, const std::vector<std::shared_ptr<Function>>& functions) {
    for (const auto& function : functions) {
        const auto& prototype = function->prototype();
        sorter.collect(prototype->returnType());
        for (const auto& parameter : prototype->parameters())
            sorter.collect(parameter.second);
    }
}

// The two overloads let walkPool serve both kinds of pool; a plain function has no mutable form.
bool isMutable(const KTLFunction&) { return false; }
bool isMutable(const KTLAttachmentFunction& function) { return function.isMutable(); }

// A default worth writing: a list, or a value of some domain.
bool hasDefault(const std::shared_ptr<KTLLiteral>& literal) {
    // Three outcomes: a null literal has no default, a KTLLiteralValue has one unless its domain
    // is None, and any other class of literal counts as a default.
    if (!literal)
        return false;
    if (const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get()))
        return value->domain() != KTLLiteralDomain::None;
    return true;
}

} // namespace

KTLDefinitionsRenderer::KTLDefinitionsRenderer(std::shared_ptr<KTLDefinitionsInspector> inspector,
                                               std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration,
                                               std::shared_ptr<KTLDefinitionsRendering> rendering)
    : inspector(std::move(inspector)), configuration(std::move(configuration)), rendering(std::move(rendering)) {}

// An empty `attachments` means everything: all attachments, both kinds of pool and then the
// remaining declarations. A non-empty one limits the text to those attachments and the types
// collected for them. The text builds up inside `rendering`, which is read once at the end.
std::string KTLDefinitionsRenderer::render(const std::shared_ptr<KTLDefinitions>& definitions,
                                           const std::shared_ptr<KTLDefinitionsRenderConfiguration>& configuration,
                                           const std::shared_ptr<KTLDefinitionsRendering>& rendering,
                                           const std::vector<std::shared_ptr<KTLAttachment>>& attachments) {
    KTLDefinitionsRenderer run(KTLDefinitionsInspector::make(definitions), configuration, rendering);
    KTLNameSpaceSorter nameSpaceSorter;
    nameSpaceSorter.collect(run.inspector);
    // Must be set before the first renderNameSpaceTypes, which walks this list to order its
    // blocks; a name space absent from it is not written at all.
    run.nameSpaces = nameSpaceSorter.sorted();
    // Shared by all the passes below, so a type is written where it is first needed and skipped by
    // every later pass.
    std::set<TypeName> rendered;

    // A copy, so the sort below leaves the definitions as they are. Attachments named by the
    // caller keep the caller's order.
    std::vector<std::shared_ptr<KTLAttachment>> chosen = attachments;
    if (attachments.empty()) {
        chosen = definitions->attachments;
        // Pairs each attachment with its identifier so that the identifier is asked for once per
        // attachment and not in every comparison.
        std::vector<std::pair<std::string, std::shared_ptr<KTLAttachment>>> keyed;
        keyed.reserve(chosen.size());
        for (const auto& attachment : chosen)
            keyed.emplace_back(attachment->identifier(), attachment);
        // Compares the identifiers alone. The default order of pairs would fall back on comparing
        // pointers, which says nothing about the content.
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            chosen[i] = keyed[i].second;
    }

    // Each attachment gets a fresh sorter for its key and document types, and these are written
    // before the attachment that uses them. The heading comment appears even if all of those types
    // were written earlier.
    for (const auto& attachment : chosen) {
        KTLTypeSorter sorter(run.inspector);
        sorter.collect(attachment->keyType());
        sorter.collect(attachment->documentType());
        rendering->renderComment("// Types for " + attachment->identifier());
        run.renderNameSpaceTypes(sorter.sorted(), rendered);
        run.walkAttachment(*attachment);
        rendering->renderEmptyLine();
    }

    if (attachments.empty()) {
        // Pools follow the attachments, in the order the definitions hold them, each preceded by
        // the types of its signatures that are not written yet.
        for (const auto& pool : definitions->functionPools) {
            KTLTypeSorter sorter(run.inspector);
            collectPrototype(sorter, pool->functions());
            run.renderNameSpaceTypes(sorter.sorted(), rendered);
            run.walkPool("function_pool", *pool);
        }
        for (const auto& pool : definitions->attachmentFunctionPools) {
            KTLTypeSorter sorter(run.inspector);
            collectPrototype(sorter, pool->functions());
            run.renderNameSpaceTypes(sorter.sorted(), rendered);
            run.walkPool("attachment_function_pool", *pool);
        }
        // A last pass over all declarations, for those that no attachment or signature has brought
        // in. Names already in `rendered` drop out, so nothing appears twice.
        KTLTypeSorter sorter(run.inspector);
        for (const auto& declaration : definitions->concepts)
            sorter.collect(declaration->typeReference());
        for (const auto& declaration : definitions->clubs)
            sorter.collect(declaration->typeReference());
        for (const auto& declaration : definitions->enumerations)
            sorter.collect(declaration->typeReference());
        for (const auto& declaration : definitions->structures)
            sorter.collect(declaration->typeReference());
        run.renderNameSpaceTypes(sorter.sorted(), rendered);
    }
    return rendering->result();
}

// Groups the names by name space but keeps their given order within each group. If the names are
// A::x, B::y, A::z and `nameSpaces` lists B before A, the result is a block for B with y, then one
// for A with x and z.
void KTLDefinitionsRenderer::renderNameSpaceTypes(const std::vector<TypeName>& orderedTypeNames,
                                                  std::set<TypeName>& rendered) {
    // Holds pointers into `orderedTypeNames`, which must stay unchanged while the groups are in
    // use. The order of this map does not reach the output.
    std::map<NameSpace, std::vector<const TypeName*>> groups;
    for (const auto& name : orderedTypeNames)
        groups[name.nameSpace()].push_back(&name);
    for (const auto& nameSpace : nameSpaces) {
        const auto group = groups.find(nameSpace);
        if (group == groups.end())
            continue;
        const auto& names = group->second;
        // Without this check, a name space whose types were all written earlier would open and
        // close with nothing in between.
        if (std::all_of(names.begin(), names.end(), [&](const TypeName* name) { return rendered.count(*name); }))
            continue;
        rendering->renderNameSpaceBegin(nameSpace);
        for (const TypeName* name : names) {
            // Still needed after the check above, for a group that is only partly written or that
            // lists a name twice.
            if (rendered.count(*name))
                continue;
            // The first query that answers decides the kind. A name that is none of the four
            // writes nothing.
            if (const auto conceptDeclaration = inspector->queryConcept(*name))
                walkConcept(*conceptDeclaration, nameSpace);
            else if (const auto club = inspector->queryClub(*name))
                walkClub(*club, nameSpace);
            else if (const auto enumeration = inspector->queryEnumeration(*name))
                walkEnumeration(*enumeration);
            else if (const auto structure = inspector->queryStructure(*name))
                walkStructure(*structure, nameSpace);
            // Marked even if no query answered, so the name is not looked up again in later
            // passes.
            rendered.insert(*name);
        }
        rendering->renderNameSpaceEnd(nameSpace);
    }
}

// For declarations, pools and functions. The false marks this outer level; cases and fields call
// the rendering directly with true.
void KTLDefinitionsRenderer::documentation(const std::string& text) {
    if (configuration->showDocumentation && !text.empty())
        rendering->renderDocumentation(text, false);
}

// Callers place this between the head of a declaration and what follows it, so the id lands beside
// the name it belongs to.
void KTLDefinitionsRenderer::runtimeId(const UUId& runtimeId) {
    if (configuration->showRuntimeId)
        rendering->renderRuntimeId(runtimeId);
}

// The order is part of the contract with the rendering: documentation, head, id, end.
// renderConceptEnd follows even when no id is shown.
void KTLDefinitionsRenderer::walkConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace) {
    documentation(conceptDeclaration.documentation());
    rendering->renderConcept(conceptDeclaration, nameSpace);
    runtimeId(conceptDeclaration.runtimeId());
    rendering->renderConceptEnd();
}

void KTLDefinitionsRenderer::walkClub(const KTLClub& club, const NameSpace& nameSpace) {
    documentation(club.documentation());
    rendering->renderClub(club);
    runtimeId(club.runtimeId());
    // The head is closed separately because the runtime id has to come before it ends and the
    // memberships after it.
    rendering->renderClubHeadEnd();
    for (const auto& member : club.members())
        rendering->renderMembership(club, *member, nameSpace);
    // Told whether there were members, since the rendering gets no other call that would reveal an
    // empty club.
    rendering->renderClubEnd(club.members().empty());
}

void KTLDefinitionsRenderer::walkEnumeration(const KTLEnumeration& enumeration) {
    documentation(enumeration.documentation());
    rendering->renderBodyHead("enum", enumeration.typeName());
    runtimeId(enumeration.runtimeId());
    const auto& cases = enumeration.members();
    // The begin and end calls receive the same emptiness flag, so the rendering can treat an empty
    // body alike at both ends.
    rendering->renderBodyBegin(cases.empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A case's documentation is part of the enumeration's text, shown or not.
        if (!cases[i]->documentation().empty())
            rendering->renderDocumentation(cases[i]->documentation(), true);
        // The flag marks the last case, so that a separator can depend on it: with 3 cases it is
        // true for i = 2 alone.
        rendering->renderCase(cases[i]->name(), i + 1 == cases.size());
    }
    rendering->renderBodyEnd(cases.empty());
}

void KTLDefinitionsRenderer::walkStructure(const KTLStructure& structure, const NameSpace& nameSpace) {
    documentation(structure.documentation());
    rendering->renderBodyHead("struct", structure.typeName());
    runtimeId(structure.runtimeId());
    const auto& fields = structure.fields();
    rendering->renderBodyBegin(fields.empty());
    for (const auto& field : fields) {
        // Unlike the documentation of enumeration cases, that of fields follows the configuration.
        if (configuration->showDocumentation && !field->documentation().empty())
            rendering->renderDocumentation(field->documentation(), true);
        // hasDefault is settled here, so the rendering is told whether to write a default and need
        // not inspect the literal for it.
        rendering->renderField(*field, hasDefault(field->defaultValue()), nameSpace);
    }
    rendering->renderBodyEnd(fields.empty());
}

// An attachment opens its own name space here instead of sharing a block with its types.
// renderAttachmentEnd is the last call and has no separate name space end after it.
void KTLDefinitionsRenderer::walkAttachment(const KTLAttachment& attachment) {
    const NameSpace& nameSpace = attachment.typeName().nameSpace();
    rendering->renderComment("// Definition ");
    rendering->renderAttachmentNameSpaceBegin(nameSpace);
    documentation(attachment.documentation());
    rendering->renderAttachment(attachment, nameSpace);
    runtimeId(attachment.runtimeId());
    rendering->renderAttachmentEnd();
}

void KTLDefinitionsRenderer::walkPrototype(const KTLFunctionPrototype& prototype) {
    rendering->renderPrototypeBegin(prototype, inspector);
    const auto& parameters = prototype.parameters();
    // The flag marks the first parameter, not the last as with cases, so a separator belongs
    // before every parameter but the first.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        rendering->renderParameter(parameters[i].first, parameters[i].second, i == 0, inspector);
    rendering->renderPrototypeEnd();
}

// As a template defined in a source file it can be instantiated implicitly only here, which is
// enough for the two calls in render. `Pool` must offer documentation, name, uuid and functions,
// and its functions must suit one of the isMutable overloads.
template <class Pool>
void KTLDefinitionsRenderer::walkPool(const std::string& keyword, const Pool& pool) {
    documentation(pool.documentation());
    rendering->renderPoolBegin(keyword, pool.name(), pool.uuid());
    for (const auto& function : pool.functions()) {
        rendering->renderFunctionBegin();
        documentation(function->documentation());
        // Comes after the documentation and before the prototype, so the mark stands directly in
        // front of the signature.
        if (isMutable(*function))
            rendering->renderMutable();
        walkPrototype(*function->prototype());
        rendering->renderFunctionEnd();
    }
    rendering->renderPoolEnd();
}

} // namespace Korvid
