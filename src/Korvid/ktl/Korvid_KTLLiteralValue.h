#pragma once

#include "Korvid_KTLLiteral.h"
#include "Korvid_KTLLiteralDomain.h"

#include <memory>
#include <string>

namespace Korvid {

// One scalar literal: its domain and its text without decoration (a string's
// decoded content, a uuid without braces, a case name without its point).
class KTLLiteralValue final : public KTLLiteral {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLLiteralValue(Private, KTLLiteralDomain domain, std::string value);

    // Checks nothing: a domain outside 0..7 is kept (the writer refuses it).
    static std::shared_ptr<KTLLiteralValue> make(KTLLiteralDomain domain, std::string value);

    KTLLiteralDomain domain() const { return _domain; }
    const std::string& value() const { return _value; }

    // None: empty; String: quoted and escaped; UUId: braced; case: ".name";
    // the others: the text.
    std::string representation() const override;

private:
    KTLLiteralDomain _domain;
    std::string _value;
};

} // namespace Korvid
