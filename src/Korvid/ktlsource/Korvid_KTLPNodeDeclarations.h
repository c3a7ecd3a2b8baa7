#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The declaration nodes of a parsed KTL source and the records that hang from
// them (fields, cases, parameters). The listener fills their open fields while
// it walks; the resolution check fills the resolved names.
namespace Korvid::KTLP {

class Literal;

class NodeNameSpace final : public Node {
public:
    NodeNameSpace(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                  antlr4::Token* uuidToken);
    static std::shared_ptr<NodeNameSpace> make(NameSpace nameSpace, antlr4::Token* startToken,
                                               antlr4::Token* nameToken, antlr4::Token* uuidToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return nameSpace.name(); }
    const UUId& uuid() const { return nameSpace.uuid(); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* uuidToken;
    antlr4::Token* startToken;
};

class NodeConcept final : public Node {
public:
    NodeConcept(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                antlr4::Token* documentationToken);
    static std::shared_ptr<NodeConcept> make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                             antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }
    // The parent as written, "" without "is a".
    std::string parentName() const { return tokenText(isaToken); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* isaToken = nullptr;
    antlr4::Token* documentationToken;
    std::optional<TypeName> resolvedParent;
    antlr4::Token* startToken;
};

class NodeClub final : public Node {
public:
    NodeClub(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
             antlr4::Token* documentationToken);
    static std::shared_ptr<NodeClub> make(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                                          antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    antlr4::Token* startToken;
};

class NodeMembership final : public Node {
public:
    NodeMembership(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* clubToken,
                   antlr4::Token* conceptToken);
    static std::shared_ptr<NodeMembership> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                antlr4::Token* clubToken, antlr4::Token* conceptToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    // "membership<Club, Concept>", as written.
    std::string representation() const override;
    std::string clubName() const { return tokenText(clubToken); }
    std::string conceptName() const { return tokenText(conceptToken); }

    NameSpace nameSpace;
    antlr4::Token* clubToken;
    antlr4::Token* conceptToken;
    std::optional<TypeName> resolvedClub;
    std::optional<TypeName> resolvedConcept;
    antlr4::Token* startToken;
};

// A case of an enumeration.
class EnumerationCase {
public:
    EnumerationCase(antlr4::Token* token, antlr4::Token* identifier, antlr4::Token* documentation);
    static std::shared_ptr<EnumerationCase> make(antlr4::Token* token, antlr4::Token* identifier,
                                                 antlr4::Token* documentation);
    std::string name() const { return tokenText(identifier); }

    antlr4::Token* token;
    antlr4::Token* identifier;
    antlr4::Token* documentation;
    antlr4::Token* stop = nullptr;
};

class NodeEnumeration final : public Node {
public:
    NodeEnumeration(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                    antlr4::Token* documentationToken);
    static std::shared_ptr<NodeEnumeration> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                 antlr4::Token* nameToken, antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<EnumerationCase>> cases;
    antlr4::Token* startToken;
};

// A field of a structure.
class StructureField {
public:
    StructureField(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken);
    static std::shared_ptr<StructureField> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                antlr4::Token* documentationToken);
    std::string name() const { return tokenText(nameToken); }

    antlr4::Token* startToken;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    antlr4::Token* stopToken = nullptr;
    antlr4::Token* defaultValueStartToken = nullptr;
    antlr4::Token* defaultValueStopToken = nullptr;
    std::shared_ptr<Node> type;
    std::shared_ptr<Literal> defaultValue;
};

class NodeStructure final : public Node {
public:
    NodeStructure(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                  antlr4::Token* documentationToken);
    static std::shared_ptr<NodeStructure> make(NameSpace nameSpace, antlr4::Token* startToken,
                                               antlr4::Token* nameToken, antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<StructureField>> fields;
    antlr4::Token* startToken;
};

class NodeAttachment final : public Node {
public:
    NodeAttachment(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* keyToken,
                   antlr4::Token* documentationToken);
    static std::shared_ptr<NodeAttachment> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                antlr4::Token* nameToken, antlr4::Token* keyToken,
                                                antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }
    std::string keyName() const { return tokenText(keyToken); }
    // "Space::Key.name", the key as written.
    std::string identity() const;

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* keyToken;
    std::shared_ptr<Node> documentType;
    antlr4::Token* documentationToken;
    std::optional<TypeName> resolvedKey;
    antlr4::Token* startToken;
};

// A parameter of a function.
class FunctionParameter {
public:
    FunctionParameter(antlr4::Token* token, antlr4::Token* identifier);
    static std::shared_ptr<FunctionParameter> make(antlr4::Token* token, antlr4::Token* identifier);
    std::string name() const { return tokenText(identifier); }

    antlr4::Token* token;
    antlr4::Token* identifier;
    antlr4::Token* stop = nullptr;
    std::shared_ptr<Node> type;
};

class NodeFunction final : public Node {
public:
    NodeFunction(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken);
    static std::shared_ptr<NodeFunction> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                              antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }

    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<FunctionParameter>> parameters;
    std::shared_ptr<Node> returnType;
    antlr4::Token* startToken;
};

class NodeAttachmentFunction final : public Node {
public:
    NodeAttachmentFunction(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken);
    static std::shared_ptr<NodeAttachmentFunction> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                        antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }

    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    bool isMutable = false;
    std::vector<std::shared_ptr<FunctionParameter>> parameters;
    std::shared_ptr<Node> returnType;
    antlr4::Token* startToken;
};

class NodeFunctionPool final : public Node {
public:
    NodeFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                     antlr4::Token* documentationToken);
    static std::shared_ptr<NodeFunctionPool> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                  antlr4::Token* uuidToken, antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // The uuid written between the braces; raises the UUId error for a malformed one.
    UUId uuid() const;

    antlr4::Token* nameToken;
    antlr4::Token* uuidToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<NodeFunction>> functions;
    antlr4::Token* startToken;
};

class NodeAttachmentFunctionPool final : public Node {
public:
    NodeAttachmentFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                               antlr4::Token* documentationToken);
    static std::shared_ptr<NodeAttachmentFunctionPool> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                            antlr4::Token* uuidToken,
                                                            antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    UUId uuid() const;

    antlr4::Token* nameToken;
    antlr4::Token* uuidToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<NodeAttachmentFunction>> functions;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
