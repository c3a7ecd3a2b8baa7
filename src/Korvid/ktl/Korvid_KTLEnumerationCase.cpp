#include "Korvid_KTLEnumerationCase.h"

#include <utility>

namespace Korvid {

KTLEnumerationCase::KTLEnumerationCase(Private, std::string name, std::string documentation)
    : _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<KTLEnumerationCase> KTLEnumerationCase::make(std::string name, std::string documentation) {
    return std::make_shared<KTLEnumerationCase>(Private(), std::move(name), std::move(documentation));
}

std::string KTLEnumerationCase::representation() const { return "." + _name; }

} // namespace Korvid
