/*
 * Supplies default texts that all lead to representationIn through virtual calls, so a kind that
 * overrides just that one gets consistent answers from the other three.
 */
#include "Korvid_Type.h"

namespace Korvid {

Type::Type(TypeCode typeCode, const UUId& runtimeId) : _typeCode(typeCode), _runtimeId(runtimeId) {}

Type::~Type() = default;

std::string Type::representation() const { return representationIn(NameSpace::global()); }

std::string Type::description() const { return descriptionIn(NameSpace::global()); }

std::string Type::descriptionIn(const NameSpace& nameSpace) const { return representationIn(nameSpace); }

} // namespace Korvid
