/*
 * Gives scalar types their texts, all taken from the one stored TypeName, so a representation and
 * a description cannot differ.
 */
#include "Korvid_TypePrimitive.h"

#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

TypePrimitive::TypePrimitive(TypeCode typeCode, TypeName typeName, const UUId& runtimeId)
    : Type(typeCode, runtimeId), _typeName(std::move(typeName)) {}

TypePrimitive::~TypePrimitive() = default;

std::string TypePrimitive::representation() const { return _typeName.representation(); }

std::string TypePrimitive::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypePrimitive::description() const { return _typeName.representation(); }

std::string TypePrimitive::descriptionIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

// Defined here so that the makeInstance template reaches TypeHelper without its header including
// it.
UUId TypePrimitive::keywordRuntimeId(const std::string& keyword) { return TypeHelper::primitiveRuntimeId(keyword); }

} // namespace Korvid
