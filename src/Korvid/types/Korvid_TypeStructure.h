#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class TypeStructureDescriptor;
class TypeStructureField;

// A declared record type (code 28): named fields in declaration order, field
// k at index k. Immutable: fields added to the descriptor afterwards never
// reach it.
class TypeStructure : public Type {
public:
    // Use make; public only for std::make_shared.
    TypeStructure(TypeName typeName, const UUId& runtimeId, const TypeStructureDescriptor& descriptor);
    ~TypeStructure() override;

    // The qualified name.
    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    // The fields seen from the structure's own name space, then ":" and the
    // qualified name: {a:Point, w:int64=2}:App::Line.
    std::string description() const override;
    // Fields and name both seen from `nameSpace`.
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    // Freezes the descriptor's documentation and fields (the field objects
    // are shared); validates nothing. The registry computes the id.
    static std::shared_ptr<TypeStructure> make(TypeName typeName, const UUId& runtimeId,
                                               const std::shared_ptr<TypeStructureDescriptor>& descriptor);
    // Raises TypeErrors::kindMismatch unless the code is struct.
    static std::shared_ptr<TypeStructure> cast(const std::shared_ptr<Type>& type);
    // Every structure of the map, each after the structures its field types
    // use. A used structure missing from the map throws std::out_of_range.
    static std::vector<std::shared_ptr<TypeStructure>> dependencyOrder(
        const std::map<UUId, std::shared_ptr<TypeStructure>>& structures);

    const TypeName& typeName() const { return _typeName; }
    const std::string& documentation() const { return _documentation; }
    // In declaration order.
    const std::vector<std::shared_ptr<TypeStructureField>>& fields() const { return _fields; }

    // One field per distinct name (the first of a repeated name), sorted by
    // name in byte order: the member order of the JSON form.
    const std::vector<std::shared_ptr<TypeStructureField>>& fieldsInNameOrder() const { return _fieldsInNameOrder; }

    // The field of that name, or null.
    std::shared_ptr<TypeStructureField> query(const std::string& name) const;
    // The field of that name; raises TypeErrors::fieldNotDefined.
    std::shared_ptr<TypeStructureField> check(const std::string& name) const;
    // Every field is a bool or a number (true without fields).
    bool isCompact() const;

private:
    TypeName _typeName;
    std::string _documentation;
    std::vector<std::shared_ptr<TypeStructureField>> _fields;
    std::unordered_map<std::string, std::shared_ptr<TypeStructureField>> _fieldsByName;
    std::vector<std::shared_ptr<TypeStructureField>> _fieldsInNameOrder;
};

} // namespace Korvid
