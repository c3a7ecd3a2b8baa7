#pragma once

#include "Korvid_KTLDefinitionsRendering.h"

#include <memory>
#include <sstream>
#include <string>

namespace Korvid {

class KTLDefinitionsRenderConfiguration;
class KTLFunctionPrototype;
class UUId;

// The rendering of KTL definitions as KTL source text: what a KTL parser
// reads back into the same declarations. Runtime ids travel in comments only.
class KTLDefinitionsRendererText final : public KTLDefinitionsRendering {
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
    void renderConcept(const std::shared_ptr<KTLConcept>& conceptDeclaration, const NameSpace& nameSpace) override;
    void renderClub(const std::shared_ptr<KTLClub>& club, const NameSpace& nameSpace) override;
    void renderEnumeration(const std::shared_ptr<KTLEnumeration>& enumeration, const NameSpace& nameSpace) override;
    void renderStructure(const std::shared_ptr<KTLStructure>& structure, const NameSpace& nameSpace) override;
    void renderAttachment(const std::shared_ptr<KTLAttachment>& attachment, const NameSpace& nameSpace) override;
    void renderFunctionPool(const std::shared_ptr<KTLFunctionPool>& pool,
                            const std::shared_ptr<KTLDefinitionsInspector>& inspector) override;
    void renderAttachmentFunctionPool(const std::shared_ptr<KTLAttachmentFunctionPool>& pool,
                                      const std::shared_ptr<KTLDefinitionsInspector>& inspector) override;
    std::string result() override;

private:
    // A doc block line, when documentation is shown and there is some.
    void renderDocumentation(const std::string& documentation, const std::string& indent = "");
    void renderRuntimeId(const UUId& runtimeId);
    // The "};" of an enumeration or structure; `empty` when it has no members.
    void renderBodyEnd(bool empty);
    void renderPoolBegin(const char* keyword, const std::string& name, const UUId& uuid,
                         const std::string& documentation);
    void renderPrototype(const std::shared_ptr<KTLFunctionPrototype>& prototype,
                         const std::shared_ptr<KTLDefinitionsInspector>& inspector);

    std::shared_ptr<KTLDefinitionsRenderConfiguration> _configuration;
    std::ostringstream _stream;
};

} // namespace Korvid
