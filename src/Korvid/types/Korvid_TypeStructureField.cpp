// One field of a structure: position, name, type, optional default value and documentation.
#include "Korvid_TypeStructureField.h"

#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_Value.h"

#include <utility>

namespace Korvid {

TypeStructureField::TypeStructureField(uint64_t index, std::string name, std::shared_ptr<Type> type,
                                       std::shared_ptr<Value> defaultValue, std::string documentation)
    : _index(index), _name(std::move(name)), _type(std::move(type)), _defaultValue(std::move(defaultValue)),
      _documentation(std::move(documentation)) {}

std::shared_ptr<TypeStructureField> TypeStructureField::make(uint64_t index, std::string name,
                                                             std::shared_ptr<Type> type,
                                                             const std::shared_ptr<Value>& defaultValue,
                                                             std::string documentation) {
    std::shared_ptr<Value> own = defaultValue ? Value::copy(defaultValue) : nullptr;
    return std::make_shared<TypeStructureField>(index, std::move(name), std::move(type), std::move(own),
                                                std::move(documentation));
}

std::string TypeStructureField::representation() const {
    return _name + ":" + _type->representation() + StringHelper::defaultValueSuffix(_defaultValue);
}

} // namespace Korvid
