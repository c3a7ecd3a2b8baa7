#include "Korvid_Type.h"

#include "Korvid_ReleaseQueue.h"

namespace Korvid {

Type::Type(TypeCode typeCode, const UUId& runtimeId) : _typeCode(typeCode), _runtimeId(runtimeId) {}

Type::~Type() = default;

void Type::release(std::shared_ptr<Type>& parameter) noexcept {
    // Only the kinds with type parameters of their own can nest.
    const auto code = parameter ? static_cast<uint8_t>(parameter->typeCode()) : 0;
    if (parameter.use_count() == 1 && code >= 19 && code <= 26 && code != 25)
        ReleaseQueue<Type>::release(parameter);
    else
        parameter.reset();
}

std::string Type::representation() const { return representationIn(NameSpace::global()); }

std::string Type::description() const { return descriptionIn(NameSpace::global()); }

std::string Type::descriptionIn(const NameSpace& nameSpace) const { return representationIn(nameSpace); }

} // namespace Korvid
