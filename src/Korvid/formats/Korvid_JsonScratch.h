#pragma once

#include <cstddef>

namespace Korvid {

// Room for one call of a JSON reader or writer, kept on the thread from one
// call to the next: fresh memory costs a page fault per page written, more
// than the work that fills it. Room grown past `keptSize` (as `Room::size`
// measures it) is let go; a call made while the room is in use gets room of
// its own. `Room` offers static `size(const T&)` and `clear(T&)`.
template <class T, class Room>
class JsonScratch {
public:
    explicit JsonScratch(std::size_t keptSize) : _keptSize(keptSize), _shared(!inUse()) {
        if (_shared)
            inUse() = true;
    }
    ~JsonScratch() {
        if (!_shared)
            return;
        T& kept = shared();
        if (Room::size(kept) > _keptSize)
            kept = T();
        else
            Room::clear(kept);
        inUse() = false;
    }
    JsonScratch(const JsonScratch&) = delete;
    JsonScratch& operator=(const JsonScratch&) = delete;

    T& get() { return _shared ? shared() : _own; }

private:
    static T& shared() {
        thread_local T kept;
        return kept;
    }
    static bool& inUse() {
        thread_local bool used = false;
        return used;
    }

    const std::size_t _keptSize;
    const bool _shared;
    T _own;
};

} // namespace Korvid
