/*
 * Rewords ANTLR syntax errors and files them in the report against the source part that contains
 * the line.
 */
#include "Korvid_KTLPErrorListener.h"

#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_KTLParseReport.h"

namespace Korvid::KTLP {

ErrorListener::ErrorListener(const std::shared_ptr<KTLBuilder>& builder, const std::shared_ptr<KTLParseReport>& report)
    : _builder(builder), _report(report) {}

void ErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& message, std::exception_ptr) {
    // A line that belongs to no part is charged to the last one.
    auto part = _builder->part(line);
    if (!part)
        part = _builder->lastPart();
    static const std::string lexerPrefix = "token recognition error at: ";
    std::string text = message;
    if (message.compare(0, lexerPrefix.size(), lexerPrefix) == 0) {
        std::string rest = message.substr(lexerPrefix.size());
        // The length test keeps a lone quote from counting as both ends. The text "token
        // recognition error at: '#'" becomes "unexpected character `#`."
        if (rest.size() > 1 && rest.front() == '\'' && rest.back() == '\'') {
            rest.front() = '`';
            rest.back() = '`';
        }
        text = "unexpected character " + rest;
    }
    text += ".";
    // With no part at all the source name is empty, and 1 is added because ANTLR counts columns
    // from 0.
    if (!part)
        _report->add("", line, charPositionInLine + 1, text);
    else if (offendingSymbol)
        reportError(_report, part, offendingSymbol, std::move(text));
    else
        reportSyntaxError(_report, part, line, charPositionInLine, std::move(text));
}

} // namespace Korvid::KTLP
