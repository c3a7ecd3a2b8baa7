#pragma once

#include <string>

namespace Korvid {

// A default value as KTL source writes it, kept as text: a KTLLiteralValue
// or a KTLLiteralList. Immutable and shared. Users tell the kinds apart by
// dynamic type, testing KTLLiteralValue first.
class KTLLiteral {
public:
    KTLLiteral(const KTLLiteral&) = delete;
    KTLLiteral& operator=(const KTLLiteral&) = delete;
    virtual ~KTLLiteral();

    // The literal spelled back as KTL source writes it.
    virtual std::string representation() const = 0;

protected:
    KTLLiteral() = default;
};

} // namespace Korvid
