#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace antlr4 {
class Token;
}

// Filing errors at source coordinates, and the recurring pieces of the
// checks' messages. Each writer appends to the stream and returns it.
namespace Korvid {
class KTLBuilder;
class KTLBuilderPart;
class KTLParseReport;
} // namespace Korvid

namespace Korvid::KTLP {

// At the token: the part's source, the line within the part, column from 1.
void reportError(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilderPart>& part,
                 const antlr4::Token* token, std::string message);
void reportSyntaxError(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilderPart>& part,
                       uint64_t line, uint64_t charPositionInLine, std::string message);
// reportError with the part holding the token's line (the last part past the end).
void reportAt(const std::shared_ptr<KTLParseReport>& report, const std::shared_ptr<KTLBuilder>& builder,
              const antlr4::Token* token, std::string message);

std::ostream& writeErrorLocation(std::ostream& out, const std::shared_ptr<KTLBuilderPart>& part,
                                 const antlr4::Token* token);
// writeErrorLocation with the part holding the token's line.
std::ostream& writeErrorLocation(std::ostream& out, const std::shared_ptr<KTLBuilder>& builder,
                                 const antlr4::Token* token);
std::ostream& writeTheType(std::ostream& out, const std::string& name);
std::ostream& writeTheTypeIn(std::ostream& out, const std::string& placeholder, const std::string& name,
                             const std::string& context);
std::ostream& writeIsUnknown(std::ostream& out);
std::ostream& writeIsAmbiguous(std::ostream& out, const std::vector<std::string>& candidates);
std::ostream& writeIsNotA(std::ostream& out, const std::string& kind);
std::ostream& writeMustBeNumeric(std::ostream& out);
std::ostream& writeMustBeKeyable(std::ostream& out);
std::ostream& writeCannotBeInitialized(std::ostream& out, const std::string& type);
std::ostream& writeUsesReservedIdentifier(std::ostream& out);
std::ostream& writeIsRecursiveWith(std::ostream& out, const std::string& name);

// prefix + " uses a reserved identifier by korvid."
std::string usesReservedIdentifier(const std::string& prefix);
// "The " + what + " " + name + " is recursive with " + other + "."
std::string isRecursiveWith(const std::string& what, const std::string& name, const std::string& other);

} // namespace Korvid::KTLP
