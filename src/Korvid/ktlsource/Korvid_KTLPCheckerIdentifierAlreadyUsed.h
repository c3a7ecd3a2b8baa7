#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

namespace Korvid::KTLP {

// One identifier twice among the concepts, clubs, enums and structs of a namespace.
class CheckerIdentifierAlreadyUsed {
public:
    CheckerIdentifierAlreadyUsed(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    void visit(const std::shared_ptr<Node>& node, const NameSpace& nameSpace, const antlr4::Token* nameToken,
               const std::shared_ptr<KTLParseReport>& report);

    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
    std::map<std::pair<UUId, std::string>, std::shared_ptr<Node>> identifiers;
};

} // namespace Korvid::KTLP
