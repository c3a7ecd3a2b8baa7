#include "Korvid_KTLPCheckerConceptRecursive.h"

#include "Korvid_KTLPReporting.h"

#include <set>
#include <unordered_set>

namespace Korvid::KTLP {

// Parents are compared as resolved names, so one name written in two
// namespaces is not taken for a circle. A walk that reaches a concept whose
// own chain is known to end stops there: its chain cannot close a circle.
void CheckerConceptRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    std::unordered_set<const NodeConcept*> ending;
    for (const auto& start : definitions().concepts) {
        if (!start->isaToken)
            continue;
        std::set<TypeName> walked;
        std::vector<const NodeConcept*> chain{start.get()};
        std::shared_ptr<NodeConcept> current = start;
        bool ends = true;
        while (current->isaToken && !ending.count(current.get())) {
            auto result = inspector->resolve(current->parentName(), current->nameSpace);
            if (!result.isConcept()) {
                ends = false;
                break;
            }
            TypeName parent = result.typeName();
            if (!walked.insert(parent).second) {
                reportAt(report, builder, start->nameToken,
                         isRecursiveWith("concept", start->typeName().representation(), parent.representation()));
                ends = false;
                break;
            }
            current = result.asConcept();
            chain.push_back(current.get());
        }
        if (ends)
            ending.insert(chain.begin(), chain.end());
    }
}

} // namespace Korvid::KTLP
