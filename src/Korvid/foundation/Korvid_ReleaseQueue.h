#pragma once

#include <memory>
#include <vector>

namespace Korvid {

// Lets go of the members of an object being destroyed without recursing into
// them: while one release runs on a thread, the last shares of nested objects
// are queued and freed by it one after the other. Releasing a value or a type
// nested a million deep then takes the stack of one level.
template <class Object>
class ReleaseQueue {
public:
    static void release(std::shared_ptr<Object>& member) noexcept {
        if (member.use_count() != 1) {
            // Shared elsewhere (or null): only a count goes down here.
            member.reset();
            return;
        }
        if (_pending != nullptr) {
            _pending->push_back(std::move(member));
            return;
        }
        std::vector<std::shared_ptr<Object>> pending;
        _pending = &pending;
        pending.push_back(std::move(member));
        while (!pending.empty()) {
            // Out of the queue before it is freed: its members join the queue.
            std::shared_ptr<Object> last = std::move(pending.back());
            pending.pop_back();
            last.reset();
        }
        _pending = nullptr;
    }

private:
    // The queue of the release running on this thread; a plain pointer, so
    // nothing is left to destroy at thread or process exit.
    static inline thread_local std::vector<std::shared_ptr<Object>>* _pending = nullptr;
};

} // namespace Korvid
