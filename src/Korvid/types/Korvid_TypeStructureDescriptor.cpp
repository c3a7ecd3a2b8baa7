// Collects a structure's name, documentation and checked fields before the registry creates it.
#include "Korvid_TypeStructureDescriptor.h"

#include "Korvid_NameSpace.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_Value.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueVisit.h"

#include <cmath>
#include <utility>

namespace Korvid {

namespace {

const std::string kTypeStructureDescriptorComponent = "Korvid.TypeStructureDescriptor";

// Kinds whose values a declaration cannot write as a default: identifiers of
// content, blobs, polymorphic values and keys (and void, which holds nothing).
bool hasNoDefaultInitialization(TypeCode code) {
    using K = TypeCode;
    return visitTypeCode(code, Overloaded{
        [](TypeKind<K::BlobId>) { return true; },
        [](TypeKind<K::CommitId>) { return true; },
        [](TypeKind<K::Any>) { return true; },
        [](TypeKind<K::Variant>) { return true; },
        []<class Kind>(Kind)
            requires KindOfCategory<Kind, TypeCategory::Void, TypeCategory::Blob, TypeCategory::Key,
                                    TypeCategory::ConceptLike>
        { return true; },
        // The other identifiers and containers (the kinds above answer first).
        []<class Kind>(Kind)
            requires KindOfCategory<Kind, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                    TypeCategory::Identifier, TypeCategory::String, TypeCategory::Array,
                                    TypeCategory::Container, TypeCategory::Declared>
        { return false; },
        [](StrayKind) { return false; },
    });
}

// Only a top-level number is looked at; numbers inside containers pass.
bool isNonFiniteReal(const std::shared_ptr<Value>& value) {
    return visitValue(*value, Overloaded{
        [](const ValueOfCategory<TypeCategory::Real> auto& real) { return !std::isfinite(real.value()); },
        [](const auto&) { return false; },
    });
}

} // namespace

TypeStructureDescriptor::TypeStructureDescriptor(std::string name, std::string documentation)
    : _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<TypeStructureDescriptor> TypeStructureDescriptor::make(std::string name, std::string documentation) {
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kTypeStructureDescriptorComponent);
    return std::make_shared<TypeStructureDescriptor>(std::move(name), std::move(documentation));
}

void TypeStructureDescriptor::addField(const std::string& name, const std::shared_ptr<Type>& type,
                                       const std::shared_ptr<Value>& defaultValue,
                                       const std::string& documentation) {
    if (!ReservedWords::isValidFieldName(name))
        throw TypeErrors::invalidIdentifier(kTypeStructureDescriptorComponent, "addField", "field", name);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kTypeStructureDescriptorComponent);
    if (_fieldsByName.count(name) != 0)
        throw TypeErrors::fieldAlreadyDefined(kTypeStructureDescriptorComponent, name);
    auto field = TypeStructureField::make(_nextIndex, name, type, defaultValue, documentation);
    _fields.push_back(field);
    _fieldsByName.emplace(name, std::move(field));
    ++_nextIndex;
}

void TypeStructureDescriptor::addField(const std::string& name, const std::shared_ptr<Type>& type,
                                       const std::string& documentation) {
    if (type->typeCode() == TypeCode::Void)
        throw TypeErrors::fieldTypeNotSupported(kTypeStructureDescriptorComponent, name, type);
    if (TypeHelper::isConceptLike(type->typeCode()))
        throw TypeErrors::expectedKey(kTypeStructureDescriptorComponent, "addField", type);
    addField(name, type, nullptr, documentation);
}

void TypeStructureDescriptor::addField(const std::string& name, const std::shared_ptr<Value>& value,
                                       const std::string& documentation) {
    if (hasNoDefaultInitialization(value->typeCode()))
        throw TypeErrors::noDefaultValueInitialization(kTypeStructureDescriptorComponent, name, value->type());
    if (isNonFiniteReal(value))
        throw TypeErrors::defaultValueNotExpressible(kTypeStructureDescriptorComponent, name, value->representation());
    const std::shared_ptr<Type> type = value->type();
    if (value->equal(Value::create(type)))
        addField(name, type, documentation);
    else
        addField(name, type, value, documentation);
}

std::string TypeStructureDescriptor::description() const {
    return StringHelper::valueDescription(StringHelper::structureFieldsDescription(NameSpace::global(), _fields),
                                          _name);
}

} // namespace Korvid
