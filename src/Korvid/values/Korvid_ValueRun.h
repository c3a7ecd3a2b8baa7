#pragma once

#include "Korvid_Value.h"
#include "Korvid_ValueRunBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Korvid {

// A run of value objects of one kind, made by the kind's own factory in one
// block of room. Each object is handed out sharing the ownership of the whole
// run, which lives while any of its objects does and destroys them all with
// itself. A kind that is not a value itself but holds one with its parts
// (a structure with its fields) hands out that value, named by `value()`.
template <class Kind>
class ValueRun {
public:
    // Longer runs are cut into runs of this length (64 KiB of objects, at
    // least 16 of them), so that one object kept keeps little room alive
    // with it, while the blocks stay few: each is a large request, which
    // costs the heap a sweep of the room let go before it.
    static constexpr uint64_t longest = std::max<uint64_t>(16, 65536 / sizeof(Kind));

    // No room: the first `ensureRoom` makes some.
    ValueRun() = default;
    // Room for `capacity` objects. The room is not zeroed first: the block
    // counts the objects made, which are made in order, and destroys those.
    explicit ValueRun(uint64_t capacity) : _capacity(capacity) {
        const bool kept = kFullRunsKept && capacity == longest;
        void* room = kept ? ValueRunBlocks::take()
                          : ::operator new(kHead + capacity * sizeof(Kind), std::align_val_t{kAlign});
        _head = ::new (room) Head;
        // Should the count of references find no room, the block is let go.
        _block = std::shared_ptr<Head>(_head, Release{kept});
    }

    // Two runs filling one block would make two objects in one place.
    ValueRun(const ValueRun&) = delete;
    ValueRun& operator=(const ValueRun&) = delete;
    ValueRun(ValueRun&&) = default;
    ValueRun& operator=(ValueRun&&) = default;

    // Room for the next object: a full run is replaced by a new one, with
    // room for the `coming` objects of the caller (the next one included)
    // but at least twice the room of the full one, and at most `longest`.
    // A reader keeping one run from value to value so makes its short
    // containers and lone values in shared runs.
    void ensureRoom(uint64_t coming) {
        if (_head && _head->made < _capacity)
            return;
        *this = ValueRun(std::min(longest, std::max(coming, 2 * _capacity)));
    }

    // The next object, below the capacity.
    template <class... Arguments>
    std::shared_ptr<Value> add(Arguments&&... arguments) {
        Kind* object = ::new (static_cast<void*>(slot(_head, _head->made))) Kind(std::forward<Arguments>(arguments)...);
        ++_head->made;
        if constexpr (std::is_base_of_v<Value, Kind>)
            return std::shared_ptr<Value>(_block, object);
        else
            return std::shared_ptr<Value>(_block, object->value());
    }

private:
    // The count of objects made, at the start of the block, which the
    // objects follow with no per-object flag.
    struct Head {
        uint64_t made = 0;
    };
    static constexpr std::size_t kAlign = std::max(alignof(Kind), alignof(Head));
    static constexpr std::size_t kHead = (sizeof(Head) + kAlign - 1) / kAlign * kAlign;
    // Whether a run of the longest length fits the blocks that are kept
    // between runs (see ValueRunBlocks), where it is made.
    static constexpr bool kFullRunsKept =
        kHead + longest * sizeof(Kind) <= ValueRunBlocks::bytes && kAlign <= ValueRunBlocks::alignment;

    static unsigned char* slot(Head* head, uint64_t index) {
        return reinterpret_cast<unsigned char*>(head) + kHead + index * sizeof(Kind);
    }

    struct Release {
        // Whether the block is one of ValueRunBlocks.
        bool kept;
        void operator()(Head* head) const {
            for (uint64_t i = 0; i < head->made; ++i)
                std::launder(reinterpret_cast<Kind*>(slot(head, i)))->~Kind();
            head->~Head();
            if (kept)
                ValueRunBlocks::give(head);
            else
                ::operator delete(static_cast<void*>(head), std::align_val_t{kAlign});
        }
    };

    std::shared_ptr<Head> _block;
    Head* _head = nullptr;
    uint64_t _capacity = 0;
};

// The runs a value class keeps to itself (of its objects joined with their
// parts), held by a reader from value to value. Only the class knows what
// they are: it names them `Kept` and makes them at their first use.
template <class Kept>
class ValueRunsOf {
public:
    ValueRunsOf() = default;
    ValueRunsOf(const ValueRunsOf&) = delete;
    ValueRunsOf& operator=(const ValueRunsOf&) = delete;

    // Where `Kept` is known.
    Kept& kept() {
        if (!_kept)
            _kept = Owned(new Kept(), [](Kept* kept) { delete kept; });
        return *_kept;
    }

private:
    // Let go through the function of the class's own making, so that the
    // holder's users need not know `Kept`.
    using Owned = std::unique_ptr<Kept, void (*)(Kept*)>;
    Owned _kept{nullptr, nullptr};
};

} // namespace Korvid
