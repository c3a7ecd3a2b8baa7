// The default values of structure fields: KTLDefinitionsToDefinitions::convertDefaultValue.
#include "Korvid_KTLDefinitionsToDefinitions.h"

#include "Korvid_Codec.h"
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_NumericParser.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Korvid {

namespace {

// Reads the literal of a structure field's default by walking the target type and the literal side
// by side. convertDefaultValue picks a branch by type: scalars check the literal's domain and
// parse its text, while containers check that they have a list and send its members through
// convertMember, which calls back into convertDefaultValue. The methods are static and share no
// state, so a conversion depends only on its two arguments. A mismatch at any depth throws and
// abandons the whole value.
const std::string kKTLDefinitionsToDefinitionsDefaultsComponent = "Korvid.KTLDefinitionsToDefinitions";

// Treats a null pointer and a literal of domain None alike. A list fails the cast and gives false,
// even when it is empty, so an empty list is a real default and not a missing one.
bool isNone(const std::shared_ptr<KTLLiteral>& literal) {
    if (!literal)
        return true;
    const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get());
    return value && value->domain() == KTLLiteralDomain::None;
}

// The text of an Integer, Float or Double literal, parsed into the kind's value.
template <class ValueKind, class Parse>
std::shared_ptr<Value> number(const std::string& text, const char* context, const Parse& parse) {
    // The component and context go to the parser along with the text. ValueKind and parse must
    // belong together, since make takes whatever parse returns.
    return ValueKind::make(parse(kKTLDefinitionsToDefinitionsDefaultsComponent, context, text));
}

} // namespace

// Requires a single value of the expected domain. None passes for every domain, but
// convertDefaultValue has already returned on None before its branches call this.
std::shared_ptr<KTLLiteralValue>
KTLDefinitionsToDefinitions::checkLiteralValue(const std::string& context, const std::shared_ptr<KTLLiteral>& literal,
                                               KTLLiteralDomain expected) {
    auto value = std::dynamic_pointer_cast<KTLLiteralValue>(literal);
    // The error text comes from the literal itself, so the pointer must not be null here. The
    // isNone test in convertDefaultValue sees to that.
    if (!value)
        throw KTLConvertErrors::notALiteralValue(kKTLDefinitionsToDefinitionsDefaultsComponent, context, literal->representation());
    if (value->domain() != KTLLiteralDomain::None && value->domain() != expected)
        throw KTLConvertErrors::expectedLiteralDomain(kKTLDefinitionsToDefinitionsDefaultsComponent, context, value->domain(), expected);
    return value;
}

// Requires a list. A None literal is a KTLLiteralValue and so is refused here, which means that a
// whole matrix column or map pair cannot be left to its default by writing None, though the
// members inside it can.
std::shared_ptr<KTLLiteralList>
KTLDefinitionsToDefinitions::checkLiteralList(const std::string& context, const std::shared_ptr<KTLLiteral>& literal) {
    auto list = std::dynamic_pointer_cast<KTLLiteralList>(literal);
    if (!list)
        throw KTLConvertErrors::notALiteralList(kKTLDefinitionsToDefinitionsDefaultsComponent, context, literal->representation());
    return list;
}

std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertMember(const std::shared_ptr<Type>& type,
                                                                  const std::shared_ptr<KTLLiteral>& literal) {
    // A member without a literal form (a blob, a variant ...) is written as
    // None; the containers take no null member, so it stands for the default.
    if (isNone(literal))
        return Value::create(type);
    // The literal is known not to be None at this point, so this call either yields a value or
    // throws. The containers therefore never receive null from here.
    return convertDefaultValue(type, literal);
}

// Null is returned only for a missing default. For every other literal the result is a value or an
// exception, and the optional branch below relies on this too.
std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertDefaultValue(const std::shared_ptr<Type>& type,
                                                                        const std::shared_ptr<KTLLiteral>& literal) {
    if (isNone(literal))
        return nullptr;
    // Literal lists nest with the type: as deep as it, refused past the bound.
    const WalkLevel level(WalkLevel::Walk::Types, kKTLDefinitionsToDefinitionsDefaultsComponent, "convertDefaultValue");
    // Hands back a reference, so value() must give out the literal's own string. The literal
    // parameter keeps that string alive after the temporary pointer from checkLiteralValue is
    // gone.
    const auto valueOf = [&](const char* context, KTLLiteralDomain domain) -> const std::string& {
        return checkLiteralValue(context, literal, domain)->value();
    };
    // The kinds with no literal form: every literal that reaches them is refused.
    const auto refused = [&](const char* context) -> std::shared_ptr<Value> {
        // None has been dealt with above, so expecting None makes the check fail each time: a list
        // throws notALiteralValue and a single value throws expectedLiteralDomain. The return
        // after it only satisfies the signature.
        checkLiteralValue(context, literal, KTLLiteralDomain::None);
        return nullptr;
    };
    using Result = std::shared_ptr<Value>;
    // The std::type_identity argument carries the value class, because a template parameter of a
    // lambda's call operator is awkward to name explicitly at the call. Signed and unsigned kinds
    // share the Integer domain, so sign and range are left to the parser of each kind.
    const auto integer = [&]<class ValueKind>(std::type_identity<ValueKind>, const char* context,
                                              const auto& parse) -> Result {
        return number<ValueKind>(valueOf(context, KTLLiteralDomain::Integer), context, parse);
    };
    // Void accepts any literal other than None without looking at its content.
    return visitType(*type, Overloaded{
        [](const TypeVoid&) -> Result { return ValueVoid::make(); },
        [&](const TypeBool&) -> Result {
            // The comparison is exact: the text true gives True, and any other text in the Boolean
            // domain gives False.
            return valueOf("convertDefaultValueBool", KTLLiteralDomain::Boolean) == "true" ? ValueBool::True()
                                                                                           : ValueBool::False();
        },
        [&](const TypeUInt8&) {
            return integer(std::type_identity<ValueUInt8>{}, "convertDefaultValueUInt8", NumericParser::parseUInt8);
        },
        [&](const TypeUInt16&) {
            return integer(std::type_identity<ValueUInt16>{}, "convertDefaultValueUInt16", NumericParser::parseUInt16);
        },
        [&](const TypeUInt32&) {
            return integer(std::type_identity<ValueUInt32>{}, "convertDefaultValueUInt32", NumericParser::parseUInt32);
        },
        [&](const TypeUInt64&) {
            return integer(std::type_identity<ValueUInt64>{}, "convertDefaultValueUInt64", NumericParser::parseUInt64);
        },
        [&](const TypeInt8&) {
            return integer(std::type_identity<ValueInt8>{}, "convertDefaultValueInt8", NumericParser::parseInt8);
        },
        [&](const TypeInt16&) {
            return integer(std::type_identity<ValueInt16>{}, "convertDefaultValueInt16", NumericParser::parseInt16);
        },
        [&](const TypeInt32&) {
            return integer(std::type_identity<ValueInt32>{}, "convertDefaultValueInt32", NumericParser::parseInt32);
        },
        [&](const TypeInt64&) {
            return integer(std::type_identity<ValueInt64>{}, "convertDefaultValueInt64", NumericParser::parseInt64);
        },
        [&](const TypeFloat&) {
            const char* context = "convertDefaultValueFloat";
            // Domains are not widened. A literal of domain Integer or Double is refused for a
            // float field, even if its number would fit.
            return number<ValueFloat>(valueOf(context, KTLLiteralDomain::Float), context, NumericParser::parseFloat);
        },
        [&](const TypeDouble&) {
            const char* context = "convertDefaultValueDouble";
            // As with float, only the matching domain is accepted, so a Float literal does not
            // serve for a double.
            return number<ValueDouble>(valueOf(context, KTLLiteralDomain::Double), context,
                                       NumericParser::parseDouble);
        },
        [&](const TypeBlobId&) { return refused("convertDefaultValueBlobId"); },
        [&](const TypeCommitId&) { return refused("convertDefaultValueCommitId"); },
        [&](const TypeUUId&) -> Result {
            return ValueUUId::make(UUId::parse(valueOf("convertDefaultValueUUId", KTLLiteralDomain::UUId)));
        },
        [&](const TypeString&) -> Result {
            // The text is a copy, so the move on the next line empties the copy and leaves the
            // literal intact for another conversion.
            std::string text = valueOf("convertDefaultValueString", KTLLiteralDomain::String);
            return ValueString::make(std::move(text));
        },
        [&](const TypeBlob&) { return refused("convertDefaultValueBlob"); },
        [&](const TypeVec&) -> Result {
            const char* context = "convertDefaultValueVec";
            // The visitor hands over a plain reference, but the value is made from a shared
            // pointer, so the cast starts from type. The other container branches do the same.
            auto typeVec = TypeVec::cast(type);
            auto list = checkLiteralList(context, literal);
            // The length must match exactly; a member is skipped by writing None, not by leaving
            // it out. For size 3, the list 1, None, 3 gives 1, the element type's default and 3.
            checkLiteralListLength(context, list, typeVec->size());
            auto value = ValueVec::make(typeVec);
            for (uint64_t i = 0; i < typeVec->size(); ++i)
                value->set(i, convertMember(typeVec->elementType(), list->members()[i]));
            return value;
        },
        [&](const TypeMat&) -> Result {
            const char* context = "convertDefaultValueMat";
            auto typeMat = TypeMat::cast(type);
            auto list = checkLiteralList(context, literal);
            // The outer list holds columns and each inner list holds the rows of one column. A
            // matrix of 2 columns and 3 rows takes two lists of three members, and the second
            // member of the first list lands at c = 0, r = 1.
            checkLiteralListLength(context, list, typeMat->columns());
            auto value = ValueMat::make(typeMat);
            for (uint64_t c = 0; c < typeMat->columns(); ++c) {
                auto column = checkLiteralList(context, list->members()[c]);
                // Checked for each column, since the lists may differ in length and the loop below
                // indexes by rows.
                checkLiteralListLength(context, column, typeMat->rows());
                for (uint64_t r = 0; r < typeMat->rows(); ++r)
                    value->set(c, r, convertMember(typeMat->elementType(), column->members()[r]));
            }
            return value;
        },
        [&](const TypeTuple&) { return convertDefaultValueTuple(TypeTuple::cast(type), literal); },
        [&](const TypeOptional&) -> Result {
            auto typeOptional = TypeOptional::cast(type);
            // An optional adds no list level: its literal is read directly as the element type, so
            // 5 for an optional integer gives an optional holding 5. The inner result is not null,
            // because None has already returned above.
            return ValueOptional::make(typeOptional, convertDefaultValue(typeOptional->elementType(), literal));
        },
        [&](const TypeVector&) -> Result {
            auto typeVector = TypeVector::cast(type);
            auto list = checkLiteralList("convertDefaultValueVector", literal);
            auto value = ValueVector::make(typeVector, false, Codec::check(CodecNames::streamBinary));
            // The length is free here, unlike for a vec. An empty list gives an empty vector.
            for (const auto& member : list->members())
                value->append(convertMember(typeVector->elementType(), member));
            return value;
        },
        [&](const TypeSet&) -> Result {
            auto typeSet = TypeSet::cast(type);
            auto list = checkLiteralList("convertDefaultValueSet", literal);
            auto value = ValueSet::make(typeSet);
            // Members are added in list order. Equal ones, such as two None members that both turn
            // into the element default, are left to ValueSet::add.
            for (const auto& member : list->members())
                value->add(convertMember(typeSet->elementType(), member));
            return value;
        },
        [&](const TypeMap&) { return convertDefaultValueMap(TypeMap::cast(type), literal); },
        [&](const TypeXArray&) -> Result {
            auto typeXArray = TypeXArray::cast(type);
            auto list = checkLiteralList("convertDefaultValueXArray", literal);
            auto value = ValueXArray::make(typeXArray);
            // The literal holds members only and no positions, so the order of the list is the
            // order of the array.
            for (const auto& member : list->members())
                value->append(convertMember(typeXArray->elementType(), member));
            return value;
        },
        [&](const TypeAny&) { return refused("convertDefaultValueAny"); },
        [&](const TypeVariant&) { return refused("convertDefaultValueVariant"); },
        [&](const TypeEnumeration&) { return convertDefaultValueEnumeration(TypeEnumeration::cast(type), literal); },
        [&](const TypeStructure&) -> Result {
            const char* context = "convertDefaultValueStructure";
            auto typeStructure = TypeStructure::cast(type);
            auto list = checkLiteralList(context, literal);
            // Fields are matched by position and not by name, so the list needs one member for
            // each field, in the order of the descriptor. Adding or moving a field changes how
            // existing literals are read.
            checkLiteralListLength(context, list, typeStructure->fields().size());
            auto value = ValueStructure::make(typeStructure);
            for (uint64_t i = 0; i < typeStructure->fields().size(); ++i) {
                const auto& field = typeStructure->fields()[i];
                // None stands for the default of the field's type; a default declared on that
                // field is not consulted here. With fields x and y, the list 1, None sets x to 1
                // and y to the default of its type.
                value->set(field->name(), convertMember(field->type(), list->members()[i]));
            }
            return value;
        },
        // Keys and concepts take no default value.
        [&](const TypeKey&) -> Result { throw PanicErrors::unhandledType(kKTLDefinitionsToDefinitionsDefaultsComponent, "convertDefaultValue", type); },
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> Result {
            // The branch covers the whole category, so each concept-like type ends here without a
            // handler of its own.
            throw PanicErrors::unhandledType(kKTLDefinitionsToDefinitionsDefaultsComponent, "convertDefaultValue", type);
        },
        [&](StrayType) -> Result { throw PanicErrors::unhandledType(kKTLDefinitionsToDefinitionsDefaultsComponent, "convertDefaultValue", type); },
    });
}

// Positions pair each literal with its own member type, so the types may differ from one position
// to the next. The values are collected first because the tuple is made from all of them at once.
std::shared_ptr<Value>
KTLDefinitionsToDefinitions::convertDefaultValueTuple(const std::shared_ptr<TypeTuple>& type,
                                                      const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueTuple";
    auto list = checkLiteralList(context, literal);
    checkLiteralListLength(context, list, type->types().size());
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(type->types().size());
    for (uint64_t i = 0; i < type->types().size(); ++i)
        values.push_back(convertMember(type->types()[i], list->members()[i]));
    return ValueTuple::make(type, std::move(values));
}

// A map is written as a list of two-member lists, key first: for integer keys and string elements,
// the pairs 1, a and 2, b give two entries. An empty outer list gives an empty map.
std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertDefaultValueMap(const std::shared_ptr<TypeMap>& type,
                                                                           const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueMap";
    auto list = checkLiteralList(context, literal);
    auto value = ValueMap::make(type);
    for (const auto& member : list->members()) {
        auto pair = checkLiteralList(context, member);
        // The two fixed indexes below depend on this. A pair with three members throws with found
        // 3 and expected 2.
        checkLiteralListLength(context, pair, 2);
        // The key is converted in its own statement, so its error is raised before one from the
        // element. A None key becomes the default of the key type.
        auto key = convertMember(type->keyType(), pair->members()[0]);
        value->set(key, convertMember(type->elementType(), pair->members()[1]));
    }
    return value;
}

std::shared_ptr<Value>
KTLDefinitionsToDefinitions::convertDefaultValueEnumeration(const std::shared_ptr<TypeEnumeration>& type,
                                                            const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueEnumeration";
    // The literal carries the name of a case as text. The reference stays valid because the
    // caller's literal owns the string.
    const std::string& name = checkLiteralValue(context, literal, KTLLiteralDomain::EnumerationCase)->value();
    // The name is resolved against this enumeration, so the same text may be valid for one
    // enumeration type and not for another.
    return ValueEnumeration::make(type, type->check(context, name));
}

} // namespace Korvid
