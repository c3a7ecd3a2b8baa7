/*
 * Tree node for a matrix type; its element is kept as a name and not as a child node, so
 * typeMembers() answers an empty list for it.
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeTypeMat final : public Node {
public:
    NodeTypeMat(antlr4::Token* nameToken, std::string elementName, int64_t columns, int64_t rows);
    static std::shared_ptr<NodeTypeMat> make(antlr4::Token* nameToken, std::string elementName, int64_t columns,
                                             int64_t rows);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override;

    std::string elementName;
    // Stored as passed, without a range check in the constructor.
    int64_t columns;
    int64_t rows;
    antlr4::Token* nameToken;
    // The NUMBER tokens of the counts, for the check of their range.
    antlr4::Token* columnsToken = nullptr;
    // Null unless set after construction, as the constructor does not take it.
    antlr4::Token* rowsToken = nullptr;
};

} // namespace Korvid::KTLP
