#include "Korvid_KTLPCheckerTypeStructureRecursive.h"

#include "Korvid_KTLPReporting.h"
#include "Korvid_KTLPStructureDependencies.h"

namespace Korvid::KTLP {

void CheckerTypeStructureRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    StructureDependencies dependencies;
    dependencies.build(definitions().structures);
    for (const auto& structure : definitions().structures) {
        TypeName name = structure->typeName();
        if (auto other = dependencies.recursiveWith(name))
            reportAt(report, builder, structure->nameToken,
                     isRecursiveWith("struct", name.representation(), other->representation()));
    }
}

} // namespace Korvid::KTLP
