#include "Korvid_KTLDefinitionsRendererHtml.h"

#include "Korvid_Html.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRenderer.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_StringHelper.h"

#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.KTLDefinitionsRendererHtml";

std::string commentSpan(const std::string& text) { return Html::span("clr_comment", text); }

std::string bracedUuid(const UUId& uuid) { return Html::spanBracedUuid(uuid.encoded()); }

// One conversion of type expressions: how a link to a declared type is
// named, what stands between a map's key and element, and the error context.
template <class LinkText>
struct TypeConversion {
    const LinkText& linkText;
    const std::string& mapSeparator;
    const char* context;

    std::string angled(const std::string& keyword, const std::string& inner) const {
        return Html::spanBuiltinType(keyword) + Html::openAngle() + inner + Html::closeAngle();
    }

    std::string joined(const std::vector<std::shared_ptr<KTLType>>& types) const {
        std::vector<std::string> texts;
        texts.reserve(types.size());
        for (const auto& type : types)
            texts.push_back(convert(type));
        return StringHelper::join(texts, Html::separator());
    }

    std::string reference(const KTLTypeReference& reference) const {
        const TypeName& name = reference.typeName();
        switch (reference.domain()) {
        // Keyword types; a name built by other means than the parser is data,
        // so it is escaped.
        case KTLTypeReferenceDomain::Any:
        case KTLTypeReferenceDomain::Primitive:
        case KTLTypeReferenceDomain::AnyConcept: return Html::spanBuiltinType(Html::escape(name.name()));
        default: return Html::linkUserType(name.representation(), linkText(name));
        }
    }

    std::string convert(const std::shared_ptr<KTLType>& type) const {
        const KTLType* t = type.get();
        if (const auto* r = dynamic_cast<const KTLTypeReference*>(t))
            return reference(*r);
        if (const auto* vec = dynamic_cast<const KTLTypeVec*>(t))
            return angled("vec", convert(vec->elementType()) + Html::separator() + Html::spanNumber(vec->size()));
        if (const auto* mat = dynamic_cast<const KTLTypeMat*>(t))
            return angled("mat", convert(mat->elementType()) + Html::separator() + Html::spanNumber(mat->columns()) +
                                     Html::separator() + Html::spanNumber(mat->rows()));
        if (const auto* tuple = dynamic_cast<const KTLTypeTuple*>(t))
            return angled("tuple", joined(tuple->types()));
        if (const auto* optional = dynamic_cast<const KTLTypeOptional*>(t))
            return angled("optional", convert(optional->elementType()));
        if (const auto* vector = dynamic_cast<const KTLTypeVector*>(t))
            return angled("vector", convert(vector->elementType()));
        if (const auto* set = dynamic_cast<const KTLTypeSet*>(t))
            return angled("set", convert(set->elementType()));
        if (const auto* map = dynamic_cast<const KTLTypeMap*>(t))
            return angled("map", convert(map->keyType()) + mapSeparator + convert(map->elementType()));
        if (const auto* xarray = dynamic_cast<const KTLTypeXArray*>(t))
            return angled("xarray", convert(xarray->elementType()));
        if (const auto* variant = dynamic_cast<const KTLTypeVariant*>(t))
            return angled("variant", joined(variant->types()));
        if (const auto* key = dynamic_cast<const KTLTypeKey*>(t))
            return angled("key", convert(key->elementType()));
        throw KTLErrors::unhandledType(kComponent, context, type->representation());
    }
};

template <class LinkText>
std::string convertWith(const LinkText& linkText, const std::string& mapSeparator, const char* context,
                        const std::shared_ptr<KTLType>& type) {
    return TypeConversion<LinkText>{linkText, mapSeparator, context}.convert(type);
}

bool hasDefault(const std::shared_ptr<KTLLiteral>& literal) {
    if (dynamic_cast<const KTLLiteralList*>(literal.get()))
        return true;
    const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get());
    return value && value->domain() != KTLLiteralDomain::None;
}

} // namespace

KTLDefinitionsRendererHtml::KTLDefinitionsRendererHtml(Private,
                                                       std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

std::shared_ptr<KTLDefinitionsRendererHtml>
KTLDefinitionsRendererHtml::make(std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration) {
    return std::make_shared<KTLDefinitionsRendererHtml>(Private(), std::move(configuration));
}

std::string KTLDefinitionsRendererHtml::documentation(const std::string& text) const {
    return _configuration->showDocumentation && !text.empty() ? Html::docstring(text, "") : "";
}

std::string KTLDefinitionsRendererHtml::runtimeIdComment(const UUId& runtimeId) const {
    return _configuration->showRuntimeId
               ? Html::nbsp() + commentSpan("// Runtime ID " + runtimeId.bracedRepresentation())
               : "";
}

void KTLDefinitionsRendererHtml::renderComment(const std::string& line) {
    _stream << Html::divBeginWithClass("clr_comment") << Html::escape(line) << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderEmptyLine() { _stream << Html::emptyLine(); }

void KTLDefinitionsRendererHtml::renderNameSpaceBegin(const NameSpace& nameSpace) {
    _stream << Html::divBeginWithClass("definition") << Html::spanKeyword("namespace") << Html::nbsp()
            << Html::spanUserType(nameSpace.name()) << Html::nbsp() << bracedUuid(nameSpace.uuid()) << Html::nbsp()
            << Html::openBrace() << '\n';
}

void KTLDefinitionsRendererHtml::renderNameSpaceEnd(const NameSpace& nameSpace) {
    _stream << '\n'
            << Html::closeBrace() << ';' << commentSpan(Html::nbsp() + "// ns " + Html::escape(nameSpace.name()))
            << Html::divEnd() << Html::emptyLine();
}

void KTLDefinitionsRendererHtml::renderConcept(const std::shared_ptr<KTLConcept>& conceptDeclaration,
                                               const NameSpace& nameSpace) {
    const TypeName& name = conceptDeclaration->typeName();
    _stream << documentation(conceptDeclaration->documentation())
            << Html::divBeginWithClassAndId("definition", name.representation()) << Html::spanKeyword("concept")
            << Html::nbsp() << Html::spanUserType(name.name());
    if (const auto& parent = conceptDeclaration->parent())
        _stream << Html::nbsp() << Html::spanKeyword("is a") << Html::nbsp()
                << Html::linkUserType(parent->typeName().representation(),
                                      parent->typeName().representationIn(nameSpace));
    _stream << ';' << runtimeIdComment(conceptDeclaration->runtimeId()) << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderClub(const std::shared_ptr<KTLClub>& club, const NameSpace& nameSpace) {
    const TypeName& name = club->typeName();
    _stream << documentation(club->documentation()) << Html::divBeginWithClassAndId("definition", name.representation())
            << Html::spanKeyword("club") << Html::nbsp() << Html::spanUserType(name.name()) << Html::nbsp() << ';'
            << runtimeIdComment(club->runtimeId()) << Html::divEnd() << '\n';
    for (const auto& member : club->members())
        _stream << Html::divBegin() << Html::spanKeyword("membership") << Html::nbsp()
                << Html::spanUserType(name.representationIn(nameSpace)) << Html::nbsp()
                << Html::linkUserType(member->typeName().representation(), member->representationIn(nameSpace)) << ';'
                << Html::divEnd() << '\n';
    if (!club->members().empty())
        _stream << Html::emptyLine();
}

void KTLDefinitionsRendererHtml::renderEnumeration(const std::shared_ptr<KTLEnumeration>& enumeration,
                                                   const NameSpace&) {
    const TypeName& name = enumeration->typeName();
    _stream << documentation(enumeration->documentation())
            << Html::divBeginWithClassAndId("definition", name.representation()) << Html::spanKeyword("enum")
            << Html::nbsp() << Html::spanUserType(name.name()) << Html::openBrace()
            << runtimeIdComment(enumeration->runtimeId()) << '\n';
    const auto& cases = enumeration->members();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Documented cases keep their doc block whatever the configuration says.
        if (!cases[i]->documentation().empty())
            _stream << Html::docstring(cases[i]->documentation(), "indented");
        _stream << Html::divBeginWithClass("indented") << Html::emptySpan() << Html::escape(cases[i]->name())
                << (i + 1 < cases.size() ? "," : "") << Html::divEnd() << '\n';
    }
    _stream << Html::closeBrace() << ";\n" << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderStructure(const std::shared_ptr<KTLStructure>& structure,
                                                 const NameSpace& nameSpace) {
    const TypeName& name = structure->typeName();
    _stream << documentation(structure->documentation())
            << Html::divBeginWithClassAndId("definition", name.representation()) << Html::spanKeyword("struct")
            << Html::nbsp() << Html::spanUserType(name.name()) << Html::openBrace()
            << runtimeIdComment(structure->runtimeId()) << '\n';
    for (const auto& field : structure->fields()) {
        if (_configuration->showDocumentation && !field->documentation().empty())
            _stream << Html::docstring(field->documentation(), "indented");
        _stream << Html::divBeginWithClass("indented") << convertTypeIn(nameSpace, field->type()) << Html::nbsp()
                << Html::spanKey(field->name());
        if (hasDefault(field->defaultValue()))
            _stream << Html::nbsp() << Html::equalSign() << Html::nbsp() << convertLiteral(field->defaultValue());
        _stream << ';' << Html::divEnd() << '\n';
    }
    _stream << Html::closeBrace() << ";\n" << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderAttachment(const std::shared_ptr<KTLAttachment>& attachment,
                                                  const NameSpace& nameSpace) {
    _stream << Html::divBeginWithClass("clr_comment") << "// Definition " << Html::divEnd() << '\n'
            << Html::divBeginWithClass("definition") << Html::spanKeyword("namespace") << Html::nbsp()
            << Html::escape(nameSpace.name()) << Html::nbsp() << bracedUuid(attachment->typeName().nameSpace().uuid())
            << Html::nbsp() << Html::openBrace() << documentation(attachment->documentation())
            << Html::divBeginWithClassAndId("definition", attachment->identifier())
            << Html::spanKeyword("attachment") << Html::openAngle() << convertTypeIn(nameSpace, attachment->keyType())
            << Html::separator() << convertTypeIn(nameSpace, attachment->documentType()) << Html::closeAngle()
            << Html::nbsp() << Html::escape(attachment->typeName().name()) << Html::nbsp() << ';'
            << runtimeIdComment(attachment->runtimeId()) << Html::divEnd() << '\n'
            << '\n'
            << Html::closeBrace() << ';' << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderPoolBegin(const std::string& keyword, const std::string& name, const UUId& uuid,
                                                 const std::string& text) {
    _stream << documentation(text) << Html::divBeginWithClassAndId("definition", uuid.encoded())
            << Html::spanKeyword(keyword) << Html::nbsp() << Html::escape(name) << Html::nbsp() << bracedUuid(uuid)
            << Html::nbsp() << Html::openBrace();
}

std::string
KTLDefinitionsRendererHtml::renderFunctionPrototype(const std::shared_ptr<KTLFunctionPrototype>& prototype,
                                                    const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    std::string text = convertType(inspector, prototype->returnType()) + Html::nbsp() +
                       Html::escape(prototype->name()) + Html::openParen();
    const auto& parameters = prototype->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        text += convertType(inspector, parameters[i].second) + Html::nbsp() + Html::escape(parameters[i].first);
        if (i + 1 < parameters.size())
            text += Html::separator();
    }
    return text + Html::closeParen();
}

void KTLDefinitionsRendererHtml::renderFunction(const std::shared_ptr<KTLFunction>& function,
                                                const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    _stream << Html::divBegin() << documentation(function->documentation())
            << renderFunctionPrototype(function->prototype(), inspector) << ';' << Html::divEnd();
}

void KTLDefinitionsRendererHtml::renderAttachmentFunction(const std::shared_ptr<KTLAttachmentFunction>& function,
                                                          const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    _stream << Html::divBegin() << documentation(function->documentation());
    if (function->isMutable())
        _stream << Html::spanKeyword("mutable") << Html::nbsp();
    _stream << renderFunctionPrototype(function->prototype(), inspector) << ';' << Html::divEnd();
}

void KTLDefinitionsRendererHtml::renderFunctionPool(const std::shared_ptr<KTLFunctionPool>& pool,
                                                    const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    renderPoolBegin("function_pool", pool->name(), pool->uuid(), pool->documentation());
    for (const auto& function : pool->functions())
        renderFunction(function, inspector);
    _stream << Html::closeBrace() << ';' << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderAttachmentFunctionPool(
    const std::shared_ptr<KTLAttachmentFunctionPool>& pool, const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    renderPoolBegin("attachment_function_pool", pool->name(), pool->uuid(), pool->documentation());
    for (const auto& function : pool->functions())
        renderAttachmentFunction(function, inspector);
    _stream << Html::closeBrace() << ';' << Html::divEnd() << '\n';
}

std::string KTLDefinitionsRendererHtml::result() { return _stream.str(); }

std::string KTLDefinitionsRendererHtml::convertTypeIn(const NameSpace& nameSpace,
                                                      const std::shared_ptr<KTLType>& type) {
    const auto linkText = [&](const TypeName& name) { return name.representationIn(nameSpace); };
    return convertWith(linkText, Html::separator(), "convertTypeIn", type);
}

std::string KTLDefinitionsRendererHtml::convertType(const std::shared_ptr<KTLDefinitionsInspector>& inspector,
                                                    const std::shared_ptr<KTLType>& type) {
    const auto linkText = [&](const TypeName& name) { return inspector->representation(name); };
    return convertWith(linkText, ",", "convertType", type);
}

std::string KTLDefinitionsRendererHtml::convertLiteral(const std::shared_ptr<KTLLiteral>& literal) {
    if (const auto* list = dynamic_cast<const KTLLiteralList*>(literal.get())) {
        std::vector<std::string> members;
        members.reserve(list->members().size());
        for (const auto& member : list->members())
            members.push_back(convertLiteral(member));
        return Html::openBrace() + StringHelper::join(members, ", ") + Html::closeBrace();
    }
    const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get());
    if (!value)
        throw KTLErrors::unhandledLiteral(kComponent, "convertLiteral", literal->representation());
    // The stored texts are data: escaped before they reach a span that keeps
    // its text as given.
    switch (value->domain()) {
    case KTLLiteralDomain::Boolean: return Html::spanKeyword(Html::escape(value->value()));
    case KTLLiteralDomain::Integer:
    case KTLLiteralDomain::Float:
    case KTLLiteralDomain::Double: return Html::spanNumber(Html::escape(value->value()));
    case KTLLiteralDomain::String: return Html::spanString(value->representation());
    case KTLLiteralDomain::UUId: return Html::spanUuid(Html::escape(value->value()));
    case KTLLiteralDomain::EnumerationCase: return Html::escape(value->representation());
    default: return "";
    }
}

} // namespace Korvid
