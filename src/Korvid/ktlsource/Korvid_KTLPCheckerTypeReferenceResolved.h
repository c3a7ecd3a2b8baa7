#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <memory>
#include <string>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

namespace Korvid::KTLP {

// Resolves every type reference, records what it names, reports the rest.
class CheckerTypeReferenceResolved {
public:
    CheckerTypeReferenceResolved(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    void visitType(const std::shared_ptr<Node>& type, const NameSpace& nameSpace,
                   const std::shared_ptr<KTLParseReport>& report);
    // False after reporting a count that is negative or past 64 bits.
    bool checkCount(const antlr4::Token* number, const std::string& context,
                    const std::shared_ptr<KTLParseReport>& report);

    std::shared_ptr<DefinitionsInspector> inspector;
    std::shared_ptr<KTLBuilder> builder;
};

} // namespace Korvid::KTLP
