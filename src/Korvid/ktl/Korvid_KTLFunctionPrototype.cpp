#include "Korvid_KTLFunctionPrototype.h"

#include <utility>

namespace Korvid {

KTLFunctionPrototype::KTLFunctionPrototype(Private, std::string name, Parameters parameters,
                                           std::shared_ptr<KTLType> returnType)
    : _name(std::move(name)), _parameters(std::move(parameters)), _returnType(std::move(returnType)) {}

std::shared_ptr<KTLFunctionPrototype> KTLFunctionPrototype::make(std::string name, Parameters parameters,
                                                                 std::shared_ptr<KTLType> returnType) {
    return std::make_shared<KTLFunctionPrototype>(Private(), std::move(name), std::move(parameters),
                                                  std::move(returnType));
}

} // namespace Korvid
