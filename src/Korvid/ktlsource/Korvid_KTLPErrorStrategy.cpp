/*
 * Replaces the wording of ANTLR's default syntax errors and passes the messages to the parser's
 * error listeners, leaving recovery itself to the base class.
 */
#include "Korvid_KTLPErrorStrategy.h"

#include "Korvid_KTLPSyntaxWording.h"

#include <antlr4-runtime.h>

namespace Korvid::KTLP {

void ErrorStrategy::reportNoViableAlternative(antlr4::Parser* recognizer, const antlr4::NoViableAltException& e) {
    // The expected tokens come from the parser's current state here, while reportInputMismatch
    // takes them from the exception.
    std::string message = "unexpected " + describeToken(e.getOffendingToken()) + "; expected " +
                          describeExpected(recognizer, recognizer->getExpectedTokens(), true);
    recognizer->notifyErrorListeners(e.getOffendingToken(), message, std::make_exception_ptr(e));
}

void ErrorStrategy::reportInputMismatch(antlr4::Parser* recognizer, const antlr4::InputMismatchException& e) {
    std::string message = "unexpected " + describeToken(e.getOffendingToken()) + "; expected " +
                          describeExpected(recognizer, e.getExpectedTokens(), true);
    recognizer->notifyErrorListeners(e.getOffendingToken(), message, std::make_exception_ptr(e));
}

void ErrorStrategy::reportUnwantedToken(antlr4::Parser* recognizer) {
    // While recovering from an earlier error nothing is reported, which avoids a chain of
    // follow-up messages. The two exception handlers above need no such test because the base
    // class makes it before calling them.
    if (inErrorRecoveryMode(recognizer))
        return;
    beginErrorCondition(recognizer);
    antlr4::Token* current = recognizer->getCurrentToken();
    std::string message = "unexpected " + describeToken(current) + "; expected " +
                          describeExpected(recognizer, getExpectedTokens(recognizer), true);
    // No exception was thrown in this case, so the listeners get a null one.
    recognizer->notifyErrorListeners(current, message, nullptr);
}

void ErrorStrategy::reportMissingToken(antlr4::Parser* recognizer) {
    if (inErrorRecoveryMode(recognizer))
        return;
    // Enters recovery mode, so the test above silences further reports until a token matches.
    beginErrorCondition(recognizer);
    antlr4::Token* current = recognizer->getCurrentToken();
    std::string message = "expected " + describeExpected(recognizer, getExpectedTokens(recognizer), false) +
                          " before " + describeToken(current);
    recognizer->notifyErrorListeners(current, message, nullptr);
}

} // namespace Korvid::KTLP
