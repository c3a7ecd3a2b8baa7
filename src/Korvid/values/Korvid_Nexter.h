#pragma once

#include <memory>

namespace Korvid {

class Value;

// The successor of a value: a value of the same type (for a variant, of the
// held alternative's type) that differs from the given one in one small,
// predictable step. Numbers count up with wrap-around, texts and blobs grow
// by one element, containers gain or change one member. The given value is
// never changed: containers give a deep copy carrying the change.
class Nexter {
public:
    Nexter() = delete;

    // `value` must not be null. A concept, club or any_concept value (or any
    // code beyond) raises PanicErrors::unhandledType; failures of the value
    // operations used (a key over a club, a vec without components) pass on.
    static std::shared_ptr<Value> next(const std::shared_ptr<Value>& value);
};

} // namespace Korvid
