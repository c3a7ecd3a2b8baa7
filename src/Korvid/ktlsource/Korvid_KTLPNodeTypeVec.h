#pragma once

#include "Korvid_KTLPNode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid::KTLP {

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

} // namespace Korvid::KTLP
