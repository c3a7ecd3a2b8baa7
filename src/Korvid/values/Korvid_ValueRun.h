#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Korvid {

// Room for a run of value objects of one kind, made in one allocation by
// the kind's own factory. Each object is handed out sharing the ownership of
// the run (`std::shared_ptr<Value>(run, object)`), so the run lives while any
// of its objects does, and destroys them all with itself.
template <class Kind>
class ValueRun {
public:
    explicit ValueRun(uint64_t capacity) : _slots(new Slot[capacity]) {}
    ~ValueRun() {
        for (uint64_t i = 0; i < _made; ++i)
            std::launder(reinterpret_cast<Kind*>(&_slots[i]))->~Kind();
    }
    ValueRun(const ValueRun&) = delete;
    ValueRun& operator=(const ValueRun&) = delete;

    // The next object, in a slot below the capacity.
    template <class... Arguments>
    Kind* add(Arguments&&... arguments) {
        Kind* object = ::new (static_cast<void*>(&_slots[_made])) Kind(std::forward<Arguments>(arguments)...);
        ++_made;
        return object;
    }

private:
    struct Slot {
        alignas(Kind) unsigned char bytes[sizeof(Kind)];
    };
    std::unique_ptr<Slot[]> _slots;
    uint64_t _made = 0;
};

} // namespace Korvid
