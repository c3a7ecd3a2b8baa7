/*
 * Builds an enumeration case from its parser tokens, storing the pointers as given without a null
 * check and leaving stop null.
 */
#include "Korvid_KTLPEnumerationCase.h"

namespace Korvid::KTLP {

EnumerationCase::EnumerationCase(antlr4::Token* token, antlr4::Token* identifier, antlr4::Token* documentation)
    : token(token), identifier(identifier), documentation(documentation) {}

std::shared_ptr<EnumerationCase> EnumerationCase::make(antlr4::Token* token, antlr4::Token* identifier,
                                                       antlr4::Token* documentation) {
    return std::make_shared<EnumerationCase>(token, identifier, documentation);
}

} // namespace Korvid::KTLP
