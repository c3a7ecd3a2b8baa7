#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid {

// Lets go of the members of objects being destroyed without recursing
// without bound. Each destructor that lets go of members holds a `Scope`:
// the first levels of nested objects are freed as they come, and past them
// the last shares are queued and freed one after the other by the release
// that queued first. Releasing a value or a type nested a million deep then
// takes the stack of a few levels, and a shallow one costs next to nothing.
template <class Object>
class ReleaseQueue {
    struct State {
        uint64_t levels = 0;
        std::vector<std::shared_ptr<Object>>* pending = nullptr;
    };

public:
    class Scope {
    public:
        Scope() noexcept : _state(tState) { ++_state.levels; }
        ~Scope() { --_state.levels; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        void release(std::shared_ptr<Object>& member) noexcept {
            // Shared elsewhere (or null), or not deep yet: freed here.
            if (member.use_count() != 1 || _state.levels <= kFreedAsTheyCome) {
                member.reset();
                return;
            }
            if (_state.pending != nullptr) {
                _state.pending->push_back(std::move(member));
                return;
            }
            std::vector<std::shared_ptr<Object>> pending;
            _state.pending = &pending;
            pending.push_back(std::move(member));
            while (!pending.empty()) {
                // Out of the queue before it is freed: its members join the queue.
                std::shared_ptr<Object> last = std::move(pending.back());
                pending.pop_back();
                last.reset();
            }
            _state.pending = nullptr;
        }

    private:
        State& _state;
    };

private:
    static constexpr uint64_t kFreedAsTheyCome = 32;

    // Plain data, so nothing is left to destroy at thread or process exit.
    static inline thread_local State tState;
};

} // namespace Korvid
