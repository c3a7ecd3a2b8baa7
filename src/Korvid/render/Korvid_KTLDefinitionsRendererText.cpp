// Paints KTL definitions as KTL source text that a KTL parser reads back.
#include "Korvid_KTLDefinitionsRendererText.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteral.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeReference.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTripleQuotes = "\"\"\"";
const std::string kIndent = "  ";

} // namespace

KTLDefinitionsRendererText::KTLDefinitionsRendererText(Private,
                                                       std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

std::shared_ptr<KTLDefinitionsRendererText>
KTLDefinitionsRendererText::make(std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration) {
    return std::make_shared<KTLDefinitionsRendererText>(Private(), std::move(configuration));
}

void KTLDefinitionsRendererText::renderComment(const std::string& line) { _stream << line << '\n'; }

void KTLDefinitionsRendererText::renderEmptyLine() { _stream << '\n'; }

void KTLDefinitionsRendererText::renderNameSpaceBegin(const NameSpace& nameSpace) {
    _stream << "namespace " << nameSpace.name() << ' ' << nameSpace.uuid().bracedRepresentation() << " {\n\n";
}

void KTLDefinitionsRendererText::renderNameSpaceEnd(const NameSpace& nameSpace) {
    _stream << "}; // ns " << nameSpace.name() << "\n\n";
}

void KTLDefinitionsRendererText::renderDocumentation(const std::string& text, bool indented) {
    _stream << (indented ? kIndent : "") << kTripleQuotes << text << kTripleQuotes << '\n';
}

void KTLDefinitionsRendererText::renderRuntimeId(const UUId& runtimeId) {
    _stream << " // Runtime ID " << runtimeId.bracedRepresentation();
}

void KTLDefinitionsRendererText::renderConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace) {
    _stream << "concept " << conceptDeclaration.typeName().name();
    if (const auto& parent = conceptDeclaration.parent())
        _stream << " is a " << parent->typeName().representationIn(nameSpace);
    _stream << ';';
}

void KTLDefinitionsRendererText::renderConceptEnd() { _stream << "\n\n"; }

void KTLDefinitionsRendererText::renderClub(const KTLClub& club) {
    _stream << "club " << club.typeName().name() << ';';
}

void KTLDefinitionsRendererText::renderClubHeadEnd() { _stream << '\n'; }

void KTLDefinitionsRendererText::renderMembership(const KTLClub& club, const KTLTypeReference& member,
                                                 const NameSpace& nameSpace) {
    _stream << "membership " << club.typeName().representationIn(nameSpace) << ' '
            << member.typeName().representationIn(nameSpace) << ";\n";
}

void KTLDefinitionsRendererText::renderClubEnd(bool) { _stream << '\n'; }

void KTLDefinitionsRendererText::renderBodyHead(const std::string& keyword, const TypeName& typeName) {
    _stream << keyword << ' ' << typeName.name() << " {";
}

void KTLDefinitionsRendererText::renderBodyBegin(bool empty) {
    if (!empty)
        _stream << '\n';
}

void KTLDefinitionsRendererText::renderCase(const std::string& name, bool last) {
    _stream << kIndent << name << (last ? "\n" : ",\n");
}

void KTLDefinitionsRendererText::renderField(const KTLStructureField& field, bool withDefault,
                                            const NameSpace& nameSpace) {
    _stream << kIndent << field.type()->representationIn(nameSpace) << ' ' << field.name();
    if (withDefault)
        _stream << " = " << field.defaultValue()->representation();
    _stream << ";\n";
}

void KTLDefinitionsRendererText::renderBodyEnd(bool empty) {
    // A runtime-id comment runs to the end of its line: an empty body closes
    // on the next line then, or "};" would be read as part of the comment.
    if (empty && _configuration->showRuntimeId)
        _stream << '\n';
    _stream << "};\n\n";
}

void KTLDefinitionsRendererText::renderAttachmentNameSpaceBegin(const NameSpace& nameSpace) {
    renderNameSpaceBegin(nameSpace);
}

void KTLDefinitionsRendererText::renderAttachment(const KTLAttachment& attachment, const NameSpace& nameSpace) {
    _stream << "attachment<" << attachment.keyType()->representationIn(nameSpace) << ", "
            << attachment.documentType()->representationIn(nameSpace) << "> " << attachment.typeName().name() << ';';
}

void KTLDefinitionsRendererText::renderAttachmentEnd() { _stream << "\n\n};\n\n"; }

void KTLDefinitionsRendererText::renderPoolBegin(const std::string& keyword, const std::string& name,
                                                const UUId& uuid) {
    _stream << keyword << ' ' << name << ' ' << uuid.bracedRepresentation() << " {\n\n";
}

void KTLDefinitionsRendererText::renderFunctionBegin() {}

void KTLDefinitionsRendererText::renderMutable() { _stream << "mutable "; }

void KTLDefinitionsRendererText::renderPrototypeBegin(const KTLFunctionPrototype& prototype,
                                                     const std::shared_ptr<KTLDefinitionsInspector>&) {
    _stream << prototype.returnType()->representation() << ' ' << prototype.name() << '(';
}

void KTLDefinitionsRendererText::renderParameter(const std::string& name, const std::shared_ptr<KTLType>& type,
                                                bool first, const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    _stream << (first ? "" : ", ") << type->shortestRepresentation(inspector) << ' ' << name;
}

void KTLDefinitionsRendererText::renderPrototypeEnd() { _stream << ')'; }

void KTLDefinitionsRendererText::renderFunctionEnd() { _stream << ";\n\n"; }

void KTLDefinitionsRendererText::renderPoolEnd() { _stream << "};\n\n"; }

std::string KTLDefinitionsRendererText::result() { return _stream.str(); }

} // namespace Korvid
