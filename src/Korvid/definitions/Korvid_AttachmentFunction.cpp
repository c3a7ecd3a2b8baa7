/*
 * Pairs a function prototype with its documentation and writes a signature that starts with an
 * extra parameter given by the caller. Documentation that fails the StringHelper check makes the
 * constructor throw.
 */
#include "Korvid_AttachmentFunction.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"

#include <vector>

namespace Korvid {

namespace {
const std::string kAttachmentFunctionComponent = "Korvid.AttachmentFunction";
} // namespace

AttachmentFunction::AttachmentFunction(std::shared_ptr<FunctionPrototype> prototype, std::string documentation)
    : _prototype(std::move(prototype)), _documentation(std::move(documentation)) {
    // Tests the member, because the parameter has already been moved from.
    if (!StringHelper::isValidDocumentation(_documentation))
        throw TypeErrors::invalidDocumentation(kAttachmentFunctionComponent);
}

AttachmentFunction::~AttachmentFunction() = default;

std::string AttachmentFunction::signature(const std::string& first) const {
    // The first item is used as given: "x: T" before a parameter n of type U, on f returning V,
    // gives "f(x: T, n: U) -> V".
    std::vector<std::string> items{first};
    items.reserve(_prototype->parameters().size() + 1);
    for (const auto& [name, type] : _prototype->parameters())
        items.push_back(name + ": " + type->representation());
    return _prototype->name() + "(" + StringHelper::join(items, ", ") + ") -> " +
           _prototype->returnType()->representation();
}

} // namespace Korvid
