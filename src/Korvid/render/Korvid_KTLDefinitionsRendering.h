#pragma once

#include <memory>
#include <string>

namespace Korvid {

class KTLAttachment;
class KTLClub;
class KTLConcept;
class KTLDefinitionsInspector;
class KTLFunctionPrototype;
class KTLStructureField;
class KTLType;
class KTLTypeReference;
class NameSpace;
class TypeName;
class UUId;

// The painter of KTLDefinitionsRenderer's walk: the walk decides what comes,
// in which order, where separators go and which doc blocks and runtime ids
// are shown; a painter spells each piece it is handed (KTL text, HTML). A
// painter accumulates and `result` hands it over.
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
    // A doc block the walk shows: of a declaration, a pool or a function, or
    // (`indented`) of a case or a field.
    virtual void renderDocumentation(const std::string& text, bool indented) = 0;
    // The comment after a declaration's head, when the walk shows runtime ids.
    virtual void renderRuntimeId(const UUId& runtimeId) = 0;

    // Declarations inside the open block; `nameSpace` is the block's, which
    // is the declaration's own. A concept: its head, runtime id, end.
    virtual void renderConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace) = 0;
    virtual void renderConceptEnd() = 0;
    // A club: its head, runtime id, head end, one line per member, end.
    virtual void renderClub(const KTLClub& club) = 0;
    virtual void renderClubHeadEnd() = 0;
    virtual void renderMembership(const KTLClub& club, const KTLTypeReference& member, const NameSpace& nameSpace) = 0;
    virtual void renderClubEnd(bool empty) = 0;
    // An enumeration or a structure: the head up to its brace, runtime id,
    // the body's begin, its cases or fields, its end; `empty` when it has no
    // members.
    virtual void renderBodyHead(const std::string& keyword, const TypeName& typeName) = 0;
    virtual void renderBodyBegin(bool empty) = 0;
    virtual void renderCase(const std::string& name, bool last) = 0;
    // `withDefault` when the field's default is worth writing.
    virtual void renderField(const KTLStructureField& field, bool withDefault, const NameSpace& nameSpace) = 0;
    virtual void renderBodyEnd(bool empty) = 0;

    // Outside any block: an attachment in a block of its own. After the
    // block's begin come its doc block, the declaration, runtime id, end.
    virtual void renderAttachmentNameSpaceBegin(const NameSpace& nameSpace) = 0;
    virtual void renderAttachment(const KTLAttachment& attachment, const NameSpace& nameSpace) = 0;
    virtual void renderAttachmentEnd() = 0;
    // Outside any block: a pool after its doc block, then its functions, each
    // of them its doc block, mutability and prototype; the inspector shortens
    // type names.
    virtual void renderPoolBegin(const std::string& keyword, const std::string& name, const UUId& uuid) = 0;
    virtual void renderFunctionBegin() = 0;
    virtual void renderMutable() = 0;
    virtual void renderPrototypeBegin(const KTLFunctionPrototype& prototype,
                                     const std::shared_ptr<KTLDefinitionsInspector>& inspector) = 0;
    virtual void renderParameter(const std::string& name, const std::shared_ptr<KTLType>& type, bool first,
                                const std::shared_ptr<KTLDefinitionsInspector>& inspector) = 0;
    virtual void renderPrototypeEnd() = 0;
    virtual void renderFunctionEnd() = 0;
    virtual void renderPoolEnd() = 0;

    // Everything painted so far; nothing is cleared.
    virtual std::string result() = 0;
};

} // namespace Korvid
