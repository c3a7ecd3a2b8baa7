#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The type-expression nodes, one class per alternative of the grammar's
// `type`. Names are kept as written; the resolution check fills the resolved
// names of key<…> and plain references.
namespace Korvid::KTLP {

class NodeTypeKey final : public Node {
public:
    NodeTypeKey(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    static std::shared_ptr<NodeTypeKey> make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override;

    NameSpace nameSpace;
    std::string name;
    std::optional<TypeName> resolvedTypeName;
    antlr4::Token* nameToken;
};

class NodeTypeVec final : public Node {
public:
    NodeTypeVec(antlr4::Token* nameToken, std::string elementName, int64_t size);
    static std::shared_ptr<NodeTypeVec> make(antlr4::Token* nameToken, std::string elementName, int64_t size);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override;

    std::string elementName;
    int64_t size;
    antlr4::Token* nameToken;
    // The NUMBER token of the size: the check of its range reports there.
    antlr4::Token* sizeToken = nullptr;
};

class NodeTypeMat final : public Node {
public:
    NodeTypeMat(antlr4::Token* nameToken, std::string elementName, int64_t columns, int64_t rows);
    static std::shared_ptr<NodeTypeMat> make(antlr4::Token* nameToken, std::string elementName, int64_t columns,
                                             int64_t rows);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override;

    std::string elementName;
    int64_t columns;
    int64_t rows;
    antlr4::Token* nameToken;
    // The NUMBER tokens of the counts, for the check of their range.
    antlr4::Token* columnsToken = nullptr;
    antlr4::Token* rowsToken = nullptr;
};

// optional<…>, vector<…>, set<…> and xarray<…>: one element.
class NodeTypeOneElement : public Node {
public:
    NodeTypeOneElement(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    antlr4::Token* token() const override { return startToken; }
    std::string representation() const override;

    std::shared_ptr<Node> elementType;
    antlr4::Token* startToken;
};

class NodeTypeOptional final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeOptional> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

class NodeTypeVector final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeVector> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

class NodeTypeSet final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeSet> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

class NodeTypeXArray final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeXArray> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

class NodeTypeMap final : public Node {
public:
    NodeTypeMap(antlr4::Token* startToken, std::shared_ptr<Node> keyType, std::shared_ptr<Node> elementType);
    static std::shared_ptr<NodeTypeMap> make(antlr4::Token* startToken, std::shared_ptr<Node> keyType,
                                             std::shared_ptr<Node> elementType);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override;

    std::shared_ptr<Node> keyType;
    std::shared_ptr<Node> elementType;
    antlr4::Token* startToken;
};

// tuple<…> and variant<…>: a list of members.
class NodeTypeList : public Node {
public:
    NodeTypeList(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types);
    antlr4::Token* token() const override { return startToken; }
    std::string representation() const override;

    std::vector<std::shared_ptr<Node>> types;
    antlr4::Token* startToken;
};

class NodeTypeTuple final : public NodeTypeList {
public:
    using NodeTypeList::NodeTypeList;
    static std::shared_ptr<NodeTypeTuple> make(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types);
    std::string kind() const override;
};

class NodeTypeVariant final : public NodeTypeList {
public:
    using NodeTypeList::NodeTypeList;
    static std::shared_ptr<NodeTypeVariant> make(antlr4::Token* startToken,
                                                 std::vector<std::shared_ptr<Node>> types);
    std::string kind() const override;
};

class NodeTypeReference final : public Node {
public:
    NodeTypeReference(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    static std::shared_ptr<NodeTypeReference> make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override { return name; }

    NameSpace nameSpace;
    std::optional<TypeName> resolvedTypeName;
    antlr4::Token* nameToken;
    std::string name;
};

// The members of a composite type node in source order (map: key, then
// value); none for the named forms.
std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node);

} // namespace Korvid::KTLP
