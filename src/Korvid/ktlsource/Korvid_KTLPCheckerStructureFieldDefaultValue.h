/*
 * Declares the recursive check of default literals. The private methods fall into three layers:
 * the check methods choose a rule by type, the expect methods test the literal's form and report a
 * mismatch themselves, and the report methods all end in reportAtLiteral. Report and literal are
 * passed through each level, so no state of a walk is kept in the object.
 */
#pragma once

#include "Korvid_KTLPCheckerStructureField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

// Declared by name only, since this header uses literals just through shared_ptr.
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
    // A null type is accepted and ends the descent.
    void checkLiteral(const NodeStructure& structure, const Report& report, const std::shared_ptr<Literal>& literal,
                      const std::shared_ptr<Node>& type);
    void checkReference(const NodeStructure& structure, const Report& report, const std::shared_ptr<Literal>& literal,
                        const std::string& name);
    // Takes a keyword, not a type node, because vec and mat hold their element type as a name.
    void checkByPrimitiveName(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& name);
    void checkBool(const Report& report, const std::shared_ptr<Literal>& literal);
    void checkString(const Report& report, const std::shared_ptr<Literal>& literal);
    void checkUUId(const Report& report, const std::shared_ptr<Literal>& literal);
    // The one check that writes to the literal, and only for float and double.
    void checkNumber(const Report& report, const std::shared_ptr<Literal>& literal, const std::string& width);
    void checkEnumerationCase(const Report& report, const std::shared_ptr<Literal>& literal,
                              const NodeEnumeration& enumeration);
    void checkStructMembers(const NodeStructure& outer, const Report& report, const std::shared_ptr<Literal>& literal,
                            const NodeStructure& structure);
    // Null means the mismatch has already been reported.
    std::shared_ptr<LiteralList> expectList(const Report& report, const std::shared_ptr<Literal>& literal);
    // A non-null result may still have the wrong length; callers must not index it by the expected
    // length alone.
    std::shared_ptr<LiteralList> expectListOfLength(const Report& report, const std::shared_ptr<Literal>& literal,
                                                    int64_t expected);
    // Reports by itself on false, so the caller just returns.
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
