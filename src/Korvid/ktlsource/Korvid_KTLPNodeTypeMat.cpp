/*
 * Creates matrix type nodes and renders them as element name, columns, rows.
 */
#include "Korvid_KTLPNodeTypeMat.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

// Both counts are int64_t, so swapped arguments would still compile; columns come first
// throughout.
NodeTypeMat::NodeTypeMat(antlr4::Token* nameToken, std::string elementName, int64_t columns, int64_t rows)
    : elementName(std::move(elementName)), columns(columns), rows(rows), nameToken(nameToken) {}

std::shared_ptr<NodeTypeMat> NodeTypeMat::make(antlr4::Token* nameToken, std::string elementName, int64_t columns,
                                               int64_t rows) {
    return std::make_shared<NodeTypeMat>(nameToken, std::move(elementName), columns, rows);
}

std::string NodeTypeMat::kind() const { return KTLKeywords::matKeyword; }

std::string NodeTypeMat::representation() const {
    // Element float with 4 columns and 3 rows gives "float, 4, 3" between the brackets.
    return bracketedType(KTLKeywords::matKeyword,
                     elementName + ", " + std::to_string(columns) + ", " + std::to_string(rows));
}

} // namespace Korvid::KTLP
