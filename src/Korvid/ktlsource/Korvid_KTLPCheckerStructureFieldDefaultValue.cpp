/*
 * Walks a default literal and the type of its field side by side and reports each place where they
 * disagree. checkLiteral chooses by the kind of type node and calls itself for members; named
 * types go through checkReference to a primitive, enumeration or structure check. Lists are
 * matched by position. A mismatch is reported at the literal concerned and the walk goes on with
 * its neighbours, so one default can yield several reports.
 */
#include "Korvid_KTLPCheckerStructureFieldDefaultValue.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLPLiterals.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_NumericParser.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeVisit.h"

#include <sstream>

namespace Korvid::KTLP {

using Report = std::shared_ptr<KTLParseReport>;

void CheckerStructureFieldDefaultValue::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                             const std::vector<std::shared_ptr<StructureField>>& fields,
                                                             const Report& report) {
    // A field without a default has nothing to judge and is passed over.
    for (const auto& field : fields)
        if (field->defaultValue)
            checkLiteral(*structure, report, field->defaultValue, field->type);
}

// Each step into a structure or a container consumes one list level of the
// literal, so the walk ends on recursive structures too.
void CheckerStructureFieldDefaultValue::checkLiteral(const NodeStructure& structure, const Report& report,
                                                     const std::shared_ptr<Literal>& literal,
                                                     const std::shared_ptr<Node>& type) {
    if (!type)
        return;
    // vector<…>, set<…> and xarray<…>: any number of members.
    const auto any = [&](const NodeTypeOneElement& one) {
        // An empty list passes, since it has no member to judge. expectList has already reported a
        // literal of another kind, so null only has to stop the descent.
        if (auto list = expectList(report, literal))
            for (const auto& member : list->members)
                checkLiteral(structure, report, member, one.elementType);
    };
    // Keys and variants are refused whatever the literal is. An optional is judged by its element
    // type on the same literal, so its default is written without an extra list level. A
    // StrayTypeNode is passed over without a report.
    visitTypeNode(*type, Overloaded{
        [&](const NodeTypeKey& key) { reportKeyCannotBeInitialized(report, literal, key.name); },
        [&](const NodeTypeVec& vec) {
            // The element type is held as a name, not as a type node, so members go to
            // checkByPrimitiveName. They are judged even when the length is wrong: for vec<float,
            // 3>, the list of 1 and true gets one report for its length and one for true.
            if (auto list = expectListOfLength(report, literal, vec.size))
                for (const auto& member : list->members)
                    checkByPrimitiveName(report, member, vec.elementName);
        },
        [&](const NodeTypeMat& mat) {
            // The outer list holds the columns, each inner list the rows of one column. A mat of 2
            // columns and 3 rows takes two lists of three; three lists of two give four reports,
            // one for the outer length and three for the inner ones.
            if (auto columns = expectListOfLength(report, literal, mat.columns))
                for (const auto& column : columns->members)
                    if (auto rows = expectListOfLength(report, column, mat.rows))
                        for (const auto& member : rows->members)
                            checkByPrimitiveName(report, member, mat.elementName);
        },
        [&](const NodeTypeTuple& tuple) {
            // A list of the wrong length is still returned, so the loop has to stop at the shorter
            // of the two; with only the first bound a list longer than the tuple would read past
            // its types.
            if (auto list = expectListOfLength(report, literal, static_cast<int64_t>(tuple.types.size())))
                for (size_t i = 0; i < list->members.size() && i < tuple.types.size(); ++i)
                    checkLiteral(structure, report, list->members[i], tuple.types[i]);
        },
        [&](const NodeTypeOptional& optional) { checkLiteral(structure, report, literal, optional.elementType); },
        [&](const NodeTypeVector& vector) { any(vector); },
        [&](const NodeTypeSet& set) { any(set); },
        [&](const NodeTypeXArray& xarray) { any(xarray); },
        [&](const NodeTypeMap& map) {
            // A map is written as a list of two-member lists, the key first and the element
            // second.
            if (auto list = expectList(report, literal))
                for (const auto& entry : list->members)
                    if (auto pair = expectListOfLength(report, entry, 2)) {
                        // A pair of the wrong length is reported but still comes back, so each
                        // index needs its own guard. With one member only the key is judged; with
                        // three the last is ignored.
                        if (!pair->members.empty())
                            checkLiteral(structure, report, pair->members[0], map.keyType);
                        if (pair->members.size() > 1)
                            checkLiteral(structure, report, pair->members[1], map.elementType);
                    }
        },
        [&](const NodeTypeVariant& variant) { reportCannotBeInitialized(report, literal, variant.representation()); },
        [&](const NodeTypeReference& reference) { checkReference(structure, report, literal, reference.name); },
        [](StrayTypeNode) {},
    });
}

void CheckerStructureFieldDefaultValue::checkReference(const NodeStructure& structure, const Report& report,
                                                       const std::shared_ptr<Literal>& literal,
                                                       const std::string& name) {
    auto result = inspector->resolve(name, structure.nameSpace);
    // The resolved name is passed on here, because checkByPrimitiveName compares it with the
    // keywords.
    if (result.isPrimitive())
        return checkByPrimitiveName(report, literal, result.name);
    // The keyword is tested on the name as written, and before the structure and enumeration
    // cases.
    if (KTLKeywords::isAnyKeyword(name))
        return reportCannotBeInitialized(report, literal, KTLKeywords::anyKeyword);
    if (result.isStructure())
        return checkStructMembers(structure, report, literal, *result.asStructure());
    // A result of no kind tested here adds no report; CheckerTypeReferenceResolved is the one that
    // reports unknown and ambiguous names in field types.
    if (result.isEnumeration())
        return checkEnumerationCase(report, literal, *result.asEnumeration());
}

void CheckerStructureFieldDefaultValue::checkByPrimitiveName(const Report& report,
                                                             const std::shared_ptr<Literal>& literal,
                                                             const std::string& name) {
    if (KTLKeywords::isBoolKeyword(name))
        return checkBool(report, literal);
    // The keyword travels on as the width, since it decides which range applies.
    if (KTLKeywords::isNumericKeyword(name))
        return checkNumber(report, literal, name);
    // These types take no default at all, so the literal itself is not looked at.
    if (KTLKeywords::isBlobIdKeyword(name) || KTLKeywords::isCommitIdKeyword(name) || KTLKeywords::isBlobKeyword(name))
        return reportCannotBeInitialized(report, literal, name);
    if (KTLKeywords::isUUIdKeyword(name))
        return checkUUId(report, literal);
    if (KTLKeywords::isStringKeyword(name))
        return checkString(report, literal);
}

void CheckerStructureFieldDefaultValue::checkBool(const Report& report, const std::shared_ptr<Literal>& literal) {
    // True and false are separate literal classes, so both casts must fail before the literal is
    // refused.
    if (!std::dynamic_pointer_cast<LiteralBoolTrue>(literal) && !std::dynamic_pointer_cast<LiteralBoolFalse>(literal))
        reportNotA(report, literal, KTLKeywords::boolKeyword);
}

// Escapes decode one by one, surrogates unpaired: one that decodes to no
// UTF-8 text is refused here rather than by the registry.
void CheckerStructureFieldDefaultValue::checkString(const Report& report, const std::shared_ptr<Literal>& literal) {
    auto string = std::dynamic_pointer_cast<LiteralString>(literal);
    // The order matters: the second test reads the text through the cast pointer, which is null in
    // the first case.
    if (!string)
        reportNotA(report, literal, KTLKeywords::stringKeyword);
    else if (!StringHelper::isValidUTF8(StringHelper::unescaped(string->text())))
        reportAtLiteral(report, literal, "the literal " + literal->representation() + " is not a valid UTF-8 string.");
}

void CheckerStructureFieldDefaultValue::checkUUId(const Report& report, const std::shared_ptr<Literal>& literal) {
    // Only the kind of literal is tested; its text is not examined here.
    if (!std::dynamic_pointer_cast<LiteralUUId>(literal))
        reportAtLiteral(report, literal, "the literal " + literal->representation() + " is in not an uuid.");
}

// The integer widths read the leading integer only, so 1.9 passes for uint8
// and stays an integer literal as written.
void CheckerStructureFieldDefaultValue::checkNumber(const Report& report, const std::shared_ptr<Literal>& literal,
                                                    const std::string& width) {
    // static_pointer_cast below makes no check of its own, so a literal that is not a number has
    // to leave here.
    if (!expectNumber(report, literal))
        return;
    auto number = std::static_pointer_cast<LiteralNumber>(literal);
    const std::string& text = number->text();
    // Starts as false, so a refused parse and a width that matches no branch both end in the out
    // of range report.
    bool fits = false;
    if (width == KTLKeywords::uint8Keyword)
        fits = NumericParser::tryParseUInt8(text).has_value();
    else if (width == KTLKeywords::uint16Keyword)
        fits = NumericParser::tryParseUInt16(text).has_value();
    else if (width == KTLKeywords::uint32Keyword)
        fits = NumericParser::tryParseUInt32(text).has_value();
    else if (width == KTLKeywords::uint64Keyword)
        fits = NumericParser::tryParseUInt64(text).has_value();
    else if (width == KTLKeywords::int8Keyword)
        fits = NumericParser::tryParseInt8(text).has_value();
    else if (width == KTLKeywords::int16Keyword)
        fits = NumericParser::tryParseInt16(text).has_value();
    else if (width == KTLKeywords::int32Keyword)
        fits = NumericParser::tryParseInt32(text).has_value();
    else if (width == KTLKeywords::int64Keyword)
        fits = NumericParser::tryParseInt64(text).has_value();
    else if (width == KTLKeywords::floatKeyword) {
        // One parse serves both the range check and the canonical text. The literal is changed in
        // place, so other holders of it see the new kind and text; a refused literal stays as it
        // was. Kind 1 goes with float, kind 2 with double.
        if (auto value = NumericParser::tryParseFloat(text)) {
            fits = true;
            number->setKind(1);
            number->setCanonicalText(StringHelper::floatLiteral(*value));
        }
    } else if (width == KTLKeywords::doubleKeyword) {
        // Double is parsed on its own and not by way of float, since the nearest float to 0.1 is
        // not the nearest double.
        if (auto value = NumericParser::tryParseDouble(text)) {
            fits = true;
            number->setKind(2);
            number->setCanonicalText(StringHelper::doubleLiteral(*value));
        }
    }
    if (!fits)
        reportOutOfRange(report, literal, width);
}

void CheckerStructureFieldDefaultValue::checkEnumerationCase(const Report& report,
                                                             const std::shared_ptr<Literal>& literal,
                                                             const NodeEnumeration& enumeration) {
    auto enumerationCase = std::dynamic_pointer_cast<LiteralEnumerationCase>(literal);
    if (!enumerationCase)
        return reportAtLiteral(report, literal, "the literal " + literal->representation() + " is in not an enum case.");
    // The literal's text must equal a declared case name exactly; the first match ends the search
    // without a report.
    for (const auto& declared : enumeration.cases)
        if (declared->name() == enumerationCase->text())
            return;
    // Reached when no case matched, which includes an enumeration without cases.
    reportAtLiteral(report, literal,
                    literal->representation() + " is in not a case of the enum " + enumeration.representation() + ".");
}

void CheckerStructureFieldDefaultValue::checkStructMembers(const NodeStructure& outer, const Report& report,
                                                           const std::shared_ptr<Literal>& literal,
                                                           const NodeStructure& structure) {
    // The list needs one literal for each field in declared order, fields with a default of their
    // own included. For a structure of three fields, two literals give a length report and both
    // are still judged.
    auto list = expectListOfLength(report, literal, static_cast<int64_t>(structure.fields.size()));
    if (!list)
        return;
    // The double bound is needed because a list of the wrong length gets this far.
    for (size_t i = 0; i < list->members.size() && i < structure.fields.size(); ++i)
        checkLiteral(outer, report, list->members[i], structure.fields[i]->type);
}

std::shared_ptr<LiteralList> CheckerStructureFieldDefaultValue::expectList(const Report& report,
                                                                           const std::shared_ptr<Literal>& literal) {
    // A failed cast is reported here and null returned, so callers test the pointer and add no
    // report of their own.
    auto list = std::dynamic_pointer_cast<LiteralList>(literal);
    if (!list)
        reportNotA(report, literal, "list of literals");
    return list;
}

std::shared_ptr<LiteralList> CheckerStructureFieldDefaultValue::expectListOfLength(const Report& report,
                                                                                   const std::shared_ptr<Literal>& literal,
                                                                                   int64_t expected) {
    auto list = expectList(report, literal);
    // The negative case is tested first because the cast would turn -1 into 18446744073709551615.
    // A negative expected length thus matches no list, not even an empty one.
    if (list && (expected < 0 || list->members.size() != static_cast<uint64_t>(expected)))
        reportAtLiteral(report, literal, "the length of the list must be " + std::to_string(expected) + ".");
    // Null only when the literal is no list. A list of the wrong length is returned so that its
    // members can still be judged, which is why callers that index it check bounds.
    return list;
}

bool CheckerStructureFieldDefaultValue::expectNumber(const Report& report, const std::shared_ptr<Literal>& literal) {
    if (std::dynamic_pointer_cast<LiteralNumber>(literal))
        return true;
    reportNotA(report, literal, "number");
    return false;
}

void CheckerStructureFieldDefaultValue::reportAtLiteral(const Report& report, const std::shared_ptr<Literal>& literal,
                                                        std::string message) {
    // The token is that of the literal passed in, so a wrong member deep in a nested list is
    // reported at that member and not at the field.
    reportAt(report, builder, literal->token(), std::move(message));
}

void CheckerStructureFieldDefaultValue::reportNotA(const Report& report, const std::shared_ptr<Literal>& literal,
                                                   const std::string& kind) {
    reportAtLiteral(report, literal, "the literal " + literal->representation() + " is not a " + kind + ".");
}

void CheckerStructureFieldDefaultValue::reportOutOfRange(const Report& report, const std::shared_ptr<Literal>& literal,
                                                         const std::string& type) {
    reportAtLiteral(report, literal, "the literal " + literal->representation() + " is in not the range of " + type + ".");
}

void CheckerStructureFieldDefaultValue::reportCannotBeInitialized(const Report& report,
                                                                  const std::shared_ptr<Literal>& literal,
                                                                  const std::string& type) {
    // The wording comes from a shared writer that fills a stream, hence the detour over a string
    // stream.
    std::ostringstream message;
    writeCannotBeInitialized(message, type);
    reportAtLiteral(report, literal, message.str());
}

void CheckerStructureFieldDefaultValue::reportKeyCannotBeInitialized(const Report& report,
                                                                     const std::shared_ptr<Literal>& literal,
                                                                     const std::string& name) {
    reportAtLiteral(report, literal, "the type key<T> where T=" + name + " cannot be initialized.");
}

} // namespace Korvid::KTLP
