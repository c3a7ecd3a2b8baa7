#include "Korvid_KTLDefinitionsRendererText.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeReference.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTripleQuotes = "\"\"\"";
const std::string kIndent = "  ";

// " = " and the literal, unless the field has no default worth writing.
std::string defaultPart(const std::shared_ptr<KTLLiteral>& literal) {
    if (!literal)
        return "";
    if (const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get()))
        if (value->domain() == KTLLiteralDomain::None)
            return "";
    return " = " + literal->representation();
}

} // namespace

KTLDefinitionsRendererText::KTLDefinitionsRendererText(Private,
                                                       std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

std::shared_ptr<KTLDefinitionsRendererText>
KTLDefinitionsRendererText::make(std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration) {
    return std::make_shared<KTLDefinitionsRendererText>(Private(), std::move(configuration));
}

void KTLDefinitionsRendererText::renderDocumentation(const std::string& documentation, const std::string& indent) {
    if (_configuration->showDocumentation && !documentation.empty())
        _stream << indent << kTripleQuotes << documentation << kTripleQuotes << '\n';
}

void KTLDefinitionsRendererText::renderRuntimeId(const UUId& runtimeId) {
    if (_configuration->showRuntimeId)
        _stream << " // Runtime ID " << runtimeId.bracedRepresentation();
}

void KTLDefinitionsRendererText::renderBodyEnd(bool empty) {
    // A runtime-id comment runs to the end of its line: an empty body closes
    // on the next line then, or "};" would be read as part of the comment.
    if (empty && _configuration->showRuntimeId)
        _stream << '\n';
    _stream << "};\n\n";
}

void KTLDefinitionsRendererText::renderComment(const std::string& line) { _stream << line << '\n'; }

void KTLDefinitionsRendererText::renderEmptyLine() { _stream << '\n'; }

void KTLDefinitionsRendererText::renderNameSpaceBegin(const NameSpace& nameSpace) {
    _stream << "namespace " << nameSpace.name() << ' ' << nameSpace.uuid().bracedRepresentation() << " {\n\n";
}

void KTLDefinitionsRendererText::renderNameSpaceEnd(const NameSpace& nameSpace) {
    _stream << "}; // ns " << nameSpace.name() << "\n\n";
}

void KTLDefinitionsRendererText::renderConcept(const std::shared_ptr<KTLConcept>& conceptDeclaration,
                                               const NameSpace& nameSpace) {
    renderDocumentation(conceptDeclaration->documentation());
    _stream << "concept " << conceptDeclaration->typeName().name();
    if (const auto& parent = conceptDeclaration->parent())
        _stream << " is a " << parent->typeName().representationIn(nameSpace);
    _stream << ';';
    renderRuntimeId(conceptDeclaration->runtimeId());
    _stream << "\n\n";
}

void KTLDefinitionsRendererText::renderClub(const std::shared_ptr<KTLClub>& club, const NameSpace& nameSpace) {
    renderDocumentation(club->documentation());
    _stream << "club " << club->typeName().name() << ';';
    renderRuntimeId(club->runtimeId());
    _stream << '\n';
    const std::string clubName = club->typeName().representationIn(nameSpace);
    for (const auto& member : club->members())
        _stream << "membership " << clubName << ' ' << member->typeName().representationIn(nameSpace) << ";\n";
    _stream << '\n';
}

void KTLDefinitionsRendererText::renderEnumeration(const std::shared_ptr<KTLEnumeration>& enumeration,
                                                   const NameSpace&) {
    renderDocumentation(enumeration->documentation());
    _stream << "enum " << enumeration->typeName().name() << " {";
    renderRuntimeId(enumeration->runtimeId());
    const auto& cases = enumeration->members();
    if (!cases.empty())
        _stream << '\n';
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A case's documentation is part of the enumeration's text, shown or not.
        if (!cases[i]->documentation().empty())
            _stream << kIndent << kTripleQuotes << cases[i]->documentation() << kTripleQuotes << '\n';
        _stream << kIndent << cases[i]->name() << (i + 1 < cases.size() ? ",\n" : "\n");
    }
    renderBodyEnd(cases.empty());
}

void KTLDefinitionsRendererText::renderStructure(const std::shared_ptr<KTLStructure>& structure,
                                                 const NameSpace& nameSpace) {
    renderDocumentation(structure->documentation());
    _stream << "struct " << structure->typeName().name() << " {";
    renderRuntimeId(structure->runtimeId());
    const auto& fields = structure->fields();
    if (!fields.empty())
        _stream << '\n';
    for (const auto& field : fields) {
        renderDocumentation(field->documentation(), kIndent);
        _stream << kIndent << field->type()->representationIn(nameSpace) << ' ' << field->name()
                << defaultPart(field->defaultValue()) << ";\n";
    }
    renderBodyEnd(fields.empty());
}

void KTLDefinitionsRendererText::renderAttachment(const std::shared_ptr<KTLAttachment>& attachment,
                                                  const NameSpace& nameSpace) {
    _stream << "// Definition \n";
    renderNameSpaceBegin(nameSpace);
    renderDocumentation(attachment->documentation());
    _stream << "attachment<" << attachment->keyType()->representationIn(nameSpace) << ", "
            << attachment->documentType()->representationIn(nameSpace) << "> " << attachment->typeName().name() << ';';
    renderRuntimeId(attachment->runtimeId());
    _stream << "\n\n};\n\n";
}

void KTLDefinitionsRendererText::renderPoolBegin(const char* keyword, const std::string& name, const UUId& uuid,
                                                 const std::string& documentation) {
    renderDocumentation(documentation);
    _stream << keyword << ' ' << name << ' ' << uuid.bracedRepresentation() << " {\n\n";
}

void KTLDefinitionsRendererText::renderPrototype(const std::shared_ptr<KTLFunctionPrototype>& prototype,
                                                 const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    _stream << prototype->returnType()->representation() << ' ' << prototype->name() << '(';
    const auto& parameters = prototype->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        _stream << (i ? ", " : "") << parameters[i].second->shortestRepresentation(inspector) << ' '
                << parameters[i].first;
    _stream << ");\n\n";
}

void KTLDefinitionsRendererText::renderFunctionPool(const std::shared_ptr<KTLFunctionPool>& pool,
                                                    const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    renderPoolBegin("function_pool", pool->name(), pool->uuid(), pool->documentation());
    for (const auto& function : pool->functions()) {
        renderDocumentation(function->documentation());
        renderPrototype(function->prototype(), inspector);
    }
    _stream << "};\n\n";
}

void KTLDefinitionsRendererText::renderAttachmentFunctionPool(
    const std::shared_ptr<KTLAttachmentFunctionPool>& pool, const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    renderPoolBegin("attachment_function_pool", pool->name(), pool->uuid(), pool->documentation());
    for (const auto& function : pool->functions()) {
        renderDocumentation(function->documentation());
        if (function->isMutable())
            _stream << "mutable ";
        renderPrototype(function->prototype(), inspector);
    }
    _stream << "};\n\n";
}

std::string KTLDefinitionsRendererText::result() { return _stream.str(); }

} // namespace Korvid
