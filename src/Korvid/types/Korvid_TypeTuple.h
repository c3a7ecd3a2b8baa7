#pragma once

#include "Korvid_Type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// tuple<T0, T1, ...> (code 19): a fixed sequence of members, possibly none.
class TypeTuple : public Type {
public:
    ~TypeTuple() override;

    // Refuses the first concept-like member (expectedKey).
    static std::shared_ptr<TypeTuple> make(std::vector<std::shared_ptr<Type>> types);
    // `count` times the one type.
    static std::shared_ptr<TypeTuple> make(const std::shared_ptr<Type>& type, uint64_t count);
    static std::shared_ptr<TypeTuple> cast(const std::shared_ptr<Type>& type);

    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::vector<std::shared_ptr<Type>>& types() const { return _types; }

private:
    TypeTuple(std::vector<std::shared_ptr<Type>> types, const UUId& runtimeId);

    std::vector<std::shared_ptr<Type>> _types;
};

} // namespace Korvid
