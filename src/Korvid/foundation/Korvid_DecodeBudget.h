#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// The work one decode of outside input may do beyond what its bytes pay for.
// Most of what a reader makes costs input bytes, so the input bounds it; what
// costs none (values encoded in no bytes, components a text leaves out, ...)
// draws from this budget, which every reader reached by the decode shares:
// per-container bounds alone let a few bytes per container buy a million
// objects each. A unit is about `unitBytes` of memory made (the slot that
// holds a value, or a share of an object): what a reader draws is weighed by
// what it makes, so that no unit stands for much more than a tenth of a
// microsecond of work. The budget is `perByte` units a byte of input, and
// never less than `minimum`, which keeps the work of a short hostile input
// to a few milliseconds.
//
// Apart from that work, a decode may bound the memory it builds: a reader
// counts what it makes of bytes it read (container slots and nodes at their
// size in memory, texts and bytes at their length, and for each element the
// share a binding makes of it) against the limit of the decode, so that a
// few bytes per element cannot build many times the input's size. That
// limit is builtPerByte bytes a byte of input, never less than
// builtMinimum, and never more than the cap the opener of the decode gave.
class DecodeBudget {
public:
    static constexpr uint64_t minimum = uint64_t(1) << 14;
    static constexpr uint64_t perByte = 2;
    static constexpr uint64_t unitBytes = 16;
    static constexpr uint64_t unlimited = ~uint64_t(0);
    static constexpr uint64_t builtPerByte = 16;
    static constexpr uint64_t builtMinimum = uint64_t(16) << 20;

    // The units of an object of `bytes` bytes and the slot that holds it.
    static constexpr uint64_t unitsOf(uint64_t bytes) { return (bytes + unitBytes - 1) / unitBytes + 1; }

    // The units of a decode of `inputSize` bytes.
    static uint64_t allowance(uint64_t inputSize);

    // The bytes the allocator holds for a block of `bytes`: its header
    // added, rounded up to 16, at least 32.
    static constexpr uint64_t heapBytes(uint64_t bytes) {
        const uint64_t held = (bytes + 8 + 15) & ~uint64_t(15);
        return held < 32 ? 32 : held;
    }

    // The memory a decode of `inputSize` bytes may build under `cap`:
    // builtPerByte bytes a byte, at least builtMinimum, at most `cap`.
    static uint64_t memoryLimit(uint64_t inputSize, uint64_t cap);

    // Opens the budget of one decode over `inputSize` bytes on this thread for
    // as long as it lives, building at most memoryLimit(inputSize, `cap`)
    // bytes (no bound without a cap). A reader called by another one (a
    // value inside an opcode, a type inside an any) joins its caller's
    // budget instead.
    class Scope {
    public:
        explicit Scope(uint64_t inputSize, uint64_t cap = unlimited);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool _opened = false;
    };

    // Draws `units` from the budget open on this thread (none open: nothing
    // is counted). Past it raises GeneralErrors 0 "the work of a decode of
    // <size> bytes exceeds its budget of <units> [<operation>]." under
    // `component`.
    static void draw(uint64_t units, const std::string& component, const char* operation);
    // Raises the same Error when `units` exceed what is left, drawing
    // nothing: a container that announces more elements of no bytes than the
    // budget holds is refused before any is made.
    static void check(uint64_t units, const std::string& component, const char* operation);

    // Counts `bytes` of memory the decode open on this thread builds (none
    // open: nothing is counted). Past its limit raises GeneralErrors 0 "the
    // memory a decode of <size> bytes builds exceeds its limit of <limit>
    // bytes [<operation>]." under `component`; a reader counts a
    // container's room before it takes it, so a refused one is never made.
    static void build(uint64_t bytes, const std::string& component, const char* operation);

    // The bytes a binding makes of each element of a container a decode
    // builds (an object and its place in a list, set or dict), counted with
    // the element's slot or node; 0 (the default) where none is made. The
    // Python module sets it when it loads.
    static void setElementShare(uint64_t bytes);
    static uint64_t elementShare();

    // Test hook: a decode opened with a memory limit builds at most `limit`
    // bytes, so that tests can pass the limit with little memory (0
    // restores the limits given).
    static void setMemoryLimitForTesting(uint64_t limit);
};

} // namespace Korvid
