#include "Korvid_KTLLiteralValue.h"

#include "Korvid_StringHelper.h"

#include <utility>

namespace Korvid {

KTLLiteralValue::KTLLiteralValue(Private, KTLLiteralDomain domain, std::string value)
    : _domain(domain), _value(std::move(value)) {}

std::shared_ptr<KTLLiteralValue> KTLLiteralValue::make(KTLLiteralDomain domain, std::string value) {
    return std::make_shared<KTLLiteralValue>(Private(), domain, std::move(value));
}

std::string KTLLiteralValue::representation() const {
    switch (_domain) {
    case KTLLiteralDomain::None: return "";
    case KTLLiteralDomain::String: return "\"" + StringHelper::quoted(_value, '"') + "\"";
    case KTLLiteralDomain::UUId: return "{" + _value + "}";
    case KTLLiteralDomain::EnumerationCase: return "." + _value;
    default: return _value;
    }
}

} // namespace Korvid
