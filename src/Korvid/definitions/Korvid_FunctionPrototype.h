#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

class Type;
class Value;

// A function's signature: its name, its parameters as ordered (name, type)
// pairs with unique names, and its return type (void when it returns
// nothing). Every call is checked against it on the way in and out. Types
// match only when they are the same type: no widening, and `any` is met by
// `any` alone.
class FunctionPrototype {
    struct Private {
        explicit Private() = default;
    };

public:
    using Parameter = std::pair<std::string, std::shared_ptr<Type>>;
    using Parameters = std::vector<Parameter>;

    FunctionPrototype(Private, std::string name, Parameters parameters, std::shared_ptr<Type> returnType);

    // Checks the function name, then each parameter's name and uniqueness
    // in order; the types are taken as they are.
    static std::shared_ptr<FunctionPrototype> make(const std::string& name, Parameters parameters,
                                                   std::shared_ptr<Type> returnType);
    // Parameters named p0, p1, ...; nothing is checked.
    static std::shared_ptr<FunctionPrototype> makeFromTypes(const std::string& name,
                                                            const std::vector<std::shared_ptr<Type>>& types,
                                                            std::shared_ptr<Type> returnType);

    // add(a: int64, b: int64) -> int64
    std::string representation() const;

    // The count first (no type is looked at), then the first argument whose
    // type is not its parameter's.
    void checkArguments(const std::vector<std::shared_ptr<Value>>& arguments) const;
    // Returns `result` when it is of the return type.
    std::shared_ptr<Value> checkResult(const std::shared_ptr<Value>& result) const;
    // checkResult of the void value: succeeds exactly for a void return type.
    std::shared_ptr<Value> checkVoidResult() const;
    // Same return type and parameter count, and at each position this
    // prototype's parameter type is `any` or equals the other's. Names are
    // ignored; not symmetric where `any` is involved.
    bool isCompatible(const std::shared_ptr<FunctionPrototype>& other) const;

    const std::string& name() const { return _name; }
    const Parameters& parameters() const { return _parameters; }
    const std::shared_ptr<Type>& returnType() const { return _returnType; }

private:
    std::string _name;
    Parameters _parameters;
    std::shared_ptr<Type> _returnType;
};

} // namespace Korvid
