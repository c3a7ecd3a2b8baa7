#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Korvid {

// A run of value objects of one kind, made by the kind's own factory in one
// allocation. Each object is handed out sharing the ownership of the whole
// run, which lives while any of its objects does and destroys them all with
// itself.
template <class Kind>
class ValueRun {
public:
    // Longer runs are cut into runs of this length, so that one object kept
    // keeps little room alive with it.
    static constexpr uint64_t longest = 256;

    // Room for `capacity` objects.
    explicit ValueRun(uint64_t capacity) : _slots(std::make_shared<Slot[]>(capacity)) {}

    // The next object, below the capacity.
    template <class... Arguments>
    std::shared_ptr<Value> add(Arguments&&... arguments) {
        Slot& slot = _slots[_made++];
        Kind* object = ::new (static_cast<void*>(slot.bytes)) Kind(std::forward<Arguments>(arguments)...);
        slot.made = true;
        return std::shared_ptr<Value>(_slots, object);
    }

private:
    struct Slot {
        alignas(Kind) unsigned char bytes[sizeof(Kind)];
        bool made = false;
        ~Slot() {
            if (made)
                std::launder(reinterpret_cast<Kind*>(bytes))->~Kind();
        }
    };

    std::shared_ptr<Slot[]> _slots;
    uint64_t _made = 0;
};

} // namespace Korvid
