/*
 * Turns the XML form of KTL definitions into a KTLDefinitions tree. from_string parses the text
 * with pugixml, then one Walk descends from the root element, section by section, and builds
 * objects from the attributes and children of their elements. Types and literals recurse and draw
 * on the walk's one depth counter. The first refusal is thrown and ends the decoding, so a caller
 * gets the whole tree or nothing. Declarations decode their nested parts before their own names
 * and ids, which settles what is reported when several things are wrong.
 */
#include "Korvid_XmlKTLDefinitionsDecoder.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDecodeChecks.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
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
#include "Korvid_NumericParser.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"
#include "Korvid_XmlKTLDefinitionsDecoderErrors.h"
#include "Korvid_XmlKTLDefinitionsKeys.h"

#include <pugixml.hpp>

#include <limits>

namespace Korvid::XmlKTLDefinitionsDecoder {

namespace {

namespace Keys = XmlKTLDefinitionsKeys;
namespace Errors = XmlKTLDefinitionsDecoderErrors;

// The pairs hold the addresses of the keys, not copies, so building the table does not depend on
// the key strings being constructed first. The strings are read only at look-up.
const std::pair<const std::string*, KTLTypeReferenceDomain> kReferenceDomainsInXmlKTLDefinitionsDecoder[] = {
    {&Keys::domainAny, KTLTypeReferenceDomain::Any},
    {&Keys::domainPrimitive, KTLTypeReferenceDomain::Primitive},
    {&Keys::domainConcept, KTLTypeReferenceDomain::Concept},
    {&Keys::domainClub, KTLTypeReferenceDomain::Club},
    {&Keys::domainAnyConcept, KTLTypeReferenceDomain::AnyConcept},
    {&Keys::domainEnumeration, KTLTypeReferenceDomain::Enumeration},
    {&Keys::domainStructure, KTLTypeReferenceDomain::Structure},
};

const std::pair<const std::string*, KTLLiteralDomain> kLiteralDomainsInXmlKTLDefinitionsDecoder[] = {
    {&Keys::literalNone, KTLLiteralDomain::None},
    {&Keys::literalBoolean, KTLLiteralDomain::Boolean},
    {&Keys::literalInteger, KTLLiteralDomain::Integer},
    {&Keys::literalFloat, KTLLiteralDomain::Float},
    {&Keys::literalDouble, KTLLiteralDomain::Double},
    {&Keys::literalString, KTLLiteralDomain::String},
    {&Keys::literalUUId, KTLLiteralDomain::UUId},
    {&Keys::literalEnumerationCase, KTLLiteralDomain::EnumerationCase},
};

// Returns the entry inside the table, so the caller has both the enumerator and the key's text for
// an error message. The result is null when no key equals the text exactly, letter case included.
template <class Table>
auto lookUpInXmlKTLDefinitionsDecoder(const Table& table, const std::string& text) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (*entry.first == text)
            return &entry;
    return nullptr;
}

// The first child that is an element: text and comments before it are skipped.
pugi::xml_node contentOf(const pugi::xml_node& holder) {
    for (pugi::xml_node node = holder.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    return pugi::xml_node();
}

pugi::xml_node childOf(const pugi::xml_node& node, const std::string& name) { return node.child(name.c_str()); }

// Calls `each` for every child of `name` of the first `list` child, in order.
template <class Each>
void forEachItem(const pugi::xml_node& node, const std::string& list, const std::string& name, const Each& each) {
    // A missing list needs no test: pugixml's null node answers child() with another null node, so
    // the loop does not run and the caller's vector stays empty. Children with other names are
    // passed over without a refusal.
    for (pugi::xml_node item = childOf(node, list).child(name.c_str()); item; item = item.next_sibling(name.c_str()))
        each(item);
}

// Unlike forEachItem this takes elements of any name, for lists whose items tell their kind by
// their tag: the member types of a tuple or variant and the members of a literal list.
template <class Each>
void forEachElement(const pugi::xml_node& holder, const Each& each) {
    for (pugi::xml_node node = holder.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            each(node);
}

// One walk serves one document. The methods hand their results upward as return values, and the
// depth counter is the only state they share.
class Walk {
public:
    std::shared_ptr<KTLDefinitions> decodeDocument(const pugi::xml_node& root);

private:
    std::shared_ptr<KTLConcept> decodeConcept(const pugi::xml_node& node);
    std::shared_ptr<KTLClub> decodeClub(const pugi::xml_node& node);
    std::shared_ptr<KTLEnumeration> decodeEnumeration(const pugi::xml_node& node);
    std::shared_ptr<KTLStructure> decodeStructure(const pugi::xml_node& node);
    std::shared_ptr<KTLAttachment> decodeAttachment(const pugi::xml_node& node);
    std::shared_ptr<KTLFunctionPool> decodeFunctionPool(const pugi::xml_node& node);
    std::shared_ptr<KTLAttachmentFunctionPool> decodeAttachmentFunctionPool(const pugi::xml_node& node);
    std::shared_ptr<KTLFunctionPrototype> decodePrototype(const pugi::xml_node& node);
    std::shared_ptr<KTLType> decodeType(const pugi::xml_node& node);
    std::shared_ptr<KTLTypeReference> decodeTypeReference(const pugi::xml_node& node);
    std::shared_ptr<KTLLiteral> decodeLiteral(const pugi::xml_node& node);

    // The content element of the `name` child of `node`, refused with
    // `expected` (context `context`) when there is none.
    static pugi::xml_node required(const pugi::xml_node& node, const std::string& name, const std::string& context);

    // Levels open at this moment, types and literals counted together. KTLDecodeChecks::Level
    // raises it and lowers it again, also when an exception passes through, so it is back at 0
    // between a field's type and its default value.
    uint64_t _depth = 0;
};

} // namespace

// Attributes and documentation.

std::string readAttribute(const pugi::xml_node& node, const std::string& name) {
    std::string text = node.attribute(name.c_str()).as_string("");
    // Only the two name attributes are held to identifier form. An absent attribute reads as empty
    // text, and empty text is not tested here.
    if ((name == Keys::name || name == Keys::namespaceName) && !text.empty() && !StringHelper::isIdentifier(text))
        throw Errors::invalidIdentifier(name, text);
    return text;
}

std::string readName(const pugi::xml_node& node) { return readAttribute(node, Keys::name); }

std::string readDocumentation(const pugi::xml_node& node) {
    // An absent element gives empty text too, which then goes through the same test as written
    // documentation.
    std::string text = childOf(node, Keys::documentation).text().as_string("");
    if (!StringHelper::isValidDocumentation(text))
        throw Errors::malformedDocument(Keys::documentation, KTLDecodeChecks::documentationText);
    return text;
}

namespace {

// An absent attribute reaches UUId::parse as empty text, so the outcome lies with parse and not
// with a test here.
UUId readUUId(const pugi::xml_node& node, const std::string& name) {
    return UUId::parse(node.attribute(name.c_str()).as_string(""));
}

// Decimal digits within the int64 range, as the encoder writes counts.
uint64_t readCount(const pugi::xml_node& node, const std::string& name) {
    const std::string text = node.attribute(name.c_str()).as_string("");
    // Empty text starts out as refused. The loop then shuts out signs and blanks before the parser
    // sees the text, so "-1" and "+4" both fail.
    bool digits = !text.empty();
    for (const char c : text)
        digits = digits && c >= '0' && c <= '9';
    // Digits alone cannot give a negative value, which keeps the cast below lossless.
    // 9223372036854775807 is the largest count accepted; one more leaves the int64 range and is
    // refused.
    const auto value = digits ? NumericParser::tryParseInt64(text) : std::nullopt;
    if (!value)
        throw Errors::expected(name, "unsigned integer");
    return static_cast<uint64_t>(*value);
}

// "true" or "false"; an absent flag is false.
bool readFlag(const pugi::xml_node& node, const std::string& name) {
    // The attribute is fetched as a handle first, because its text alone could not tell an absent
    // flag from an empty one. A flag that is present has to parse.
    const pugi::xml_attribute flag = node.attribute(name.c_str());
    if (!flag)
        return false;
    const auto value = NumericParser::tryParseBool(flag.as_string(""));
    if (!value)
        throw Errors::expected(name, "boolean");
    return *value;
}

TypeName readTypeName(const pugi::xml_node& node) {
    const UUId nameSpaceId = readUUId(node, Keys::namespaceUuid);
    std::string nameSpaceName = readAttribute(node, Keys::namespaceName);
    std::string name = readName(node);
    return TypeName(NameSpace(nameSpaceId, std::move(nameSpaceName)), std::move(name));
}

pugi::xml_node Walk::required(const pugi::xml_node& node, const std::string& name, const std::string& context) {
    // A missing child and a child without an element inside end the same way, since the first
    // element of a null node is again a null node. A child that holds only text is therefore
    // refused as well.
    const pugi::xml_node content = contentOf(childOf(node, name));
    if (!content)
        throw Errors::expected(context, name);
    return content;
}

std::shared_ptr<KTLDefinitions> Walk::decodeDocument(const pugi::xml_node& root) {
    // The sections are read in this fixed order, wherever they stand in the document, so a bad
    // concept is reported before a bad club that precedes it in the text. Within a section the
    // document's order is kept.
    auto definitions = KTLDefinitions::make();
    forEachItem(root, Keys::concepts, Keys::conceptElement,
                [&](const pugi::xml_node& item) { definitions->concepts.push_back(decodeConcept(item)); });
    forEachItem(root, Keys::clubs, Keys::club,
                [&](const pugi::xml_node& item) { definitions->clubs.push_back(decodeClub(item)); });
    forEachItem(root, Keys::enumerations, Keys::enumeration,
                [&](const pugi::xml_node& item) { definitions->enumerations.push_back(decodeEnumeration(item)); });
    forEachItem(root, Keys::structures, Keys::structure,
                [&](const pugi::xml_node& item) { definitions->structures.push_back(decodeStructure(item)); });
    forEachItem(root, Keys::attachments, Keys::attachment,
                [&](const pugi::xml_node& item) { definitions->attachments.push_back(decodeAttachment(item)); });
    forEachItem(root, Keys::functionPools, Keys::functionPool,
                [&](const pugi::xml_node& item) { definitions->functionPools.push_back(decodeFunctionPool(item)); });
    // These pools use the same item name as the plain function pools above; only the enclosing
    // list tells the two kinds apart.
    forEachItem(root, Keys::attachmentFunctionPools, Keys::functionPool, [&](const pugi::xml_node& item) {
        definitions->attachmentFunctionPools.push_back(decodeAttachmentFunctionPool(item));
    });
    return definitions;
}

std::shared_ptr<KTLConcept> Walk::decodeConcept(const pugi::xml_node& node) {
    std::shared_ptr<KTLTypeReference> parent;
    // Without a parent element the pointer stays null, which is how a concept with no parent is
    // passed on. A parent element that is present must hold a reference: an empty one leads to a
    // null node, whose empty domain text matches no entry and is refused.
    if (const pugi::xml_node holder = childOf(node, Keys::parent))
        parent = decodeTypeReference(contentOf(holder));
    TypeName typeName = readTypeName(node);
    std::string documentation = readDocumentation(node);
    const UUId runtimeId = readUUId(node, Keys::runtimeId);
    return KTLConcept::make(std::move(typeName), std::move(parent), std::move(documentation), runtimeId);
}

std::shared_ptr<KTLClub> Walk::decodeClub(const pugi::xml_node& node) {
    std::vector<std::shared_ptr<KTLTypeReference>> members;
    forEachItem(node, Keys::members, Keys::reference,
                [&](const pugi::xml_node& item) { members.push_back(decodeTypeReference(item)); });
    TypeName typeName = readTypeName(node);
    std::string documentation = readDocumentation(node);
    const UUId runtimeId = readUUId(node, Keys::runtimeId);
    return KTLClub::make(std::move(typeName), std::move(members), std::move(documentation), runtimeId);
}

std::shared_ptr<KTLEnumeration> Walk::decodeEnumeration(const pugi::xml_node& node) {
    std::vector<std::shared_ptr<KTLEnumerationCase>> cases;
    forEachItem(node, Keys::cases, Keys::caseElement, [&](const pugi::xml_node& item) {
        // The name is read in a statement of its own because C++ leaves the order of call
        // arguments open. This way a bad name is reported ahead of a bad documentation. The other
        // decoders use locals to the same end.
        std::string name = readName(item);
        cases.push_back(KTLEnumerationCase::make(std::move(name), readDocumentation(item)));
    });
    TypeName typeName = readTypeName(node);
    std::string documentation = readDocumentation(node);
    const UUId runtimeId = readUUId(node, Keys::runtimeId);
    return KTLEnumeration::make(std::move(typeName), std::move(cases), std::move(documentation), runtimeId);
}

std::shared_ptr<KTLStructure> Walk::decodeStructure(const pugi::xml_node& node) {
    std::vector<std::shared_ptr<KTLStructureField>> fields;
    forEachItem(node, Keys::fields, Keys::field, [&](const pugi::xml_node& item) {
        // A field must have both a type and a default value; a missing one is refused with the
        // field as context. The type is finished, and its levels are given back, before the
        // default starts, so each may use the full depth.
        auto type = decodeType(required(item, Keys::type, Keys::field));
        auto literal = decodeLiteral(required(item, Keys::defaultValue, Keys::field));
        std::string name = readName(item);
        fields.push_back(
            KTLStructureField::make(std::move(name), std::move(type), std::move(literal), readDocumentation(item)));
    });
    TypeName typeName = readTypeName(node);
    std::string documentation = readDocumentation(node);
    const UUId runtimeId = readUUId(node, Keys::runtimeId);
    return KTLStructure::make(std::move(typeName), std::move(fields), std::move(documentation), runtimeId);
}

std::shared_ptr<KTLAttachment> Walk::decodeAttachment(const pugi::xml_node& node) {
    // The key is decoded directly as a reference, so a composite type such as a map is refused for
    // its lack of a known domain. The document type may be any type expression.
    auto key = decodeTypeReference(required(node, Keys::keyType, Keys::attachment));
    auto document = decodeType(required(node, Keys::documentType, Keys::attachment));
    TypeName typeName = readTypeName(node);
    std::string documentation = readDocumentation(node);
    const UUId runtimeId = readUUId(node, Keys::runtimeId);
    return KTLAttachment::make(std::move(typeName), std::move(key), std::move(document), std::move(documentation),
                               runtimeId);
}

std::shared_ptr<KTLFunctionPool> Walk::decodeFunctionPool(const pugi::xml_node& node) {
    std::vector<std::shared_ptr<KTLFunction>> functions;
    forEachItem(node, Keys::functions, Keys::function, [&](const pugi::xml_node& item) {
        // A function without a prototype passes a null node on. decodePrototype finds no
        // parameters in it and then refuses it for the missing return type.
        auto prototype = decodePrototype(childOf(item, Keys::prototype));
        functions.push_back(KTLFunction::make(std::move(prototype), readDocumentation(item)));
    });
    const UUId uuid = readUUId(node, Keys::uuid);
    std::string name = readName(node);
    return KTLFunctionPool::make(uuid, std::move(name), std::move(functions), readDocumentation(node));
}

std::shared_ptr<KTLAttachmentFunctionPool> Walk::decodeAttachmentFunctionPool(const pugi::xml_node& node) {
    std::vector<std::shared_ptr<KTLAttachmentFunction>> functions;
    forEachItem(node, Keys::functions, Keys::function, [&](const pugi::xml_node& item) {
        auto prototype = decodePrototype(childOf(item, Keys::prototype));
        const bool isMutable = readFlag(item, Keys::isMutable);
        functions.push_back(KTLAttachmentFunction::make(isMutable, std::move(prototype), readDocumentation(item)));
    });
    const UUId uuid = readUUId(node, Keys::uuid);
    std::string name = readName(node);
    return KTLAttachmentFunctionPool::make(uuid, std::move(name), std::move(functions), readDocumentation(node));
}

std::shared_ptr<KTLFunctionPrototype> Walk::decodePrototype(const pugi::xml_node& node) {
    KTLFunctionPrototype::Parameters parameters;
    forEachItem(node, Keys::parameters, Keys::parameter, [&](const pugi::xml_node& item) {
        std::string name = readName(item);
        // A parameter without a type reaches decodeType as a null node with an empty name, so it
        // is refused as an unknown type and not as a missing child.
        parameters.emplace_back(std::move(name), decodeType(contentOf(childOf(item, Keys::type))));
    });
    auto returnType = decodeType(required(node, Keys::returnType, node.name()));
    return KTLFunctionPrototype::make(readName(node), std::move(parameters), std::move(returnType));
}

std::shared_ptr<KTLTypeReference> Walk::decodeTypeReference(const pugi::xml_node& node) {
    const std::string text = node.attribute(Keys::domain.c_str()).as_string("");
    const auto* entry = lookUpInXmlKTLDefinitionsDecoder(kReferenceDomainsInXmlKTLDefinitionsDecoder, text);
    if (!entry)
        throw Errors::unknown(Keys::domain, "TypeReferenceDomain", text);
    std::string name = readName(node);
    // A primitive is found by its name alone. The return has to come before the namespace is read,
    // because the attributes below are then neither needed nor looked at.
    if (entry->second == KTLTypeReferenceDomain::Primitive)
        return KTLTypeReference::byName(name);
    const UUId nameSpaceId = readUUId(node, Keys::namespaceUuid);
    std::string nameSpaceName = readAttribute(node, Keys::namespaceName);
    return KTLTypeReference::make(TypeName(NameSpace(nameSpaceId, std::move(nameSpaceName)), std::move(name)),
                                  entry->second);
}

std::shared_ptr<KTLType> Walk::decodeType(const pugi::xml_node& node) {
    // The guard needs a name: an unnamed temporary would give the level back at the end of this
    // statement, before the recursion. An inner reference counts as a level too, so 255 nested
    // vectors around a reference reach 256 and pass, while 256 vectors make the reference the
    // 257th level and are refused.
    const KTLDecodeChecks::Level level(
        _depth, [&] { return Errors::malformedDocument(node.name(), KTLDecodeChecks::tooDeepText); });
    const std::string kind = node.name();
    // These lambdas do nothing until a branch below calls them, so an element type is demanded
    // only of the kinds that have one. This one goes past decodeType: vec, mat and key accept
    // nothing but a reference, and that reference adds no level.
    const auto elementReference = [&] { return decodeTypeReference(required(node, Keys::elementType, kind)); };
    const auto element = [&] { return decodeType(required(node, Keys::elementType, kind)); };
    const auto members = [&] {
        std::vector<std::shared_ptr<KTLType>> types;
        forEachElement(childOf(node, Keys::types),
                       [&](const pugi::xml_node& member) { types.push_back(decodeType(member)); });
        return types;
    };
    if (kind == Keys::reference)
        return decodeTypeReference(node);
    if (kind == Keys::kindVec) {
        auto reference = elementReference();
        return KTLTypeVec::make(std::move(reference), readCount(node, Keys::size));
    }
    if (kind == Keys::kindMat) {
        auto reference = elementReference();
        // Columns and rows are both uint64_t, so swapping them would still compile. Keep this
        // order in step with KTLTypeMat::make.
        const uint64_t columns = readCount(node, Keys::columns);
        return KTLTypeMat::make(std::move(reference), columns, readCount(node, Keys::rows));
    }
    if (kind == Keys::kindTuple)
        return KTLTypeTuple::make(members());
    if (kind == Keys::kindOptional)
        return KTLTypeOptional::make(element());
    if (kind == Keys::kindVector)
        return KTLTypeVector::make(element());
    if (kind == Keys::kindSet)
        return KTLTypeSet::make(element());
    if (kind == Keys::kindMap) {
        // The key is decoded before the element, which the call's argument order alone would not
        // ensure. Here it may be any type expression, unlike the key of an attachment.
        auto key = decodeType(required(node, Keys::keyType, kind));
        return KTLTypeMap::make(std::move(key), element());
    }
    if (kind == Keys::kindVariant)
        return KTLTypeVariant::make(members());
    if (kind == Keys::kindXArray)
        return KTLTypeXArray::make(element());
    if (kind == Keys::kindKey)
        return KTLTypeKey::make(elementReference());
    // Reached when the tag matches none of the kinds above. A new kind needs its branch before
    // this line.
    throw Errors::unknown(kind, "type", kind);
}

std::shared_ptr<KTLLiteral> Walk::decodeLiteral(const pugi::xml_node& node) {
    // Literals use the same counter and limit as types. Each list is one level and the values in
    // it sit one level further down, so a list that holds a list of numbers takes three.
    const KTLDecodeChecks::Level level(
        _depth, [&] { return Errors::malformedDocument(node.name(), KTLDecodeChecks::tooDeepText); });
    const std::string kind = node.name();
    if (kind == Keys::literalList) {
        KTLLiteralList::Members members;
        // A list without a members element, or with an empty one, becomes an empty literal list
        // and is not refused.
        forEachElement(childOf(node, Keys::members),
                       [&](const pugi::xml_node& member) { members.push_back(decodeLiteral(member)); });
        return KTLLiteralList::make(std::move(members));
    }
    if (kind == Keys::literalValue) {
        const std::string text = node.attribute(Keys::domain.c_str()).as_string("");
        const auto* entry = lookUpInXmlKTLDefinitionsDecoder(kLiteralDomainsInXmlKTLDefinitionsDecoder, text);
        if (!entry)
            throw Errors::unknown(Keys::domain, "LiteralDomain", text);
        // A missing value element reads as empty text. A string may be empty, but an integer may
        // not, since its check asks for at least one digit.
        std::string value = childOf(node, Keys::value).text().as_string("");
        // The text is stored as written, not as a parsed number, so this is the point where it has
        // to fit its domain. The refusal names the domain by its key, taken from the table entry.
        if (!KTLDecodeChecks::isLiteralText(entry->second, value))
            throw Errors::expected(Keys::value, *entry->first);
        return KTLLiteralValue::make(entry->second, std::move(value));
    }
    throw Errors::unknown(kind, "Literal", kind);
}

} // namespace

std::shared_ptr<KTLDefinitions> from_string(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_string(text.c_str(), pugi::parse_default);
    if (!result)
        throw Errors::malformedDocument("$", result.description());
    // The nodes are only handles into the local document, which therefore has to outlive the walk;
    // the decoders copy the texts into strings of their own. The root element's name is not
    // compared with anything. A fresh Walk starts each call at depth 0.
    return Walk().decodeDocument(document.document_element());
}

} // namespace Korvid::XmlKTLDefinitionsDecoder
