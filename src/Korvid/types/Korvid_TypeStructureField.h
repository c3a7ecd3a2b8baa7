#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class Type;
class Value;

// One field of a structure: its position, name, type, an optional default
// value and its documentation. Immutable; the descriptor that adds it
// validates it.
class TypeStructureField {
public:
    // Use make; public only for std::make_shared.
    TypeStructureField(uint64_t index, std::string name, std::shared_ptr<Type> type,
                       std::shared_ptr<Value> defaultValue, std::string documentation);

    // Keeps a deep copy of a non-null default, so that no caller can change
    // it afterwards; validates nothing.
    static std::shared_ptr<TypeStructureField> make(uint64_t index, std::string name, std::shared_ptr<Type> type,
                                                    const std::shared_ptr<Value>& defaultValue,
                                                    std::string documentation);

    uint64_t index() const { return _index; }
    const std::string& name() const { return _name; }
    const std::shared_ptr<Type>& type() const { return _type; }
    // Null when the field has no explicit default.
    const std::shared_ptr<Value>& defaultValue() const { return _defaultValue; }
    const std::string& documentation() const { return _documentation; }

    // "name:type", then "=default" when there is one.
    std::string representation() const;

private:
    uint64_t _index;
    std::string _name;
    std::shared_ptr<Type> _type;
    std::shared_ptr<Value> _defaultValue;
    std::string _documentation;
};

} // namespace Korvid
