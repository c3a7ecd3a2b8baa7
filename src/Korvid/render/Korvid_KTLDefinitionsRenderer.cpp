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
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLNameSpaceSorter.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSorter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Korvid {

namespace {

template <class Function>
void collectPrototype(KTLTypeSorter& sorter, const std::vector<std::shared_ptr<Function>>& functions) {
    for (const auto& function : functions) {
        const auto& prototype = function->prototype();
        sorter.collect(prototype->returnType());
        for (const auto& parameter : prototype->parameters())
            sorter.collect(parameter.second);
    }
}

} // namespace

KTLDefinitionsRenderer::KTLDefinitionsRenderer(std::shared_ptr<KTLDefinitionsInspector> inspector,
                                               std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration,
                                               std::shared_ptr<KTLDefinitionsRendering> rendering)
    : inspector(std::move(inspector)), configuration(std::move(configuration)), rendering(std::move(rendering)) {}

std::string KTLDefinitionsRenderer::render(const std::shared_ptr<KTLDefinitions>& definitions,
                                           const std::shared_ptr<KTLDefinitionsRenderConfiguration>& configuration,
                                           const std::shared_ptr<KTLDefinitionsRendering>& rendering,
                                           const std::vector<std::shared_ptr<KTLAttachment>>& attachments) {
    KTLDefinitionsRenderer run(KTLDefinitionsInspector::make(definitions), configuration, rendering);
    KTLNameSpaceSorter nameSpaceSorter;
    nameSpaceSorter.collect(run.inspector);
    run.nameSpaces = nameSpaceSorter.sorted();
    std::set<TypeName> rendered;

    std::vector<std::shared_ptr<KTLAttachment>> chosen = attachments;
    if (attachments.empty()) {
        chosen = definitions->attachments;
        std::vector<std::pair<std::string, std::shared_ptr<KTLAttachment>>> keyed;
        keyed.reserve(chosen.size());
        for (const auto& attachment : chosen)
            keyed.emplace_back(attachment->identifier(), attachment);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            chosen[i] = keyed[i].second;
    }

    for (const auto& attachment : chosen) {
        KTLTypeSorter sorter(run.inspector);
        sorter.collect(attachment->keyType());
        sorter.collect(attachment->documentType());
        rendering->renderComment("// Types for " + attachment->identifier());
        run.renderNameSpaceTypes(sorter.sorted(), rendered);
        rendering->renderAttachment(attachment, attachment->typeName().nameSpace());
        rendering->renderEmptyLine();
    }

    if (attachments.empty()) {
        for (const auto& pool : definitions->functionPools) {
            KTLTypeSorter sorter(run.inspector);
            collectPrototype(sorter, pool->functions());
            run.renderNameSpaceTypes(sorter.sorted(), rendered);
            rendering->renderFunctionPool(pool, run.inspector);
        }
        for (const auto& pool : definitions->attachmentFunctionPools) {
            KTLTypeSorter sorter(run.inspector);
            collectPrototype(sorter, pool->functions());
            run.renderNameSpaceTypes(sorter.sorted(), rendered);
            rendering->renderAttachmentFunctionPool(pool, run.inspector);
        }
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

void KTLDefinitionsRenderer::renderNameSpaceTypes(const std::vector<TypeName>& orderedTypeNames,
                                                  std::set<TypeName>& rendered) {
    std::map<NameSpace, std::vector<const TypeName*>> groups;
    for (const auto& name : orderedTypeNames)
        groups[name.nameSpace()].push_back(&name);
    for (const auto& nameSpace : nameSpaces) {
        const auto group = groups.find(nameSpace);
        if (group == groups.end())
            continue;
        const auto& names = group->second;
        if (std::all_of(names.begin(), names.end(), [&](const TypeName* name) { return rendered.count(*name); }))
            continue;
        rendering->renderNameSpaceBegin(nameSpace);
        for (const TypeName* name : names) {
            if (rendered.count(*name))
                continue;
            if (const auto conceptDeclaration = inspector->queryConcept(*name))
                rendering->renderConcept(conceptDeclaration, nameSpace);
            else if (const auto club = inspector->queryClub(*name))
                rendering->renderClub(club, nameSpace);
            else if (const auto enumeration = inspector->queryEnumeration(*name))
                rendering->renderEnumeration(enumeration, nameSpace);
            else if (const auto structure = inspector->queryStructure(*name))
                rendering->renderStructure(structure, nameSpace);
            rendered.insert(*name);
        }
        rendering->renderNameSpaceEnd(nameSpace);
    }
}

} // namespace Korvid
