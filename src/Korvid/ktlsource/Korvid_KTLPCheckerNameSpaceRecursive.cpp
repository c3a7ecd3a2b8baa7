/*
 * Builds the namespace dependencies afresh for each call, then asks for each header whether its
 * namespace is in a circle. A circle is reported at each header whose namespace has such a
 * partner.
 */
#include "Korvid_KTLPCheckerNameSpaceRecursive.h"

#include "Korvid_KTLPNameSpaceDependencies.h"
#include "Korvid_KTLPReporting.h"

namespace Korvid::KTLP {

void CheckerNameSpaceRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    NameSpaceDependencies dependencies;
    dependencies.build(definitions());
    for (const auto& header : definitions().nameSpaces)
        if (auto other = dependencies.recursiveWith(header->nameSpace))
            reportAt(report, builder, header->nameToken, isRecursiveWith("namespace", header->representation(), other->name()));
}

} // namespace Korvid::KTLP
