// The kinds as the XML of values names them.

#include "Korvid_XmlValueVocabulary.h"

#include "Korvid_TypeVisit.h"
#include "Korvid_XmlValueKeys.h"

namespace Korvid::XmlValueVocabulary {

namespace {

// The keyword scalars, void to blob.
template <class K>
concept PrimitiveKind = KindOfCategory<K, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                       TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                       TypeCategory::Blob>;

} // namespace

// Gives an empty string, not an error, for a kind that has no keyword, so callers must choose the
// code or test the result. The keyword is dereferenced without a test: a new primitive kind needs
// its entry in the keyword table.
std::string primitiveTypeName(TypeCode code) {
    return visitTypeCode<std::string>(code, Overloaded{
        // Their KTL keywords.
        []<PrimitiveKind K>(K) { return *typeKindKeyword(K::code); },
        []<class K>(K)
            requires KindOfCategory<K, TypeCategory::Array, TypeCategory::Container, TypeCategory::Declared,
                                    TypeCategory::Key, TypeCategory::ConceptLike>
        { return std::string(); },
        [](StrayKind) { return std::string(); },
    });
}

// Any has a name here although encodeType writes it as a reference, because a document whose root
// is an any needs an element name. Enumerations and structures come out empty through
// primitiveTypeName; to_string names their roots by type name instead.
std::string typeCodeElementName(TypeCode code) {
    return visitTypeCode<std::string>(code, Overloaded{
        [](TypeKind<TypeCode::Vec>) { return XmlValueKeys::kindVec; },
        [](TypeKind<TypeCode::Mat>) { return XmlValueKeys::kindMat; },
        [](TypeKind<TypeCode::Tuple>) { return XmlValueKeys::kindTuple; },
        [](TypeKind<TypeCode::Optional>) { return XmlValueKeys::kindOptional; },
        [](TypeKind<TypeCode::Vector>) { return XmlValueKeys::kindVector; },
        [](TypeKind<TypeCode::Set>) { return XmlValueKeys::kindSet; },
        [](TypeKind<TypeCode::Map>) { return XmlValueKeys::kindMap; },
        [](TypeKind<TypeCode::XArray>) { return XmlValueKeys::kindXArray; },
        [](TypeKind<TypeCode::Any>) { return XmlValueKeys::kindAny; },
        [](TypeKind<TypeCode::Variant>) { return XmlValueKeys::kindVariant; },
        [](TypeKind<TypeCode::Key>) { return XmlValueKeys::kindKey; },
        // Declared and concept-like kinds have no element of their own.
        [&]<class K>(K)
            requires(PrimitiveKind<K> || KindOfCategory<K, TypeCategory::Declared, TypeCategory::ConceptLike>)
        { return primitiveTypeName(code); },
        [&](StrayKind) { return primitiveTypeName(code); },
    });
}

bool isBoolOrNumericTypeCode(TypeCode code) {
    // A code past the table has the category of void.
    const TypeCategory category = typeCategory(code);
    // Void is none of the three, so a code past the table gives false and its elements are not
    // written as words.
    return category == TypeCategory::Bool || category == TypeCategory::Integer || category == TypeCategory::Real;
}

// Tells whether one name says the whole type. That holds for a string or a structure, but not for
// a vector or a key, which need their element type as well. The answer decides between a reference
// element and a structured one, and whether a held type fits in an attribute.
bool isReferenceTypeCode(TypeCode code) {
    // Any belongs to the container category but takes no parameters, so it is split off from the
    // other containers and counts as a reference. A code that is no known kind does too.
    return visitTypeCode(code, Overloaded{
        // The constructed kinds but any, and keys, take a structured form.
        []<class K>(K)
            requires(KindOfCategory<K, TypeCategory::Array, TypeCategory::Key> ||
                     (K::category == TypeCategory::Container && K::code != TypeCode::Any))
        { return false; },
        [](TypeKind<TypeCode::Any>) { return true; },
        []<class K>(K)
            requires(PrimitiveKind<K> || KindOfCategory<K, TypeCategory::Declared, TypeCategory::ConceptLike>)
        { return true; },
        [](StrayKind) { return true; },
    });
}

} // namespace Korvid::XmlValueVocabulary
