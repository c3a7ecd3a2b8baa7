/*
 * Reports names that are defined twice within one scope: attachments, enumeration cases,
 * functions, parameters, pools, structure fields and the members of a variant type. The checks
 * share the Seen table, which maps a text to the token where it first appeared. Each scope gets a
 * fresh table, so the extent of a Seen object decides what counts as a clash. A duplicate is
 * reported and the scan goes on, so one run can yield several errors.
 */
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPChecker.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"

#include <Token.h>

#include <map>
#include <sstream>
#include <unordered_map>

namespace Korvid::KTLP {

namespace {

// The common procedure: the first occurrence of a text is kept; every later
// one is reported at its own token, naming the first one's location.
template <class Table>
class Seen {
public:
    // Keeps a reference to the caller's shared_ptr, not a copy, so that pointer must outlive this
    // object; the checks here use Seen as a local variable only.
    explicit Seen(const std::shared_ptr<KTLBuilder>& builder) : _builder(builder) {}

    // True when `text` was new.
    bool visit(const std::string& text, const antlr4::Token* token) {
        // emplace does not overwrite, so found points at the original entry when the text is a
        // repeat. With the texts a, b, a, a the third and fourth visits both return false and both
        // lead back to the first a.
        auto [found, inserted] = _table.emplace(text, token);
        // Remembered for report, which therefore has to follow the failed visit directly: another
        // visit in between would change the location named in the message.
        _first = found->second;
        return inserted;
    }

    // Two places are involved: the error is filed at the token passed as at, while the first
    // occurrence is only written into the text.
    void report(const std::shared_ptr<KTLParseReport>& report, const antlr4::Token* at, const std::string& message) {
        std::ostringstream text;
        text << message;
        writeErrorLocation(text, _builder, _first);
        reportAt(report, _builder, at, text.str());
    }

private:
    // A reference member, see the constructor for the lifetime it demands.
    const std::shared_ptr<KTLBuilder>& _builder;
    Table _table;
    const antlr4::Token* _first = nullptr;
};

using HashSeen = Seen<std::unordered_map<std::string, const antlr4::Token*>>;

// Works for both kinds of pool, since it needs just representation and nameToken. Two functions
// clash when their whole representation is equal, and the table lives for one call, so equal
// functions in different pools do not clash.
template <class Functions>
void checkFunctions(const Functions& functions, const std::shared_ptr<KTLBuilder>& builder,
                    const std::shared_ptr<KTLParseReport>& report) {
    HashSeen seen(builder);
    for (const auto& function : functions)
        if (!seen.visit(function->representation(), function->nameToken))
            seen.report(report, function->nameToken, "The function " + function->representation() + " is already defined");
}

// Takes one function at a time, so a parameter name may be used again in the next function.
template <class Function>
void checkParameters(const Function& function, const std::shared_ptr<KTLBuilder>& builder,
                     const std::shared_ptr<KTLParseReport>& report) {
    HashSeen seen(builder);
    for (const auto& parameter : function.parameters)
        if (!seen.visit(parameter->name(), parameter->identifier))
            seen.report(report, parameter->identifier,
                        "The function parameter " + parameter->name() + " is already defined");
}

// Keeps a second table beside Seen because the message needs the kind of the original pool, and
// Seen remembers only tokens.
template <class Pools>
void checkPools(const Pools& pools, const std::shared_ptr<KTLBuilder>& builder,
                const std::shared_ptr<KTLParseReport>& report) {
    std::unordered_map<std::string, std::shared_ptr<Node>> first;
    HashSeen seen(builder);
    for (const auto& pool : pools) {
        std::string name = pool->representation();
        // Both tables are filled with the same name at the same step and neither overwrites, so
        // whenever visit returns false the lookup below finds the original pool.
        first.emplace(name, pool);
        if (!seen.visit(name, pool->nameToken)) {
            const auto& original = first[name];
            seen.report(report, pool->nameToken,
                        "The identifier " + name + " is already used by the pool " + original->kind() + " " +
                            original->representation());
        }
    }
}

} // namespace

void CheckerAttachmentAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    // One table spans all attachments. The comparison uses identity, while the message shows the
    // representation and the key name, so attachments with equal representations pass as long as
    // their identities differ.
    Seen<std::map<std::string, const antlr4::Token*>> seen(builder);
    for (const auto& attachment : definitions().attachments)
        if (!seen.visit(attachment->identity(), attachment->nameToken))
            seen.report(report, attachment->nameToken,
                        "the attachment<K, D> " + attachment->representation() + " where K=" + attachment->keyName() +
                            " is already defined");
}

void CheckerEnumerationCaseAlreadyDefined::checkEnumeration(const std::shared_ptr<NodeEnumeration>& enumeration,
                                                            const std::shared_ptr<KTLBuilder>& builder,
                                                            const std::shared_ptr<KTLParseReport>& report) {
    // The table is made per enumeration, so two enumerations may each have a case of the same
    // name.
    HashSeen seen(builder);
    for (const auto& enumerationCase : enumeration->cases)
        if (!seen.visit(enumerationCase->name(), enumerationCase->identifier))
            seen.report(report, enumerationCase->identifier,
                        "The case " + enumerationCase->name() + " for enum " + enumeration->representation() +
                            " is already defined");
}

void CheckerEnumerationCaseAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& enumeration : definitions().enumerations)
        checkEnumeration(enumeration, builder, report);
}

void CheckerFunctionAlreadyDefined::checkFunctionPool(const std::shared_ptr<NodeFunctionPool>& pool,
                                                      const std::shared_ptr<KTLBuilder>& builder,
                                                      const std::shared_ptr<KTLParseReport>& report) {
    checkFunctions(pool->functions, builder, report);
}

void CheckerFunctionAlreadyDefined::checkAttachmentFunctionPool(
    const std::shared_ptr<NodeAttachmentFunctionPool>& pool, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkFunctions(pool->functions, builder, report);
}

// Function pools are all handled before attachment function pools, so the reports follow that
// order and not purely the source order.
void CheckerFunctionAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& pool : definitions().functionPools)
        checkFunctionPool(pool, builder, report);
    for (const auto& pool : definitions().attachmentFunctionPools)
        checkAttachmentFunctionPool(pool, builder, report);
}

// Dereferences the function without a test, so it must not be null; the attachment variant below
// has the same precondition.
void CheckerFunctionParameterAlreadyDefined::checkFunction(const std::shared_ptr<NodeFunction>& function,
                                                           const std::shared_ptr<KTLBuilder>& builder,
                                                           const std::shared_ptr<KTLParseReport>& report) {
    checkParameters(*function, builder, report);
}

void CheckerFunctionParameterAlreadyDefined::checkAttachmentFunction(
    const std::shared_ptr<NodeAttachmentFunction>& function, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkParameters(*function, builder, report);
}

// Walks the pools directly instead of using forEachFunction, visiting the functions in the same
// order.
void CheckerFunctionParameterAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& pool : definitions().functionPools)
        for (const auto& function : pool->functions)
            checkFunction(function, builder, report);
    for (const auto& pool : definitions().attachmentFunctionPools)
        for (const auto& function : pool->functions)
            checkAttachmentFunction(function, builder, report);
}

void CheckerPoolIdentifierAlreadyDefined::checkFunctionPools(const std::vector<std::shared_ptr<NodeFunctionPool>>& pools,
                                                             const std::shared_ptr<KTLBuilder>& builder,
                                                             const std::shared_ptr<KTLParseReport>& report) {
    checkPools(pools, builder, report);
}

void CheckerPoolIdentifierAlreadyDefined::checkAttachmentFunctionPools(
    const std::vector<std::shared_ptr<NodeAttachmentFunctionPool>>& pools, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkPools(pools, builder, report);
}

// The two kinds of pool are compared in separate passes with separate tables, so a name is matched
// only against pools of its own kind.
void CheckerPoolIdentifierAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    checkFunctionPools(definitions().functionPools, builder, report);
    checkAttachmentFunctionPools(definitions().attachmentFunctionPools, builder, report);
}

// The structure serves only to word the message; what is compared is the list passed as fields,
// which the caller chooses.
void CheckerStructureFieldAlreadyDefined::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                               const std::vector<std::shared_ptr<StructureField>>& fields,
                                                               const std::shared_ptr<KTLParseReport>& report) {
    HashSeen seen(builder);
    for (const auto& field : fields)
        if (!seen.visit(field->name(), field->nameToken))
            seen.report(report, field->nameToken,
                        "The field " + field->name() + " of struct " + structure->representation() +
                            " is already defined");
}

// Descends through a type and checks each variant found on the way. root stays the same throughout
// the recursion, since it is the node that the errors are filed at and that the message names.
void CheckerTypeVariantDuplicated::checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                                             const std::shared_ptr<KTLParseReport>& report) {
    // Ends the descent at an empty type, so callers may pass a null pointer.
    if (!type)
        return;
    if (auto variant = std::dynamic_pointer_cast<NodeTypeVariant>(type)) {
        // A new table for each variant keeps nested variants apart: a type may occur once in the
        // outer variant and again in an inner one. A variant of a, b, a gives one error, and a, a,
        // a gives two.
        HashSeen seen(builder);
        for (const auto& member : variant->types) {
            std::string text = member->representation();
            if (!seen.visit(text, member->token()))
                seen.report(report, root->token(),
                            "The type " + text + " is duplicated in " + root->representation());
        }
    }
    // Runs for variants as well as other types, so a variant nested inside another one is reached
    // too. typeMembers yields pointers to shared pointers, hence the dereference.
    for (const auto* member : typeMembers(*type))
        checkType(root, *member, report);
}

} // namespace Korvid::KTLP
