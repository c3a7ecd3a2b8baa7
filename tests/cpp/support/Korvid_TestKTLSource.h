/*
 * Runs KTL text through one builder and one parse, and gathers the flag, the definitions and the
 * errors into a single value a test can inspect.
 */
#pragma once

#include "Korvid_Definitions.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLSourceMap.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::Test {

// The outcome of one parse of KTL sources.
struct KTLParseOutcome {
    bool ok = false;
    std::vector<std::string> errors;
    std::shared_ptr<KTLDefinitions> ktlDefinitions;
    std::shared_ptr<const Definitions> definitions;
};

// Parses the sources, each appended under its name, in order.
inline KTLParseOutcome parseKTL(const std::vector<std::pair<std::string, std::string>>& sources,
                                const std::shared_ptr<KTLSourceMap>& sourceMap = nullptr) {
    auto builder = KTLBuilder::make();
    for (const auto& [name, text] : sources)
        builder->append(name, text);
    auto report = KTLParseReport::make();
    KTLParseOutcome outcome;
    outcome.ok = KTLHelper::parse(builder, report, outcome.ktlDefinitions, outcome.definitions, sourceMap);
    // Errors are copied whatever the flag says, and as text, so the outcome does not need the
    // report after the return.
    for (const auto& error : report->errors())
        outcome.errors.push_back(error->representation());
    return outcome;
}

// The single source is named a.ktl, and no source map is filled.
inline KTLParseOutcome parseKTL(const std::string& text) { return parseKTL({{"a.ktl", text}}); }

} // namespace Korvid::Test
