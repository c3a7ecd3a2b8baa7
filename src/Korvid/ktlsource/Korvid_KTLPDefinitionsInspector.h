#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

// Resolves the type names written in parsed KTL against the parsed concepts,
// clubs, enumerations and structures, indexed once by qualified and by bare
// name.
class DefinitionsInspector {
    struct Private {
        explicit Private() = default;
    };

public:
    class Result {
    public:
        enum Status : int32_t { Found = 0, Unknown = 1, Ambiguous = 2 };
        enum Type : int32_t {
            None = 0,
            Any = 1,
            AnyConcept = 2,
            Primitive = 3,
            Concept = 4,
            Club = 5,
            Enumeration = 6,
            Structure = 7,
        };

        Status status = Unknown;
        Type type = None;
        std::string name;
        std::vector<std::string> candidates;
        std::shared_ptr<Node> node;

        bool isFound() const { return status == Found; }
        bool isUnknown() const { return status == Unknown; }
        bool isAmbiguous() const { return status == Ambiguous; }
        bool isAny() const { return type == Any; }
        bool isAnyConcept() const { return type == AnyConcept; }
        bool isPrimitive() const { return isFound() && type == Primitive; }
        bool isConcept() const { return isFound() && type == Concept; }
        bool isClub() const { return isFound() && type == Club; }
        bool isEnumeration() const { return isFound() && type == Enumeration; }
        bool isStructure() const { return isFound() && type == Structure; }
        // A found concept or club, or any_concept: what key<…> and attachment keys accept.
        bool isKeyable() const;

        // Raise PanicErrors 10 when the kind differs.
        std::shared_ptr<NodeConcept> asConcept() const;
        std::shared_ptr<NodeClub> asClub() const;
        std::shared_ptr<NodeEnumeration> asEnumeration() const;
        std::shared_ptr<NodeStructure> asStructure() const;
        // A keyword in the global name space, or the declaration's own name.
        TypeName typeName() const;
    };

    DefinitionsInspector(Private, std::shared_ptr<Definitions> definitions);

    static std::shared_ptr<DefinitionsInspector> make(std::shared_ptr<Definitions> definitions);

    // Never throws: unknown and ambiguous names are results.
    Result resolve(const std::string& name, const NameSpace& nameSpace) const;

    const std::shared_ptr<Definitions>& definitions() const { return _definitions; }

private:
    void index(const std::shared_ptr<Node>& node, const TypeName& typeName);
    static Result declaration(const std::shared_ptr<Node>& node, std::string name);

    std::shared_ptr<Definitions> _definitions;
    std::map<std::string, std::shared_ptr<Node>> _byQualifiedName;
    std::map<std::string, std::vector<std::shared_ptr<Node>>> _byName;
};

} // namespace Korvid::KTLP
