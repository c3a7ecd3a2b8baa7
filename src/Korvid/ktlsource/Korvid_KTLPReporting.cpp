/*
 * Files errors in a KTLParseReport and builds the sentences they carry. Token lines are looked up
 * in the builder to find the KTLBuilderPart they fall in, and that part converts the line to its
 * own numbering before anything is filed or written. The writers append fragments to the caller's
 * stream and return it, so a check can chain a subject such as writeTheType with an ending such as
 * writeIsUnknown.
 */
#include "Korvid_KTLPReporting.h"

#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLParseReport.h"
#include "Korvid_StringHelper.h"

#include <Token.h>
#include <sstream>

namespace Korvid::KTLP {

namespace {

std::shared_ptr<KTLBuilderPart> partOf(const std::shared_ptr<KTLBuilder>& builder, const antlr4::Token* token) {
    // The lookup by line can come back null; the last part then stands in, so that the callers
    // still have a source to name.
    auto part = builder->part(token->getLine());
    return part ? part : builder->lastPart();
}

} // namespace

void reportError(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilderPart>& part,
                 const antlr4::Token* token, std::string message) {
    // ANTLR counts columns from 0 but lines from 1, so only the column is shifted: a token at the
    // very start of a line is reported in column 1.
    report->add(part->source(), part->relativeLine(token->getLine()), token->getCharPositionInLine() + 1, message);
}

void reportSyntaxError(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilderPart>& part,
                       uint64_t line, uint64_t charPositionInLine, std::string message) {
    // Line and column arrive as plain numbers, the form in which ANTLR hands them to an error
    // listener, so the column is still counted from 0 here.
    report->add(part->source(), part->relativeLine(line), charPositionInLine + 1, message);
}

void reportAt(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilder>& builder,
              const antlr4::Token* token, std::string message) {
    reportError(report, partOf(builder, token), token, std::move(message));
}

std::ostream& writeErrorLocation(std::ostream& out, const std::shared_ptr<KTLBuilderPart>& part,
                                 const antlr4::Token* token) {
    return out << " at " << part->source() << ":" << part->relativeLine(token->getLine()) << ":"
               << (token->getCharPositionInLine() + 1) << ".";
}

std::ostream& writeErrorLocation(std::ostream& out, const std::shared_ptr<KTLBuilder>& builder,
                                 const antlr4::Token* token) {
    return writeErrorLocation(out, partOf(builder, token), token);
}

std::ostream& writeTheType(std::ostream& out, const std::string& name) { return out << "The type " << name; }

// Leaves the sentence open for an ending: "T", "int8" and "f" give "The type T=int8 in f".
std::ostream& writeTheTypeIn(std::ostream& out, const std::string& placeholder, const std::string& name,
                             const std::string& context) {
    return out << "The type " << placeholder << "=" << name << " in " << context;
}

std::ostream& writeIsUnknown(std::ostream& out) { return out << " is unknown."; }

std::ostream& writeIsAmbiguous(std::ostream& out, const std::vector<std::string>& candidates) {
    return out << " is ambiguous, candidates are " << StringHelper::join(candidates, ", ") << ".";
}

std::ostream& writeIsNotA(std::ostream& out, const std::string& kind) { return out << " is not a " << kind << "."; }

std::ostream& writeMustBeNumeric(std::ostream& out) { return out << " must be a numeric type."; }

std::ostream& writeMustBeKeyable(std::ostream& out) { return out << " must be a concept, a club or any_concept."; }

// A whole sentence, unlike the neighbouring endings, so no subject is written before it.
std::ostream& writeCannotBeInitialized(std::ostream& out, const std::string& type) {
    return out << "The type " << type << " cannot be initialized.";
}

std::ostream& writeUsesReservedIdentifier(std::ostream& out) { return out << " uses a reserved identifier by korvid."; }

std::ostream& writeIsRecursiveWith(std::ostream& out, const std::string& name) {
    return out << " is recursive with " << name << ".";
}

std::string usesReservedIdentifier(const std::string& prefix) {
    std::ostringstream message;
    message << prefix;
    writeUsesReservedIdentifier(message);
    return message.str();
}

std::string isRecursiveWith(const std::string& what, const std::string& name, const std::string& other) {
    std::ostringstream message;
    message << "The " << what << " " << name;
    writeIsRecursiveWith(message, other);
    return message.str();
}

} // namespace Korvid::KTLP
