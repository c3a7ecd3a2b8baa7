#pragma once

// Tables of inputs a decoder refuses, with the error each one must raise.

#include "Korvid_TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvidTest {

struct Refusal {
    const char* what;
    std::string input;
    std::string domain;
    int64_t code;
    std::string message;
};

// Decodes every input; errors of `domain` must also carry `component`.
template <class Decode>
void expectRefusals(const std::vector<Refusal>& refusals, const Decode& decode, const std::string& component,
                    const std::string& domain) {
    for (const auto& r : refusals) {
        const Korvid::Error e = caught([&] { decode(r.input); });
        EXPECT_EQ(e.domain(), r.domain) << r.what;
        EXPECT_EQ(e.code(), r.code) << r.what;
        EXPECT_EQ(e.message(), r.message) << r.what;
        if (r.domain == domain) {
            EXPECT_EQ(e.component(), component) << r.what;
        }
    }
}

} // namespace KorvidTest
