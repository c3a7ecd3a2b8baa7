#pragma once

#include <memory>
#include <string>

namespace Korvid {

class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLDefinitionsInspector;
class KTLEnumeration;
class KTLFunctionPool;
class KTLStructure;
class NameSpace;

// Where KTLDefinitionsRenderer sends each piece of its output: the driver
// decides what comes and in which order, an implementation how it is spelled
// (KTL text, HTML). An implementation accumulates and `result` hands it over.
class KTLDefinitionsRendering {
public:
    KTLDefinitionsRendering() = default;
    KTLDefinitionsRendering(const KTLDefinitionsRendering&) = delete;
    KTLDefinitionsRendering& operator=(const KTLDefinitionsRendering&) = delete;
    virtual ~KTLDefinitionsRendering();

    // One comment line, given whole with its leading "//".
    virtual void renderComment(const std::string& line) = 0;
    virtual void renderEmptyLine() = 0;
    virtual void renderNameSpaceBegin(const NameSpace& nameSpace) = 0;
    // Closes the block opened last.
    virtual void renderNameSpaceEnd(const NameSpace& nameSpace) = 0;
    // Declarations inside the open block; `nameSpace` is the block's, which is
    // the declaration's own.
    virtual void renderConcept(const std::shared_ptr<KTLConcept>& conceptDeclaration, const NameSpace& nameSpace) = 0;
    virtual void renderClub(const std::shared_ptr<KTLClub>& club, const NameSpace& nameSpace) = 0;
    virtual void renderEnumeration(const std::shared_ptr<KTLEnumeration>& enumeration, const NameSpace& nameSpace) = 0;
    virtual void renderStructure(const std::shared_ptr<KTLStructure>& structure, const NameSpace& nameSpace) = 0;
    // Outside any block: the rendering writes the attachment's own wrapper.
    virtual void renderAttachment(const std::shared_ptr<KTLAttachment>& attachment, const NameSpace& nameSpace) = 0;
    // Outside any block; the inspector shortens type names.
    virtual void renderFunctionPool(const std::shared_ptr<KTLFunctionPool>& pool,
                                    const std::shared_ptr<KTLDefinitionsInspector>& inspector) = 0;
    virtual void renderAttachmentFunctionPool(const std::shared_ptr<KTLAttachmentFunctionPool>& pool,
                                              const std::shared_ptr<KTLDefinitionsInspector>& inspector) = 0;
    // Everything rendered so far; nothing is cleared.
    virtual std::string result() = 0;
};

} // namespace Korvid
