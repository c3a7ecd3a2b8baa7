#pragma once

#include <cstdint>

namespace Korvid {

// What a commit does to the history. Held in 32 bits; a value read from
// storage outside the four is kept as it is (and displays as "???").
enum class CommitType : int32_t {
    Mutations = 0, // data: the encoded opcodes; target: invalid
    Disable = 1,   // target: the commit whose mutations are skipped from here on
    Enable = 2,    // target: the commit whose mutations apply again
    Merge = 3,     // parent and target: the two diverged commits it joins
};

} // namespace Korvid
