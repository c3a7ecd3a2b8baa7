#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class NameSpace;
class TypeStructureField;
class Value;

// The texts of structure fields, which ask types and values for theirs.
class StringHelperFields {
public:
    // "{a:int64, count:uint8=3}": each field's type written from `nameSpace`,
    // followed by its defaultValueSuffix; no fields give "{}".
    static std::string structureFieldsDescription(const NameSpace& nameSpace,
                                                  const std::vector<std::shared_ptr<TypeStructureField>>& fields);
    // "=" and the value's representation; empty for a null value.
    static std::string defaultValueSuffix(const std::shared_ptr<Value>& defaultValue);
};

} // namespace Korvid
