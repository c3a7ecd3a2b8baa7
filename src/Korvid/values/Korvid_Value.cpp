// The base of every typed datum: shared checks, first steps of equal and compare, copy and create.
#include "Korvid_Value.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_Type.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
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
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_ValueVisit.h"

#include <utility>

namespace Korvid {

namespace {
// The component named in the errors that copy and create raise themselves; the checks below report
// the component their caller passes in.
const std::string kValueComponent = "Korvid.Value";
}

// The base has no members to let go of. A kind that holds values does this in its own destructor,
// as ValueAny does through release.
Value::~Value() = default;


// Decides how much a member says about itself inside its container's text. When the declared type
// is not polymorphic, the container's type already settles the member's, so even a description
// takes the plain representation.
std::string Value::memberText(const Value& member, Texts texts, const NameSpace* nameSpace, bool polymorphic) {
    if (texts == Texts::Representation || !polymorphic)
        return member.representation();
    if (texts == Texts::Description)
        return member.description();
    // Only this last case dereferences nameSpace. It may be null for the other texts, but not when
    // a polymorphic member is written with DescriptionIn.
    return member.descriptionIn(*nameSpace);
}

// Callers return a decided answer as it is and otherwise static_cast other to their own class, as
// ValueAny::equal and ValueBlob::equal do. That cast is valid only because an empty result implies
// a non-null other with the same type code.
std::optional<bool> Value::equalFirstSteps(const std::string& component,
                                           const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(component, "equal");
    // The same object is equal without its contents being read, which also spares a container the
    // walk over its members.
    if (other.get() == this)
        return true;
    // A different kind is an answer here, not an error: a false bool and a zero uint8 are unequal,
    // and no numeric conversion is tried.
    if (other->typeCode() != typeCode())
        return false;
    return std::nullopt;
}

// The ordering counterpart of equalFirstSteps, where a different kind gives an order instead of
// false. Results are 0, 1 or 2, so a caller must compare them with the Compared constants and not
// test their sign.
std::optional<int> Value::compareFirstSteps(const std::string& component,
                                            const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(component, "compare");
    if (other.get() == this)
        return Compared::equal;
    // The numeric codes order the kinds among themselves: a blob (16) against an any (25) yields
    // less, whatever either one holds.
    const auto own = static_cast<uint8_t>(typeCode());
    const auto others = static_cast<uint8_t>(other->typeCode());
    if (own != others)
        return threeWay(own <=> others);
    return std::nullopt;
}

// The parameter hides the method of the same name, hence this->type() for the value's own type,
// which is fetched only when the check has failed.
void Value::checkTypeCode(const std::string& component, const std::string& function, const Type& type) const {
    if (type.typeCode() != typeCode())
        throw TypeErrors::checkTypeMismatch(component, function, this->type(), type);
}

void Value::checkTypeIdentity(const std::string& component, const std::string& function,
                              const Type& type) const {
    // The code is tested first, so runtime ids are compared only between types of the same kind.
    // Two separate Type objects with equal runtime ids pass, because the pointers themselves are
    // not compared.
    if (type.typeCode() != typeCode() || type.runtimeId() != this->type()->runtimeId())
        throw TypeErrors::checkTypeMismatch(component, function, this->type(), type);
}

// Finds the concrete kind and lets a mutable kind copy itself, which may lead back here for what
// it holds. Copying an any that holds an any that holds a blob makes two new ValueAny objects
// around the same ValueBlob. No level is counted here; ValueAny::copy takes one before it
// recurses.
std::shared_ptr<Value> Value::copy(const std::shared_ptr<Value>& value) {
    // The mutable kinds copy themselves.
    const auto own = [&]<class Kind>(const Kind&) { return std::static_pointer_cast<Kind>(value)->copy(); };
    return visitValue<std::shared_ptr<Value>>(*value, Overloaded{
        // Immutable: sharing is the copy.
        [&](const ValueOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                  TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob> auto&) {
            // The caller gets another owner of the same object, so it must not count on a distinct
            // address.
            return value;
        },
        [&](const ValueEnumeration&) { return value; },
        [&](const ValueKey&) { return value; },
        [&](const ValueTuple& v) { return own(v); },
        [&](const ValueOptional& v) { return own(v); },
        [&](const ValueVector& v) { return own(v); },
        [&](const ValueAny& v) { return own(v); },
        [&](const ValueVariant& v) { return own(v); },
        [&](const ValueSet& v) { return own(v); },
        [&](const ValueMap& v) { return own(v); },
        [&](const ValueVec& v) { return own(v); },
        [&](const ValueMat& v) { return own(v); },
        [&](const ValueXArray& v) { return own(v); },
        [&](const ValueStructure&) { return ValueStructure::cast(value)->copy(); },
        [&](StrayValue) -> std::shared_ptr<Value> {
            // Throws rather than return the original, which the caller would take for an
            // independent copy.
            throw PanicErrors::unhandledType(kValueComponent, "copy", value->type());
        },
    });
}

// Only tuple and variant recurse here, since their defaults contain the defaults of their member
// types. The other containers leave their initial contents to their own make.
std::shared_ptr<Value> Value::create(const std::shared_ptr<Type>& type) {
    return visitType<std::shared_ptr<Value>>(*type, Overloaded{
        [](const TypeVoid&) { return ValueVoid::make(); },
        [](const TypeBool&) { return ValueBool::False(); },
        [](const TypeUInt8&) { return ValueUInt8::Zero(); },
        [](const TypeUInt16&) { return ValueUInt16::Zero(); },
        [](const TypeUInt32&) { return ValueUInt32::Zero(); },
        [](const TypeUInt64&) { return ValueUInt64::Zero(); },
        [](const TypeInt8&) { return ValueInt8::Zero(); },
        [](const TypeInt16&) { return ValueInt16::Zero(); },
        [](const TypeInt32&) { return ValueInt32::Zero(); },
        [](const TypeInt64&) { return ValueInt64::Zero(); },
        [](const TypeFloat&) { return ValueFloat::Zero(); },
        [](const TypeDouble&) { return ValueDouble::Zero(); },
        [](const TypeBlobId&) { return ValueBlobId::Invalid(); },
        [](const TypeCommitId&) { return ValueCommitId::Invalid(); },
        [](const TypeUUId&) { return ValueUUId::Invalid(); },
        [](const TypeString&) { return ValueString::Empty(); },
        [](const TypeBlob&) { return ValueBlob::Empty(); },
        [&](const TypeTuple&) {
            // Held until the lambda returns, so the nested create calls run inside it and a tuple
            // within a tuple counts as two levels. It counts under Walk::Types because the nesting
            // followed is that of the type, not of an existing value.
            const WalkLevel level(WalkLevel::Walk::Types, kValueComponent, "create");
            auto typeTuple = TypeTuple::cast(type);
            ValueTuple::Values members;
            members.reserve(typeTuple->types().size());
            // Members keep the declared order: a tuple of bool, string and uint8 gets False, Empty
            // and Zero.
            for (const auto& member : typeTuple->types())
                members.push_back(create(member));
            // typeTuple is given away only here, after the loop has finished reading the member
            // types through it.
            return ValueTuple::make(std::move(typeTuple), std::move(members));
        },
        [&](const TypeOptional&) { return ValueOptional::make(TypeOptional::cast(type)); },
        [&](const TypeVector&) {
            return ValueVector::make(TypeVector::cast(type), false, StreamBinaryCodec::instance());
        },
        [](const TypeAny&) { return ValueAny::make(nullptr); },
        [&](const TypeVariant&) {
            const WalkLevel level(WalkLevel::Walk::Types, kValueComponent, "create");
            auto typeVariant = TypeVariant::cast(type);
            // The default variant holds the default of its first alternative, so the type must
            // list at least one. It is created in its own statement because the next one moves
            // typeVariant away, and the order in which arguments are evaluated is not fixed.
            auto first = create(typeVariant->types().front());
            return ValueVariant::make(std::move(typeVariant), std::move(first));
        },
        [&](const TypeSet&) { return ValueSet::make(TypeSet::cast(type)); },
        [&](const TypeMap&) { return ValueMap::make(TypeMap::cast(type)); },
        [&](const TypeVec&) { return ValueVec::make(TypeVec::cast(type)); },
        [&](const TypeMat&) { return ValueMat::make(TypeMat::cast(type)); },
        [&](const TypeXArray&) { return ValueXArray::make(TypeXArray::cast(type)); },
        [&](const TypeEnumeration&) { return ValueEnumeration::make(TypeEnumeration::cast(type)); },
        [&](const TypeStructure&) { return ValueStructure::make(TypeStructure::cast(type)); },
        [&](const TypeKey&) { return ValueKey::makeDefault(TypeKey::cast(type)); },
        // Instances of concept-like types are reached only through keys.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> std::shared_ptr<Value> {
            // When a tuple's member type ends up here, the exception leaves the tuple's loop
            // before its make runs, so no partly filled value is returned.
            throw TypeErrors::expectedKey(kValueComponent, "create", type);
        },
        [&](StrayType) -> std::shared_ptr<Value> { throw PanicErrors::unhandledType(kValueComponent, "create", type); },
    });
}

} // namespace Korvid
