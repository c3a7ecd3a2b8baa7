#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class TypeEnumerationCase;
class TypeEnumerationDescriptor;

// A declared type whose values are one of an ordered list of named cases
// (code 27). A case's position is its index, which fits one byte. Immutable:
// cases added to the descriptor afterwards never reach it.
class TypeEnumeration : public Type {
public:
    // Use make; public only for std::make_shared.
    TypeEnumeration(TypeName typeName, const UUId& runtimeId, const TypeEnumerationDescriptor& descriptor);
    ~TypeEnumeration() override;

    // The qualified name.
    std::string representationIn(const NameSpace& nameSpace) const override;
    // "{.A, .B}:" followed by the name qualified against `nameSpace`.
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    // Freezes the descriptor's documentation and cases (the case objects are
    // shared); validates nothing.
    static std::shared_ptr<TypeEnumeration> make(TypeName typeName, const UUId& runtimeId,
                                                 const std::shared_ptr<TypeEnumerationDescriptor>& descriptor);
    // Raises TypeErrors::kindMismatch unless the code is enum.
    static std::shared_ptr<TypeEnumeration> cast(const std::shared_ptr<Type>& type);

    const TypeName& typeName() const { return _typeName; }
    const std::string& documentation() const { return _documentation; }
    // In declaration order.
    const std::vector<std::shared_ptr<TypeEnumerationCase>>& cases() const { return _cases; }

    // The case of that name, or null.
    std::shared_ptr<TypeEnumerationCase> query(const std::string& name) const;
    // The case of that name; raises TypeErrors::caseNotDefined with `context`.
    std::shared_ptr<TypeEnumerationCase> check(const std::string& context, const std::string& name) const;
    // The case at `index`; raises TypeErrors::caseIndexNotDefined with `context`.
    std::shared_ptr<TypeEnumerationCase> caseAt(const std::string& context, uint8_t index) const;
    // The position of the case of that name, matched by name so that a case of
    // another enumeration finds its namesake here; raises caseNotDefined.
    uint8_t index(const std::shared_ptr<TypeEnumerationCase>& enumerationCase) const;

private:
    TypeName _typeName;
    std::string _documentation;
    std::vector<std::shared_ptr<TypeEnumerationCase>> _cases;
    std::unordered_map<std::string, std::shared_ptr<TypeEnumerationCase>> _casesByName;
};

} // namespace Korvid
