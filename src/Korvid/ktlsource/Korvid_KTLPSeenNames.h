/*
 * Finds names used more than once in a list and reports each repeat together with the place of the
 * first use. Each check function creates its own HashSeen, so names are compared only within the
 * list it was given. The order of calls matters: visit selects the first occurrence that report
 * then writes, so report has to follow the visit of the same name.
 */
#pragma once

#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPReporting.h"

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

// Included only by the duplicate checkers: the first occurrence of a name
// and the scopes that compare names.
namespace Korvid::KTLP {

// The common procedure: the first occurrence of a text is kept; every later
// one is reported at its own token, naming the first one's location.
template <class Table>
class Seen {
public:
    explicit Seen(const std::shared_ptr<KTLBuilder>& builder) : _builder(builder) {}

    // True when `text` was new.
    bool visit(const std::string& text, const antlr4::Token* token) {
        // emplace leaves an existing entry untouched, so found->second is the token of the first
        // occurrence whether or not this text was new.
        auto [found, inserted] = _table.emplace(text, token);
        _first = found->second;
        return inserted;
    }

    void report(const std::shared_ptr<KTLParseReport>& report, const antlr4::Token* at, const std::string& message) {
        std::ostringstream text;
        // The message comes without a final period, because writeErrorLocation adds the location
        // and the period.
        text << message;
        writeErrorLocation(text, _builder, _first);
        reportAt(report, _builder, at, text.str());
    }

private:
    // Held by reference, so the shared_ptr given to the constructor must outlive this object.
    const std::shared_ptr<KTLBuilder>& _builder;
    Table _table;
    // Null until the first visit, and replaced by every visit.
    const antlr4::Token* _first = nullptr;
};

using HashSeen = Seen<std::unordered_map<std::string, const antlr4::Token*>>;

template <class Functions>
inline void checkFunctions(const Functions& functions, const std::shared_ptr<KTLBuilder>& builder,
                    const std::shared_ptr<KTLParseReport>& report) {
    HashSeen seen(builder);
    // Functions clash when their whole representation() is equal, which is also the text shown in
    // the message.
    for (const auto& function : functions)
        if (!seen.visit(function->representation(), function->nameToken))
            seen.report(report, function->nameToken, "The function " + function->representation() + " is already defined");
}

template <class Function>
void checkParameters(const Function& function, const std::shared_ptr<KTLBuilder>& builder,
                     const std::shared_ptr<KTLParseReport>& report) {
    HashSeen seen(builder);
    for (const auto& parameter : function.parameters)
        if (!seen.visit(parameter->name(), parameter->identifier))
            seen.report(report, parameter->identifier,
                        "The function parameter " + parameter->name() + " is already defined");
}

template <class Pools>
void checkPools(const Pools& pools, const std::shared_ptr<KTLBuilder>& builder,
                const std::shared_ptr<KTLParseReport>& report) {
    // HashSeen keeps only tokens, while the message needs the first pool's kind, so the node is
    // kept here as well. For pools A, B, A the third emplace changes nothing and the lookup yields
    // the first A.
    std::unordered_map<std::string, std::shared_ptr<Node>> first;
    HashSeen seen(builder);
    for (const auto& pool : pools) {
        std::string name = pool->representation();
        first.emplace(name, pool);
        if (!seen.visit(name, pool->nameToken)) {
            const auto& original = first[name];
            seen.report(report, pool->nameToken,
                        "The identifier " + name + " is already used by the pool " + original->kind() + " " +
                            original->representation());
        }
    }
}

} // namespace Korvid::KTLP
