#pragma once

#include <atomic>
#include <memory>

namespace Korvid {

// A cooperative stop flag shared by a host (a signal handler may set it),
// the commit database server and every client's request loop: set once,
// never reset; loads and stores are sequentially consistent and lock-free.
class Cancelation {
public:
    Cancelation() = default;
    static std::shared_ptr<Cancelation> make();

    void cancel() { _requested.store(true); }
    bool requested() const { return _requested.load(); }

private:
    std::atomic<bool> _requested{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

} // namespace Korvid
