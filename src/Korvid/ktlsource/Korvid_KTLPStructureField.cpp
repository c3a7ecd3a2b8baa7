/*
 * Builds a structure field from its start, name and documentation tokens; its type, default value
 * and remaining tokens stay null until other code sets the public members.
 */
#include "Korvid_KTLPStructureField.h"

namespace Korvid::KTLP {

StructureField::StructureField(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* documentationToken)
    : startToken(startToken), nameToken(nameToken), documentationToken(documentationToken) {}

std::shared_ptr<StructureField> StructureField::make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                     antlr4::Token* documentationToken) {
    return std::make_shared<StructureField>(startToken, nameToken, documentationToken);
}

} // namespace Korvid::KTLP
