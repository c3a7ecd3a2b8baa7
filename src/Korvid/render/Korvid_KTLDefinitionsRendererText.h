/*
 * Declares a painter that turns a walk's calls into one growing text. The methods return nothing
 * except the last, so a piece can reach the caller only through the object's own state, and result
 * is read once the walk is over. Begin and end calls come in pairs, which makes the order of calls
 * part of the contract.
 */
#pragma once

#include "Korvid_KTLDefinitionsRendering.h"

#include <memory>
#include <sstream>
#include <string>

namespace Korvid {

// Only a shared_ptr to it is held here, so the incomplete type is enough.
class KTLDefinitionsRenderConfiguration;

// The painter of KTL definitions as KTL source text: what a KTL parser reads
// back into the same declarations. Runtime ids travel in comments only.
class KTLDefinitionsRendererText final : public KTLDefinitionsRendering {
    // Lets make_shared reach a public constructor while outsiders cannot name its first argument;
    // the explicit default constructor also stops a bare {} from standing in for it.
    struct Private {
        explicit Private() = default;
    };

public:
    KTLDefinitionsRendererText(Private, std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration);

    static std::shared_ptr<KTLDefinitionsRendererText>
    make(std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration);

    void renderComment(const std::string& line) override;
    void renderEmptyLine() override;
    void renderNameSpaceBegin(const NameSpace& nameSpace) override;
    void renderNameSpaceEnd(const NameSpace& nameSpace) override;
    void renderDocumentation(const std::string& text, bool indented) override;
    void renderRuntimeId(const UUId& runtimeId) override;
    void renderConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace) override;
    void renderConceptEnd() override;
    void renderClub(const KTLClub& club) override;
    void renderClubHeadEnd() override;
    void renderMembership(const KTLClub& club, const KTLTypeReference& member, const NameSpace& nameSpace) override;
    void renderClubEnd(bool empty) override;
    void renderBodyHead(const std::string& keyword, const TypeName& typeName) override;
    void renderBodyBegin(bool empty) override;
    // Told whether it is the last, where renderParameter is told whether it is the first: neither
    // has to count or look ahead.
    void renderCase(const std::string& name, bool last) override;
    void renderField(const KTLStructureField& field, bool withDefault, const NameSpace& nameSpace) override;
    void renderBodyEnd(bool empty) override;
    void renderAttachmentNameSpaceBegin(const NameSpace& nameSpace) override;
    void renderAttachment(const KTLAttachment& attachment, const NameSpace& nameSpace) override;
    void renderAttachmentEnd() override;
    void renderPoolBegin(const std::string& keyword, const std::string& name, const UUId& uuid) override;
    void renderFunctionBegin() override;
    void renderMutable() override;
    void renderPrototypeBegin(const KTLFunctionPrototype& prototype,
                             const std::shared_ptr<KTLDefinitionsInspector>& inspector) override;
    void renderParameter(const std::string& name, const std::shared_ptr<KTLType>& type, bool first,
                        const std::shared_ptr<KTLDefinitionsInspector>& inspector) override;
    void renderPrototypeEnd() override;
    void renderFunctionEnd() override;
    void renderPoolEnd() override;
    std::string result() override;

private:
    std::shared_ptr<KTLDefinitionsRenderConfiguration> _configuration;
    // Since result clears nothing, a second walk on the same object would add to the first one's
    // text.
    std::ostringstream _stream;
};

} // namespace Korvid
