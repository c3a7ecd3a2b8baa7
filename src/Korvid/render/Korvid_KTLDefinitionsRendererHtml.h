#pragma once

#include "Korvid_KTLDefinitionsRendering.h"

#include <memory>
#include <sstream>
#include <string>

namespace Korvid {

class KTLAttachmentFunction;
class KTLDefinitionsRenderConfiguration;
class KTLFunction;
class KTLFunctionPrototype;
class KTLLiteral;
class KTLType;
class UUId;

// The rendering of KTL definitions as coloured HTML: KTL source with every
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

    // Type expressions, links named relative to `nameSpace`; KTLErrors 0 for
    // an unknown kind.
    static std::string convertTypeIn(const NameSpace& nameSpace, const std::shared_ptr<KTLType>& type);
    // The same, links named as shortly as the inspected definitions allow.
    static std::string convertType(const std::shared_ptr<KTLDefinitionsInspector>& inspector,
                                   const std::shared_ptr<KTLType>& type);
    // KTLErrors 20 for an unknown kind.
    static std::string convertLiteral(const std::shared_ptr<KTLLiteral>& literal);

private:
    std::string documentation(const std::string& text) const;
    std::string runtimeIdComment(const UUId& runtimeId) const;
    void renderPoolBegin(const std::string& keyword, const std::string& name, const UUId& uuid,
                         const std::string& documentation);
    void renderFunction(const std::shared_ptr<KTLFunction>& function,
                        const std::shared_ptr<KTLDefinitionsInspector>& inspector);
    void renderAttachmentFunction(const std::shared_ptr<KTLAttachmentFunction>& function,
                                  const std::shared_ptr<KTLDefinitionsInspector>& inspector);
    static std::string renderFunctionPrototype(const std::shared_ptr<KTLFunctionPrototype>& prototype,
                                               const std::shared_ptr<KTLDefinitionsInspector>& inspector);

    std::shared_ptr<KTLDefinitionsRenderConfiguration> _configuration;
    std::ostringstream _stream;
};

} // namespace Korvid
