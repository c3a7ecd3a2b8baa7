#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class FunctionPrototype;
class Value;

// A typed callable. Whoever registers a function derives from this class
// and supplies `invoke`; `call` runs it between the prototype's argument
// and result checks.
class Function {
public:
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;

    virtual ~Function();

    // checkArguments, invoke, checkResult. A failing body's error passes
    // through unchanged; a wrong result is reported after the body has run.
    std::shared_ptr<Value> call(const std::vector<std::shared_ptr<Value>>& arguments);

    // The prototype's text.
    std::string representation() const;

    const std::shared_ptr<FunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

protected:
    // Refuses documentation that is not valid UTF-8 or holds three double
    // quotes in a row (TypeErrors::invalidDocumentation).
    Function(std::shared_ptr<FunctionPrototype> prototype, std::string documentation);

    // The body; the arguments have already been checked.
    virtual std::shared_ptr<Value> invoke(const std::vector<std::shared_ptr<Value>>& arguments) = 0;

private:
    std::shared_ptr<FunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
