#pragma once

#include "Korvid_KTLDefinitionsRendering.h"

#include <memory>
#include <sstream>
#include <string>

namespace Korvid {

class KTLDefinitionsRenderConfiguration;
class KTLLiteral;

// The painter of KTL definitions as coloured HTML: KTL source with every
// token in a span of its colour class, each declaration in a div whose id
// the links to it name. A fragment; callers put it into a page. Every text
// of the model is escaped on its way in.
class KTLDefinitionsRendererHtml final : public KTLDefinitionsRendering {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLDefinitionsRendererHtml(Private, std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration);

    // Takes its own reference to the configuration: a caller keeps its own
    // to hand to the driver.
    static std::shared_ptr<KTLDefinitionsRendererHtml>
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

    // Type expressions, links named relative to `nameSpace`; KTLErrors 0 for
    // an unknown kind.
    static std::string convertTypeIn(const NameSpace& nameSpace, const std::shared_ptr<KTLType>& type);
    // The same, links named as shortly as the inspected definitions allow.
    static std::string convertType(const std::shared_ptr<KTLDefinitionsInspector>& inspector,
                                   const std::shared_ptr<KTLType>& type);
    // KTLErrors 20 for an unknown kind.
    static std::string convertLiteral(const std::shared_ptr<KTLLiteral>& literal);

private:
    // Of a concept, club, enumeration or structure: the div named by its type
    // name, keyword and name.
    void renderHead(const std::string& keyword, const TypeName& typeName);

    std::shared_ptr<KTLDefinitionsRenderConfiguration> _configuration;
    std::ostringstream _stream;
};

} // namespace Korvid
