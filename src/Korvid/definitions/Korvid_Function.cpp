/*
 * Runs a body supplied by a derived class between its prototype's two checks, entering it only
 * once checkArguments has returned.
 */
#include "Korvid_Function.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_Value.h"

namespace Korvid {

namespace {
const std::string kFunctionComponent = "Korvid.Function";
} // namespace

Function::Function(std::shared_ptr<FunctionPrototype> prototype, std::string documentation)
    : _prototype(std::move(prototype)), _documentation(std::move(documentation)) {
    // Tests the member, as the parameter has been moved from by now.
    if (!StringHelper::isValidDocumentation(_documentation))
        throw TypeErrors::invalidDocumentation(kFunctionComponent);
}

Function::~Function() = default;

std::shared_ptr<Value> Function::call(const std::vector<std::shared_ptr<Value>>& arguments) {
    _prototype->checkArguments(arguments);
    // The caller receives what checkResult returns.
    return _prototype->checkResult(invoke(arguments));
}

std::string Function::representation() const { return _prototype->representation(); }

} // namespace Korvid
