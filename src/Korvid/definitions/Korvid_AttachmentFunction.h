#pragma once

#include <memory>
#include <string>

namespace Korvid {

class FunctionPrototype;

// A typed function whose body works on documents through an access object
// it receives besides its declared arguments. The prototype does not list
// that object. Derive from AttachmentGettingFunction (reading) or
// AttachmentMutatingFunction (writing).
class AttachmentFunction {
public:
    AttachmentFunction(const AttachmentFunction&) = delete;
    AttachmentFunction& operator=(const AttachmentFunction&) = delete;

    virtual ~AttachmentFunction();

    // The signature, the access object first.
    virtual std::string representation() const = 0;

    const std::shared_ptr<FunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

protected:
    // Refuses documentation that is not valid UTF-8 or holds three double
    // quotes in a row (TypeErrors::invalidDocumentation).
    AttachmentFunction(std::shared_ptr<FunctionPrototype> prototype, std::string documentation);

    // name(<first>, a: T, ...) -> R
    std::string signature(const std::string& first) const;

private:
    std::shared_ptr<FunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
