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

// The checks of the first four stages: names, namespace consistency, unique
// identifiers, then resolution of every type reference.
namespace Korvid::KTLP {

// A declared name written with "::".
class CheckerIdentifierTypeReference {
public:
    CheckerIdentifierTypeReference(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

// A declared name that is a reserved word.
class CheckerIdentifierReserved {
public:
    CheckerIdentifierReserved(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

// One namespace uuid under two names.
class CheckerNameSpaceName {
public:
    CheckerNameSpaceName(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

// One namespace name with two uuids.
class CheckerNameSpaceUUId {
public:
    CheckerNameSpaceUUId(std::shared_ptr<Definitions> definitions, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    std::shared_ptr<Definitions> definitions;
    std::shared_ptr<KTLBuilder> builder;
};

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

// Resolves every type reference, records what it names, reports the rest.
class CheckerTypeReferenceResolved {
public:
    CheckerTypeReferenceResolved(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLBuilder> builder);
    void check(const std::shared_ptr<KTLParseReport>& report);

private:
    void visitType(const std::shared_ptr<Node>& type, const NameSpace& nameSpace,
                   const std::shared_ptr<KTLParseReport>& report);
    void checkCount(const antlr4::Token* number, const std::string& context,
                    const std::shared_ptr<KTLParseReport>& report);

    std::shared_ptr<DefinitionsInspector> inspector;
    std::shared_ptr<KTLBuilder> builder;
};

} // namespace Korvid::KTLP
