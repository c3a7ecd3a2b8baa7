#pragma once

#include "Korvid_Value.h"

#include <algorithm>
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

    // No room: the first `ensureRoom` makes some.
    ValueRun() = default;
    // Room for `capacity` objects.
    // The slots are not zeroed first: only their flags are written.
    explicit ValueRun(uint64_t capacity)
        : _slots(std::make_shared_for_overwrite<Slot[]>(capacity)), _capacity(capacity) {}

    // Room for the next object: a full run is replaced by a new one, with
    // room for the `coming` objects of the caller (the next one included)
    // but at least twice the room of the full one, and at most `longest`.
    // A reader keeping one run from value to value so makes its short
    // containers and lone values in shared runs.
    void ensureRoom(uint64_t coming) {
        if (_made < _capacity)
            return;
        *this = ValueRun(std::min(longest, std::max(coming, 2 * _capacity)));
    }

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
    uint64_t _capacity = 0;
    uint64_t _made = 0;
};

} // namespace Korvid
