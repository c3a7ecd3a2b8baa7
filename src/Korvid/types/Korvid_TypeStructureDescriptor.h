#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class Type;
class TypeStructureField;
class Value;

// Collects the name, documentation and fields of a structure before the
// registry creates it, checking each field as it is added. A refused field
// leaves the descriptor unchanged.
class TypeStructureDescriptor {
public:
    // Use make; public only for std::make_shared.
    TypeStructureDescriptor(std::string name, std::string documentation);

    // A descriptor without fields. Raises TypeErrors::invalidDocumentation;
    // the name is checked by the registry.
    static std::shared_ptr<TypeStructureDescriptor> make(std::string name, std::string documentation);

    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }
    // The index the next field receives: the number of fields so far.
    uint64_t nextIndex() const { return _nextIndex; }
    const std::vector<std::shared_ptr<TypeStructureField>>& fields() const { return _fields; }

    // The form the definitions reader uses: checks the name, the
    // documentation and then the duplicate. Any type is accepted and the
    // default (deep-copied when given) is not compared with it.
    void addField(const std::string& name, const std::shared_ptr<Type>& type,
                  const std::shared_ptr<Value>& defaultValue, const std::string& documentation);
    // A field without default. The void type and concept-like types are
    // refused before the name is looked at.
    void addField(const std::string& name, const std::shared_ptr<Type>& type, const std::string& documentation);
    // A field of the value's type. Kinds a declaration cannot spell as a
    // default, and non-finite floats and doubles, are refused; a value equal
    // to its type's default gives a field without default.
    void addField(const std::string& name, const std::shared_ptr<Value>& value, const std::string& documentation);

    // "{a:int64, b:string='x'}:" followed by the bare name, types written from
    // the global name space.
    std::string description() const;

private:
    std::string _name;
    std::string _documentation;
    uint64_t _nextIndex = 0;
    std::vector<std::shared_ptr<TypeStructureField>> _fields;
    std::unordered_map<std::string, std::shared_ptr<TypeStructureField>> _fieldsByName;
};

} // namespace Korvid
