#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPDefinitionsInspector.h"

#include <memory>
#include <vector>

namespace Korvid {
class KTLBuilder;
class KTLParseReport;
} // namespace Korvid

// The checks of the last stage, built over the inspector. Each adds its
// findings to the report and never throws for a bad source.
namespace Korvid::KTLP {

class Checker {
public:
    Checker(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLBuilder> builder);
    virtual ~Checker() = default;
    virtual void check(const std::shared_ptr<KTLParseReport>& report) = 0;

protected:
    const Definitions& definitions() const { return *inspector->definitions(); }

    std::shared_ptr<DefinitionsInspector> inspector;
    std::shared_ptr<KTLBuilder> builder;
};

// Visits every structure once with its fields, an empty list included.
class CheckerStructureField : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    virtual void checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                      const std::vector<std::shared_ptr<StructureField>>& fields,
                                      const std::shared_ptr<KTLParseReport>& report) = 0;
};

// Visits every type written at a place (field, attachment document, pool
// function parameters then return) as both root and type; overrides descend.
class CheckerType : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    virtual void checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                           const std::shared_ptr<KTLParseReport>& report) = 0;
};

#define KORVID_KTLP_CHECKER(Name, Base)                                                                              \
    class Name final : public Base {                                                                                 \
    public:                                                                                                          \
        using Base::Base;                                                                                            \
        void check(const std::shared_ptr<KTLParseReport>& report) override;                                          \
    };

#define KORVID_KTLP_STRUCTURE_CHECKER(Name)                                                                          \
    class Name final : public CheckerStructureField {                                                                \
    public:                                                                                                          \
        using CheckerStructureField::CheckerStructureField;                                                          \
        void checkStructureFields(const std::shared_ptr<NodeStructure>& structure,                                   \
                                  const std::vector<std::shared_ptr<StructureField>>& fields,                        \
                                  const std::shared_ptr<KTLParseReport>& report) override;                           \
    };

#define KORVID_KTLP_TYPE_CHECKER(Name)                                                                               \
    class Name final : public CheckerType {                                                                          \
    public:                                                                                                          \
        using CheckerType::CheckerType;                                                                              \
        void checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,                         \
                       const std::shared_ptr<KTLParseReport>& report) override;                                      \
    };

KORVID_KTLP_CHECKER(CheckerNameSpaceRecursive, Checker)
KORVID_KTLP_CHECKER(CheckerConceptRecursive, Checker)
KORVID_KTLP_TYPE_CHECKER(CheckerTypeVariantDuplicated)
KORVID_KTLP_TYPE_CHECKER(CheckerTypeVariantTooMany)
KORVID_KTLP_STRUCTURE_CHECKER(CheckerStructureFieldEmpty)
KORVID_KTLP_STRUCTURE_CHECKER(CheckerStructureFieldReserved)
KORVID_KTLP_STRUCTURE_CHECKER(CheckerStructureFieldAlreadyDefined)
KORVID_KTLP_CHECKER(CheckerTypeStructureRecursive, Checker)
KORVID_KTLP_CHECKER(CheckerAttachmentAlreadyDefined, Checker)
KORVID_KTLP_CHECKER(CheckerFunctionNameReserved, Checker)
KORVID_KTLP_CHECKER(CheckerFunctionParameterReserved, Checker)
KORVID_KTLP_CHECKER(CheckerEnumerationCaseTooMany, Checker)

#undef KORVID_KTLP_CHECKER
#undef KORVID_KTLP_STRUCTURE_CHECKER
#undef KORVID_KTLP_TYPE_CHECKER

class CheckerEnumerationCaseAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkEnumeration(const std::shared_ptr<NodeEnumeration>& enumeration,
                                 const std::shared_ptr<KTLBuilder>& builder,
                                 const std::shared_ptr<KTLParseReport>& report);
};

// Function pools, then attachment function pools: one scope per pool.
class CheckerFunctionAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkFunctionPool(const std::shared_ptr<NodeFunctionPool>& pool,
                                  const std::shared_ptr<KTLBuilder>& builder,
                                  const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunctionPool(const std::shared_ptr<NodeAttachmentFunctionPool>& pool,
                                            const std::shared_ptr<KTLBuilder>& builder,
                                            const std::shared_ptr<KTLParseReport>& report);
};

// Function pools, then attachment function pools: one scope per function.
class CheckerFunctionParameterAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkFunction(const std::shared_ptr<NodeFunction>& function,
                              const std::shared_ptr<KTLBuilder>& builder,
                              const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunction(const std::shared_ptr<NodeAttachmentFunction>& function,
                                        const std::shared_ptr<KTLBuilder>& builder,
                                        const std::shared_ptr<KTLParseReport>& report);
};

class CheckerPoolIdentifierAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkFunctionPools(const std::vector<std::shared_ptr<NodeFunctionPool>>& pools,
                                   const std::shared_ptr<KTLBuilder>& builder,
                                   const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunctionPools(const std::vector<std::shared_ptr<NodeAttachmentFunctionPool>>& pools,
                                             const std::shared_ptr<KTLBuilder>& builder,
                                             const std::shared_ptr<KTLParseReport>& report);
};

class Literal;
class LiteralList;

// Judges each default literal against its field's type, and marks number
// literals accepted as float or double with their canonical text.
class CheckerStructureFieldDefaultValue final : public CheckerStructureField {
public:
    using CheckerStructureField::CheckerStructureField;
    void checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                              const std::vector<std::shared_ptr<StructureField>>& fields,
                              const std::shared_ptr<KTLParseReport>& report) override;

private:
    using Report = std::shared_ptr<KTLParseReport>;
    void checkLiteral(const NodeStructure& structure, const Report& report, const std::shared_ptr<Literal>& literal,
                      const std::shared_ptr<Node>& type);
    void checkReference(const NodeStructure& structure, const Report& report, const std::shared_ptr<Literal>& literal,
                        const std::string& name);
    void checkByPrimitiveName(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& name);
    void checkBool(const Report& report, const std::shared_ptr<Literal>& literal);
    void checkString(const Report& report, const std::shared_ptr<Literal>& literal);
    void checkUUId(const Report& report, const std::shared_ptr<Literal>& literal);
    void checkNumber(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& width);
    void checkEnumerationCase(const Report& report, const std::shared_ptr<Literal>& literal,
                              const NodeEnumeration& enumeration);
    void checkStructMembers(const NodeStructure& outer, const Report& report, const std::shared_ptr<Literal>& literal,
                            const NodeStructure& structure);
    std::shared_ptr<LiteralList> expectList(const Report& report, const std::shared_ptr<Literal>& literal);
    std::shared_ptr<LiteralList> expectListOfLength(const Report& report, const std::shared_ptr<Literal>& literal,
                                                    int64_t expected);
    bool expectNumber(const Report& report, const std::shared_ptr<Literal>& literal);
    void reportAtLiteral(const Report& report, const std::shared_ptr<Literal>& literal, std::string message);
    void reportNotA(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& kind);
    void reportOutOfRange(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& type);
    void reportCannotBeInitialized(const Report& report, const std::shared_ptr<Literal>& literal,
                                   const std::string& type);
    void reportKeyCannotBeInitialized(const Report& report, const std::shared_ptr<Literal>& literal,
                                      const std::string& name);
};

} // namespace Korvid::KTLP
