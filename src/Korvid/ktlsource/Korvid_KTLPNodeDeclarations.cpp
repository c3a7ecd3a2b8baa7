/*
 * Builds the declaration nodes and the records that belong to them, and derives their kinds,
 * identities and uuids. Each make() hands its arguments to the matching constructor and returns a
 * shared object. The constructors store the tokens as pointers and do not read them, so texts are
 * fetched from the tokens only when asked for. Types, member lists and resolved names are not
 * constructor arguments and have to be filled in afterwards.
 */
#include "Korvid_KTLPNodeDeclarations.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLPLiteral.h"
#include "Korvid_StringHelper.h"

#include <Token.h>

#include <utility>

namespace Korvid::KTLP {

// The null check lets callers ask for the text of an optional token, such as a missing parent, and
// get an empty string.
std::string tokenText(const antlr4::Token* token) { return token ? token->getText() : std::string(); }

// The namespace value and the tokens are passed separately; nothing here checks that they agree.
NodeNameSpace::NodeNameSpace(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                             antlr4::Token* uuidToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), uuidToken(uuidToken), startToken(startToken) {}

std::shared_ptr<NodeNameSpace> NodeNameSpace::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                   antlr4::Token* nameToken, antlr4::Token* uuidToken) {
    // make_shared places the node and its reference count in one allocation.
    return std::make_shared<NodeNameSpace>(std::move(nameSpace), startToken, nameToken, uuidToken);
}

std::string NodeNameSpace::kind() const { return KTLKeywords::namespaceKeyword; }

// No parent is passed: isaToken starts null and is set later when the concept has one.
NodeConcept::NodeConcept(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                         antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeConcept> NodeConcept::make(NameSpace nameSpace, antlr4::Token* startToken,
                                               antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeConcept>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeConcept::kind() const { return KTLKeywords::conceptKeyword; }

// In the initializer list the name inside std::move is the parameter; the member has the same name
// and receives its value.
NodeClub::NodeClub(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                   antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeClub> NodeClub::make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                         antlr4::Token* documentationToken) {
    return std::make_shared<NodeClub>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeClub::kind() const { return KTLKeywords::clubKeyword; }

// Takes no name or documentation token, as a membership is known by its club and its concept.
// Their order matters: club first, then concept.
NodeMembership::NodeMembership(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* clubToken,
                               antlr4::Token* conceptToken)
    : nameSpace(std::move(nameSpace)), clubToken(clubToken), conceptToken(conceptToken), startToken(startToken) {}

std::shared_ptr<NodeMembership> NodeMembership::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                     antlr4::Token* clubToken, antlr4::Token* conceptToken) {
    // Swapping the two middle tokens would still compile but would turn the representation around.
    return std::make_shared<NodeMembership>(std::move(nameSpace), startToken, clubToken, conceptToken);
}

std::string NodeMembership::kind() const { return KTLKeywords::membershipKeyword; }

// There is no declared name to return, so the text is put together from both names: club Readers
// and concept Person give the keyword followed by "<Readers, Person>".
std::string NodeMembership::representation() const {
    return KTLKeywords::membershipKeyword + "<" + clubName() + ", " + conceptName() + ">";
}

// Parameters and members share their names; in an initializer the outer name is the member and the
// inner one the parameter.
EnumerationCase::EnumerationCase(antlr4::Token* token, antlr4::Token* identifier, antlr4::Token* documentation)
    : token(token), identifier(identifier), documentation(documentation) {}

std::shared_ptr<EnumerationCase> EnumerationCase::make(antlr4::Token* token, antlr4::Token* identifier,
                                                       antlr4::Token* documentation) {
    return std::make_shared<EnumerationCase>(token, identifier, documentation);
}

// Only the enumeration itself is described here; its cases are separate EnumerationCase records.
NodeEnumeration::NodeEnumeration(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                 antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeEnumeration> NodeEnumeration::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                       antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeEnumeration>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeEnumeration::kind() const { return KTLKeywords::enumKeyword; }

// The field's type is not passed in. It is set later, and the namespace dependency pass reads it
// to find the namespaces the structure uses.
StructureField::StructureField(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken)
    : startToken(startToken), nameToken(nameToken), documentationToken(documentationToken) {}

std::shared_ptr<StructureField> StructureField::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                     antlr4::Token* documentationToken) {
    return std::make_shared<StructureField>(startToken, nameToken, documentationToken);
}

// The structure starts without fields; they are added to its list after construction.
NodeStructure::NodeStructure(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                             antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), documentationToken(documentationToken),
      startToken(startToken) {}

std::shared_ptr<NodeStructure> NodeStructure::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                   antlr4::Token* nameToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeStructure>(std::move(nameSpace), startToken, nameToken, documentationToken);
}

std::string NodeStructure::kind() const { return KTLKeywords::structKeyword; }

// The key is passed as a token only. Its resolved type name stays empty until resolution, and the
// document type is null until it is set.
NodeAttachment::NodeAttachment(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                               antlr4::Token* keyToken, antlr4::Token* documentationToken)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), keyToken(keyToken),
      documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachment> NodeAttachment::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                     antlr4::Token* nameToken, antlr4::Token* keyToken,
                                                     antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachment>(std::move(nameSpace), startToken, nameToken, keyToken,
                                            documentationToken);
}

std::string NodeAttachment::kind() const { return KTLKeywords::attachmentKeyword; }

// Includes the key because the name alone can repeat: name note under keys Order and Client in
// namespace Shop gives "Shop::Order.note" and "Shop::Client.note".
std::string NodeAttachment::identity() const { return nameSpace.name() + "::" + keyName() + "." + tokenText(nameToken); }

// Keeps the token the parameter is reported with apart from the one that names it.
FunctionParameter::FunctionParameter(antlr4::Token* token, antlr4::Token* identifier)
    : token(token), identifier(identifier) {}

std::shared_ptr<FunctionParameter> FunctionParameter::make(antlr4::Token* token, antlr4::Token* identifier) {
    return std::make_shared<FunctionParameter>(token, identifier);
}

// Takes no namespace, unlike the type declarations above.
NodeFunction::NodeFunction(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken)
    : nameToken(nameToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeFunction> NodeFunction::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                 antlr4::Token* documentationToken) {
    return std::make_shared<NodeFunction>(startToken, nameToken, documentationToken);
}

std::string NodeFunction::kind() const { return KTLKeywords::functionKeyword; }

// The same three tokens as NodeFunction, but a type of its own, so that an attachment function
// pool accepts only these nodes.
NodeAttachmentFunction::NodeAttachmentFunction(antlr4::Token* startToken, antlr4::Token* nameToken,
                                               antlr4::Token* documentationToken)
    : nameToken(nameToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachmentFunction> NodeAttachmentFunction::make(antlr4::Token* startToken,
                                                                     antlr4::Token* nameToken,
                                                                     antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachmentFunction>(startToken, nameToken, documentationToken);
}

// Equal to NodeFunction::kind(), so code that must separate the two has to look at the node's
// type.
std::string NodeAttachmentFunction::kind() const { return KTLKeywords::functionKeyword; }

// The uuid token is stored unparsed; building a pool therefore does not fail on a malformed uuid.
NodeFunctionPool::NodeFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                                   antlr4::Token* documentationToken)
    : nameToken(nameToken), uuidToken(uuidToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeFunctionPool> NodeFunctionPool::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                         antlr4::Token* uuidToken, antlr4::Token* documentationToken) {
    return std::make_shared<NodeFunctionPool>(startToken, nameToken, uuidToken, documentationToken);
}

std::string NodeFunctionPool::kind() const { return KTLKeywords::functionPoolKeyword; }

// The uuid is written with a delimiter at each end, which is trimmed before parsing. The work is
// repeated on each call.
UUId NodeFunctionPool::uuid() const { return UUId::parse(StringHelper::trimEnds(tokenText(uuidToken), 1)); }

// Argument order is start, name, uuid, documentation, the same as for NodeFunctionPool.
NodeAttachmentFunctionPool::NodeAttachmentFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                       antlr4::Token* uuidToken, antlr4::Token* documentationToken)
    : nameToken(nameToken), uuidToken(uuidToken), documentationToken(documentationToken), startToken(startToken) {}

std::shared_ptr<NodeAttachmentFunctionPool> NodeAttachmentFunctionPool::make(antlr4::Token* startToken,
                                                                             antlr4::Token* nameToken,
                                                                             antlr4::Token* uuidToken,
                                                                             antlr4::Token* documentationToken) {
    return std::make_shared<NodeAttachmentFunctionPool>(startToken, nameToken, uuidToken, documentationToken);
}

// Pools of the two sorts use separate keywords, while the functions in them share one.
std::string NodeAttachmentFunctionPool::kind() const { return KTLKeywords::attachmentFunctionPoolKeyword; }

// The same steps as for a plain function pool: token text, trim by 1, parse. An absent token
// reaches the parser as an empty text.
UUId NodeAttachmentFunctionPool::uuid() const { return UUId::parse(StringHelper::trimEnds(tokenText(uuidToken), 1)); }

} // namespace Korvid::KTLP
