// The connections a child made by os.fork finds closed.
#pragma once

#include <functional>
#include <memory>

// Each connection registered here is closed in a forked child, its
// descriptor only (no shutdown): the socket is the parent's, whose
// connection goes on, and a request of the child's would take the parent's
// replies (or give the parent the child's). No thread is inside a request
// at the fork but the one in a call that let go of the interpreter lock,
// which `close` must not wait for. Called with the interpreter lock, which
// guards the list; `close` runs while `alive` lives.
void P_KorvidCloseInChildren(std::weak_ptr<const void> alive, std::function<void()> close);

template <class Connection>
void P_KorvidCloseInChildren(const std::shared_ptr<Connection>& connection) {
    P_KorvidCloseInChildren(connection, [weak = std::weak_ptr<Connection>(connection)] {
        if (const auto held = weak.lock())
            held->close();
    });
}
