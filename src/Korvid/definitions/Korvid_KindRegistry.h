#pragma once

#include "Korvid_TypeErrors.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Korvid {

// One kind of declaration in a registry, ordered by runtime id. `name` is
// the kind word that unregistered-id errors print.
template <typename T>
struct KindRegistry {
    std::string name;
    std::map<UUId, std::shared_ptr<T>> entries;

    explicit KindRegistry(std::string kindName) : name(std::move(kindName)) {}

    // A null entry counts as a miss.
    std::shared_ptr<T> query(const UUId& runtimeId) const {
        auto found = entries.find(runtimeId);
        return found == entries.end() ? nullptr : found->second;
    }

    std::shared_ptr<T> check(const std::string& component, const std::string& context,
                             const UUId& runtimeId) const {
        if (auto entry = query(runtimeId))
            return entry;
        throw TypeErrors::unregistered(component, context, runtimeId, name);
    }

    bool contains(const UUId& runtimeId) const { return query(runtimeId) != nullptr; }
};

} // namespace Korvid
