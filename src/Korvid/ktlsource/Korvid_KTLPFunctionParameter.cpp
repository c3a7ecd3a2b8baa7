/*
 * Builds a parameter from its two tokens; type and stop stay null and are filled in later by
 * assignment.
 */
#include "Korvid_KTLPFunctionParameter.h"

namespace Korvid::KTLP {

FunctionParameter::FunctionParameter(antlr4::Token* token, antlr4::Token* identifier)
    : token(token), identifier(identifier) {}

std::shared_ptr<FunctionParameter> FunctionParameter::make(antlr4::Token* token, antlr4::Token* identifier) {
    return std::make_shared<FunctionParameter>(token, identifier);
}

} // namespace Korvid::KTLP
