#pragma once

// Included only by the front end's sources: it brings in the ANTLR runtime.

#include <BaseErrorListener.h>
#include <memory>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

namespace Korvid::KTLP {

// Files every lexer and parser error in the report, at the source part that
// holds its line, worded for the author and ended with a full stop.
class ErrorListener : public antlr4::BaseErrorListener {
public:
    ErrorListener(const std::shared_ptr<KTLBuilder>& builder, const std::shared_ptr<KTLParseReport>& report);

    void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                     size_t charPositionInLine, const std::string& message, std::exception_ptr e) override;

private:
    std::shared_ptr<KTLBuilder> _builder;
    std::shared_ptr<KTLParseReport> _report;
};

} // namespace Korvid::KTLP
