#include "Korvid_KTLFunction.h"

#include <utility>

namespace Korvid {

KTLFunction::KTLFunction(Private, std::shared_ptr<KTLFunctionPrototype> prototype, std::string documentation)
    : _prototype(std::move(prototype)), _documentation(std::move(documentation)) {}

std::shared_ptr<KTLFunction> KTLFunction::make(std::shared_ptr<KTLFunctionPrototype> prototype,
                                               std::string documentation) {
    return std::make_shared<KTLFunction>(Private(), std::move(prototype), std::move(documentation));
}

} // namespace Korvid
