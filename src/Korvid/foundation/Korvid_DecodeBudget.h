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
class DecodeBudget {
public:
    static constexpr uint64_t minimum = uint64_t(1) << 14;
    static constexpr uint64_t perByte = 2;
    static constexpr uint64_t unitBytes = 16;

    // The units of an object of `bytes` bytes and the slot that holds it.
    static constexpr uint64_t unitsOf(uint64_t bytes) { return (bytes + unitBytes - 1) / unitBytes + 1; }

    // The units of a decode of `inputSize` bytes.
    static uint64_t allowance(uint64_t inputSize);

    // Opens the budget of one decode over `inputSize` bytes on this thread for
    // as long as it lives. A reader called by another one (a value inside an
    // opcode, a type inside an any) joins its caller's budget instead.
    class Scope {
    public:
        explicit Scope(uint64_t inputSize);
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
};

} // namespace Korvid
