#pragma once

// Included only by the front end's sources: it brings in the ANTLR runtime.

#include <DefaultErrorStrategy.h>

namespace Korvid::KTLP {

// The runtime's recovery with messages worded by describeToken and
// describeExpected.
class ErrorStrategy : public antlr4::DefaultErrorStrategy {
protected:
    void reportNoViableAlternative(antlr4::Parser* recognizer, const antlr4::NoViableAltException& e) override;
    void reportInputMismatch(antlr4::Parser* recognizer, const antlr4::InputMismatchException& e) override;
    void reportUnwantedToken(antlr4::Parser* recognizer) override;
    void reportMissingToken(antlr4::Parser* recognizer) override;
};

} // namespace Korvid::KTLP
