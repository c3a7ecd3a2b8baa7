#pragma once

#include "Korvid_Type.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvid {

// variant<T0, T1, ...> (code 26): one value of one of 1 to 256 distinct
// alternatives. The declared order makes the id, the texts and the indexes;
// sortedTypes (by type code) serves the conversion of foreign values.
class TypeVariant : public Type {
public:
    ~TypeVariant() override;

    // Refuses an empty list, more than 256 alternatives, then the first
    // concept-like or repeated alternative.
    static std::shared_ptr<TypeVariant> make(std::vector<std::shared_ptr<Type>> types);
    static std::shared_ptr<TypeVariant> cast(const std::shared_ptr<Type>& type);

    // The alternatives joined with "|": int64|string.
    std::string representationIn(const NameSpace& nameSpace) const override;
    // variant<int64, string>
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    const std::vector<std::shared_ptr<Type>>& types() const { return _types; }
    const std::vector<std::shared_ptr<Type>>& sortedTypes() const { return _sortedTypes; }

    // Same object, or same code and runtime id.
    bool contains(const std::shared_ptr<Type>& type) const;
    // The declared position of the first matching alternative.
    std::optional<uint8_t> queryIndex(const std::shared_ptr<Type>& type) const;

private:
    TypeVariant(std::vector<std::shared_ptr<Type>> types, const UUId& runtimeId);

    std::vector<std::shared_ptr<Type>> _types;
    std::vector<std::shared_ptr<Type>> _sortedTypes;
};

} // namespace Korvid
