/*
 * Looks up names used as parents, clubs, concepts, keys and types, reports those that fail and
 * stores the resolved name in the node when they pass. check sends single names through inContext
 * and written types through visitType, which descends to the names inside. In both, an empty text
 * from failure means accepted. Array types are also checked for a numeric element, valid counts
 * and total size.
 */
#include "Korvid_KTLPCheckerTypeReferenceResolved.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLPListener.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_Type.h"
#include "Korvid_TypeHelper.h"

#include <Token.h>
#include <cstdint>
#include <optional>
#include <sstream>

namespace Korvid::KTLP {

namespace {

using Result = DefinitionsInspector::Result;

// The ending of a failed lookup, or "" when the result is accepted.
std::string failure(const Result& result, bool accepted, const std::string& wrongKind) {
    std::ostringstream out;
    // The state of the lookup is asked before accepted, because visitType passes !isKeyable(),
    // which may hold for an unknown name too. wrongKind must not be empty, or the refusal would
    // read as acceptance.
    if (result.isUnknown())
        writeIsUnknown(out);
    else if (result.isAmbiguous())
        writeIsAmbiguous(out, result.candidates);
    else if (!accepted)
        out << wrongKind;
    return out.str();
}

std::string isNotA(const std::string& kind) {
    std::ostringstream out;
    writeIsNotA(out, kind);
    return out.str();
}

// The type code of a numeric keyword.
std::optional<TypeCode> numericCode(const std::string& keyword) {
    // isNumeric stands first so that only numeric codes are turned into a type and compared by
    // keyword.
    for (uint8_t code = 0; code <= 16; ++code)
        if (TypeHelper::isNumeric(code) && TypeHelper::keywordType(static_cast<TypeCode>(code))->representation() == keyword)
            return static_cast<TypeCode>(code);
    return std::nullopt;
}

std::string mustBeKeyable() {
    std::ostringstream out;
    writeMustBeKeyable(out);
    return out.str();
}

} // namespace

CheckerTypeReferenceResolved::CheckerTypeReferenceResolved(std::shared_ptr<DefinitionsInspector> inspector,
                                                           std::shared_ptr<KTLBuilder> builder)
    : inspector(std::move(inspector)), builder(std::move(builder)) {}

void CheckerTypeReferenceResolved::check(const std::shared_ptr<KTLParseReport>& report) {
    const Definitions& definitions = *inspector->definitions();
    // Resolves a named reference in a context; records it when accepted.
    auto inContext = [&](const std::string& name, const NameSpace& nameSpace, const std::string& placeholder,
                         const std::string& context, const antlr4::Token* at, bool (Result::*accepts)() const,
                         const std::string& wrongKind, std::optional<TypeName>& slot) {
        Result result = inspector->resolve(name, nameSpace);
        // The caller picks the test as a pointer to member, so one lambda serves concepts, clubs
        // and keys.
        std::string ending = failure(result, (result.*accepts)(), wrongKind);
        if (ending.empty()) {
            // slot refers to the optional inside the node. A failed lookup leaves it untouched.
            slot = result.typeName();
            return;
        }
        std::ostringstream message;
        writeTheTypeIn(message, placeholder, result.name, context) << ending;
        reportAt(report, builder, at, message.str());
    };
    for (const auto& concept_ : definitions.concepts)
        if (concept_->isaToken)
            inContext(concept_->parentName(), concept_->nameSpace, "P", "concept T isa P", concept_->nameToken,
                      &Result::isConcept, isNotA(KTLKeywords::conceptKeyword), concept_->resolvedParent);
    for (const auto& membership : definitions.memberships) {
        // Club and concept are resolved independently, so one membership can get two reports at
        // the same token; the placeholders Cl and Co tell them apart.
        inContext(membership->clubName(), membership->nameSpace, "Cl", "membership Cl Co", membership->token(),
                  &Result::isClub, isNotA(KTLKeywords::clubKeyword), membership->resolvedClub);
        inContext(membership->conceptName(), membership->nameSpace, "Co", "membership Cl Co", membership->token(),
                  &Result::isConcept, isNotA(KTLKeywords::conceptKeyword), membership->resolvedConcept);
    }
    for (const auto& structure : definitions.structures)
        for (const auto& field : structure->fields)
            visitType(field->type, structure->nameSpace, report);
    for (const auto& attachment : definitions.attachments) {
        // The key is a plain name that must be keyable, while the document is a full type and goes
        // through visitType.
        inContext(attachment->keyName(), attachment->nameSpace, "K", "attachment<K, D>", attachment->nameToken,
                  &Result::isKeyable, mustBeKeyable(), attachment->resolvedKey);
        visitType(attachment->documentType, attachment->nameSpace, report);
    }
    auto visitFunction = [&](const auto& function) {
        // Function types are looked up from the global namespace, unlike fields and documents,
        // which use that of their structure or attachment.
        visitType(function->returnType, NameSpace::global(), report);
        for (const auto& parameter : function->parameters)
            visitType(parameter->type, NameSpace::global(), report);
    };
    definitions.forEachFunction(visitFunction);
}

// A size, column or row count must be a count: not negative and within 64 bits.
bool CheckerTypeReferenceResolved::checkCount(const antlr4::Token* number, const std::string& context,
                                              const std::shared_ptr<KTLParseReport>& report) {
    // Without a number token there is nothing to judge, so this counts as passed.
    if (!number)
        return true;
    std::string text = number->getText();
    auto value = leadingInteger(text);
    if (value && *value >= 0)
        return true;
    reportAt(report, builder, number,
             "The number " + text + " in " + context + " must be a count from 0 to 9223372036854775807.");
    return false;
}

void CheckerTypeReferenceResolved::visitType(const std::shared_ptr<Node>& type, const NameSpace& nameSpace,
                                             const std::shared_ptr<KTLParseReport>& report) {
    if (!type)
        return;
    // Only reports and does not stop the caller, so a wrong element and a wrong count are both
    // reported.
    auto numeric = [&](const std::string& elementName, const std::string& context, const antlr4::Token* at) {
        if (KTLKeywords::isNumericKeyword(elementName))
            return;
        std::ostringstream message;
        writeTheTypeIn(message, "T", elementName, context);
        writeMustBeNumeric(message);
        reportAt(report, builder, at, message.str());
    };
    // The registry refuses an array of more than 2^63 - 1 bytes: so does the source.
    auto representable = [&](const std::string& elementName, uint64_t count, bool overflows, const Node& node) {
        // An element without a numeric code has been reported by numeric already and has no size
        // to compute. overflows is asked before count, since a wrapped product says nothing about
        // the size.
        auto code = numericCode(elementName);
        if (!code || (!overflows && TypeHelper::isArraySizeRepresentable(*code, count)))
            return;
        reportAt(report, builder, node.token(), "The type " + node.representation() + " exceeds 2^63 - 1 bytes.");
    };
    if (auto vec = std::dynamic_pointer_cast<NodeTypeVec>(type)) {
        numeric(vec->elementName, "vec<T, size>", vec->token());
        // The count has to pass before the cast to unsigned, which would turn a negative size into
        // a huge one.
        if (checkCount(vec->sizeToken, "vec<T, size>", report))
            representable(vec->elementName, static_cast<uint64_t>(vec->size), false, *vec);
        return;
    }
    if (auto mat = std::dynamic_pointer_cast<NodeTypeMat>(type)) {
        numeric(mat->elementName, "mat<T, cols, rows>", mat->token());
        // Both results are stored before they are combined; calling checkCount inside the && would
        // hide a wrong row count behind a wrong column count.
        bool columns = checkCount(mat->columnsToken, "mat<T, cols, rows>", report);
        bool rows = checkCount(mat->rowsToken, "mat<T, cols, rows>", report);
        if (columns && rows) {
            auto c = static_cast<uint64_t>(mat->columns), r = static_cast<uint64_t>(mat->rows);
            // The product can wrap, so overflow is found by division: 2^33 columns and 2^31 rows
            // multiply to 2^64, which wraps to 0, but 2^33 is greater than UINT64_MAX / 2^31 =
            // 2^33 - 1. The test for r != 0 comes first to avoid dividing by zero.
            representable(mat->elementName, c * r, r != 0 && c > UINT64_MAX / r, *mat);
        }
        return;
    }
    if (auto key = std::dynamic_pointer_cast<NodeTypeKey>(type)) {
        Result result = inspector->resolve(key->name, nameSpace);
        std::string ending = failure(result, result.isKeyable(), mustBeKeyable());
        if (ending.empty()) {
            key->resolvedTypeName = result.typeName();
            return;
        }
        std::ostringstream message;
        writeTheTypeIn(message, "T", result.name, "Key<T>") << ending;
        reportAt(report, builder, key->token(), message.str());
        return;
    }
    if (auto reference = std::dynamic_pointer_cast<NodeTypeReference>(type)) {
        Result result = inspector->resolve(reference->name, nameSpace);
        // The reverse of the key case: a keyable name may not stand alone as a type and has to be
        // written as key<name>.
        std::string ending = failure(result, !result.isKeyable(), " must redefined as key<" + result.name + ">");
        if (ending.empty()) {
            reference->resolvedTypeName = result.typeName();
            return;
        }
        std::ostringstream message;
        writeTheType(message, result.name) << ending;
        reportAt(report, builder, reference->token(), message.str());
        return;
    }
    // Array, key and named types have returned above, so the rest are types built from others. For
    // vector<optional<T>> the walk descends twice before T is looked up, in the same namespace
    // throughout.
    for (const auto* member : typeMembers(*type))
        visitType(*member, nameSpace, report);
}

} // namespace Korvid::KTLP
