// Paints KTL definitions as coloured HTML: KTL source in colour-classed spans, a div per declaration.
#include "Korvid_KTLDefinitionsRendererHtml.h"

#include "Korvid_Html.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_StringHelper.h"

#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kKTLDefinitionsRendererHtmlComponent = "Korvid.KTLDefinitionsRendererHtml";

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
        // No model builds an empty slot; it is named by the base class.
        if (!type)
            throw KTLErrors::unhandledType(kKTLDefinitionsRendererHtmlComponent, context, "KTLType");
        return visitKTLType(*type, Overloaded{
            [&](const KTLTypeReference& r) { return reference(r); },
            [&](const KTLTypeVec& vec) {
                return angled("vec", convert(vec.elementType()) + Html::separator() + Html::spanNumber(vec.size()));
            },
            [&](const KTLTypeMat& mat) {
                return angled("mat", convert(mat.elementType()) + Html::separator() + Html::spanNumber(mat.columns()) +
                                         Html::separator() + Html::spanNumber(mat.rows()));
            },
            [&](const KTLTypeTuple& tuple) { return angled("tuple", joined(tuple.types())); },
            [&](const KTLTypeOptional& optional) { return angled("optional", convert(optional.elementType())); },
            [&](const KTLTypeVector& vector) { return angled("vector", convert(vector.elementType())); },
            [&](const KTLTypeSet& set) { return angled("set", convert(set.elementType())); },
            [&](const KTLTypeMap& map) {
                return angled("map", convert(map.keyType()) + mapSeparator + convert(map.elementType()));
            },
            [&](const KTLTypeXArray& xarray) { return angled("xarray", convert(xarray.elementType())); },
            [&](const KTLTypeVariant& variant) { return angled("variant", joined(variant.types())); },
            [&](const KTLTypeKey& key) { return angled("key", convert(key.elementType())); },
            [&](StrayKTLType stray) -> std::string {
                throw KTLErrors::unhandledType(kKTLDefinitionsRendererHtmlComponent, context, stray.type.representation());
            },
        });
    }
};

template <class LinkText>
std::string convertWith(const LinkText& linkText, const std::string& mapSeparator, const char* context,
                        const std::shared_ptr<KTLType>& type) {
    return TypeConversion<LinkText>{linkText, mapSeparator, context}.convert(type);
}

} // namespace

KTLDefinitionsRendererHtml::KTLDefinitionsRendererHtml(Private,
                                                       std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

std::shared_ptr<KTLDefinitionsRendererHtml>
KTLDefinitionsRendererHtml::make(std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration) {
    return std::make_shared<KTLDefinitionsRendererHtml>(Private(), std::move(configuration));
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

void KTLDefinitionsRendererHtml::renderDocumentation(const std::string& text, bool indented) {
    _stream << Html::docstring(text, indented ? "indented" : "");
}

void KTLDefinitionsRendererHtml::renderRuntimeId(const UUId& runtimeId) {
    _stream << Html::nbsp() << commentSpan("// Runtime ID " + runtimeId.bracedRepresentation());
}

void KTLDefinitionsRendererHtml::renderHead(const std::string& keyword, const TypeName& typeName) {
    _stream << Html::divBeginWithClassAndId("definition", typeName.representation()) << Html::spanKeyword(keyword)
            << Html::nbsp() << Html::spanUserType(typeName.name());
}

void KTLDefinitionsRendererHtml::renderConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace) {
    renderHead("concept", conceptDeclaration.typeName());
    if (const auto& parent = conceptDeclaration.parent())
        _stream << Html::nbsp() << Html::spanKeyword("is a") << Html::nbsp()
                << Html::linkUserType(parent->typeName().representation(),
                                      parent->typeName().representationIn(nameSpace));
    _stream << ';';
}

void KTLDefinitionsRendererHtml::renderConceptEnd() { _stream << Html::divEnd() << '\n'; }

void KTLDefinitionsRendererHtml::renderClub(const KTLClub& club) {
    renderHead("club", club.typeName());
    _stream << Html::nbsp() << ';';
}

void KTLDefinitionsRendererHtml::renderClubHeadEnd() { _stream << Html::divEnd() << '\n'; }

void KTLDefinitionsRendererHtml::renderMembership(const KTLClub& club, const KTLTypeReference& member,
                                                 const NameSpace& nameSpace) {
    _stream << Html::divBegin() << Html::spanKeyword("membership") << Html::nbsp()
            << Html::spanUserType(club.typeName().representationIn(nameSpace)) << Html::nbsp()
            << Html::linkUserType(member.typeName().representation(), member.representationIn(nameSpace)) << ';'
            << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderClubEnd(bool empty) {
    if (!empty)
        _stream << Html::emptyLine();
}

void KTLDefinitionsRendererHtml::renderBodyHead(const std::string& keyword, const TypeName& typeName) {
    renderHead(keyword, typeName);
    _stream << Html::openBrace();
}

void KTLDefinitionsRendererHtml::renderBodyBegin(bool) { _stream << '\n'; }

void KTLDefinitionsRendererHtml::renderCase(const std::string& name, bool last) {
    _stream << Html::divBeginWithClass("indented") << Html::emptySpan() << Html::escape(name) << (last ? "" : ",")
            << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderField(const KTLStructureField& field, bool withDefault,
                                            const NameSpace& nameSpace) {
    _stream << Html::divBeginWithClass("indented") << convertTypeIn(nameSpace, field.type()) << Html::nbsp()
            << Html::spanKey(field.name());
    if (withDefault)
        _stream << Html::nbsp() << Html::equalSign() << Html::nbsp() << convertLiteral(field.defaultValue());
    _stream << ';' << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderBodyEnd(bool) {
    _stream << Html::closeBrace() << ";\n" << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderAttachmentNameSpaceBegin(const NameSpace& nameSpace) {
    _stream << Html::divBeginWithClass("definition") << Html::spanKeyword("namespace") << Html::nbsp()
            << Html::escape(nameSpace.name()) << Html::nbsp() << bracedUuid(nameSpace.uuid()) << Html::nbsp()
            << Html::openBrace();
}

void KTLDefinitionsRendererHtml::renderAttachment(const KTLAttachment& attachment, const NameSpace& nameSpace) {
    _stream << Html::divBeginWithClassAndId("definition", attachment.identifier()) << Html::spanKeyword("attachment")
            << Html::openAngle() << convertTypeIn(nameSpace, attachment.keyType()) << Html::separator()
            << convertTypeIn(nameSpace, attachment.documentType()) << Html::closeAngle() << Html::nbsp()
            << Html::escape(attachment.typeName().name()) << Html::nbsp() << ';';
}

void KTLDefinitionsRendererHtml::renderAttachmentEnd() {
    _stream << Html::divEnd() << '\n' << '\n' << Html::closeBrace() << ';' << Html::divEnd() << '\n';
}

void KTLDefinitionsRendererHtml::renderPoolBegin(const std::string& keyword, const std::string& name,
                                                const UUId& uuid) {
    _stream << Html::divBeginWithClassAndId("definition", uuid.encoded()) << Html::spanKeyword(keyword)
            << Html::nbsp() << Html::escape(name) << Html::nbsp() << bracedUuid(uuid) << Html::nbsp()
            << Html::openBrace();
}

void KTLDefinitionsRendererHtml::renderFunctionBegin() { _stream << Html::divBegin(); }

void KTLDefinitionsRendererHtml::renderMutable() { _stream << Html::spanKeyword("mutable") << Html::nbsp(); }

void KTLDefinitionsRendererHtml::renderPrototypeBegin(const KTLFunctionPrototype& prototype,
                                                     const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    _stream << convertType(inspector, prototype.returnType()) << Html::nbsp() << Html::escape(prototype.name())
            << Html::openParen();
}

void KTLDefinitionsRendererHtml::renderParameter(const std::string& name, const std::shared_ptr<KTLType>& type,
                                                bool first, const std::shared_ptr<KTLDefinitionsInspector>& inspector) {
    if (!first)
        _stream << Html::separator();
    _stream << convertType(inspector, type) << Html::nbsp() << Html::escape(name);
}

void KTLDefinitionsRendererHtml::renderPrototypeEnd() { _stream << Html::closeParen(); }

void KTLDefinitionsRendererHtml::renderFunctionEnd() { _stream << ';' << Html::divEnd(); }

void KTLDefinitionsRendererHtml::renderPoolEnd() { _stream << Html::closeBrace() << ';' << Html::divEnd() << '\n'; }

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
        throw KTLErrors::unhandledLiteral(kKTLDefinitionsRendererHtmlComponent, "convertLiteral", literal->representation());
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
