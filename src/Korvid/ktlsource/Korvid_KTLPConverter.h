#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLEnumeration;
class KTLFunctionPool;
class KTLFunctionPrototype;
class KTLLiteral;
class KTLSourceMap;
class KTLStructure;
class KTLType;
class KTLTypeReference;
} // namespace Korvid

namespace Korvid::KTLP {

class Literal;

// Parse nodes that passed the checks to KTL definitions, in source order,
// filling the source map when one is given. It trusts the checks: the
// resolved names are read, never looked up again but for their kind.
class Converter {
public:
    static std::shared_ptr<KTLDefinitions> convert(const std::shared_ptr<Definitions>& definitions,
                                                   const std::shared_ptr<KTLSourceMap>& sourceMap);

    // Needs no converter state.
    static std::shared_ptr<KTLLiteral> convertLiteral(const std::shared_ptr<Literal>& literal);

private:
    Converter(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLSourceMap> sourceMap);

    std::shared_ptr<KTLConcept> convertConcept(const std::shared_ptr<NodeConcept>& node);
    std::shared_ptr<KTLClub> convertClub(const std::shared_ptr<NodeClub>& node);
    std::shared_ptr<KTLEnumeration> convertEnumeration(const std::shared_ptr<NodeEnumeration>& node);
    std::shared_ptr<KTLStructure> convertStructure(const std::shared_ptr<NodeStructure>& node);
    std::shared_ptr<KTLAttachment> convertAttachment(const std::shared_ptr<NodeAttachment>& node);
    std::vector<std::shared_ptr<KTLFunctionPool>> convertFunctionPools();
    std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> convertAttachmentFunctionPools();
    std::shared_ptr<KTLFunctionPrototype> convertFunctionPrototype(
        std::string name, const std::vector<std::shared_ptr<FunctionParameter>>& parameters,
        const std::shared_ptr<Node>& returnType);

    std::shared_ptr<KTLTypeReference> convertTypeName(const TypeName& typeName);
    std::shared_ptr<KTLType> convertTypeNode(const std::shared_ptr<Node>& node);
    std::shared_ptr<KTLType> convertTypeNodeAndRecord(const std::shared_ptr<Node>& node);

    void recordReference(const antlr4::Token* token, const std::optional<TypeName>& referent);

    std::shared_ptr<DefinitionsInspector> inspector;
    std::shared_ptr<KTLSourceMap> sourceMap;
    // The concepts of every membership by its club, in membership order.
    std::map<TypeName, std::vector<TypeName>> membersByClub;
};

} // namespace Korvid::KTLP
