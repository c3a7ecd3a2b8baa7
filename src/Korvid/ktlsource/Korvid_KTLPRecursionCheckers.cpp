/*
 * Finds circular declarations among namespaces, concepts and structures and reports them at the
 * name of the declaration. Namespaces and structures are first turned into a dependency graph by
 * build(), then searched per declaration with recursiveWith(), which names the member whose
 * dependency leads back to the start. Concepts need no graph: a concept has at most one parent, so
 * its chain is simply followed upward. The graphs read names that must already be resolved; an
 * unresolved one adds no dependency.
 */
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPChecker.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

namespace Korvid::KTLP {

namespace {

// What each namespace depends on, by uuid order.
class NameSpaceDependencies {
public:
    // One pass over the declarations, gathered by namespace; the headers
    // then pick their namespace's set (every header of one namespace the same).
    void build(const Definitions& definitions) {
        std::map<NameSpace, std::set<NameSpace>> found;
        // Ignores unresolved names and links to the own namespace, so the search meets no direct
        // self-link. Attachment keys set skipGlobal; concept parents and membership names do count
        // the global namespace.
        auto add = [&](const NameSpace& n, const std::optional<TypeName>& name, bool skipGlobal) {
            if (!name)
                return;
            const NameSpace& other = name->nameSpace();
            if (other != n && !(skipGlobal && other.isGlobal()))
                found[n].insert(other);
        };
        for (const auto& concept_ : definitions.concepts)
            if (concept_->isaToken)
                add(concept_->nameSpace, concept_->resolvedParent, false);
        for (const auto& membership : definitions.memberships) {
            add(membership->nameSpace, membership->resolvedClub, false);
            add(membership->nameSpace, membership->resolvedConcept, false);
        }
        for (const auto& structure : definitions.structures)
            for (const auto& field : structure->fields)
                collect(field->type, structure->nameSpace, found[structure->nameSpace]);
        for (const auto& attachment : definitions.attachments) {
            add(attachment->nameSpace, attachment->resolvedKey, true);
            collect(attachment->documentType, attachment->nameSpace, found[attachment->nameSpace]);
        }
        // found[] yields an empty set for a namespace without dependencies, so each header has an
        // entry. A second header of the same namespace changes nothing, as emplace keeps the
        // first.
        for (const auto& header : definitions.nameSpaces)
            _map.emplace(header->nameSpace, found[header->nameSpace]);
    }

    // The namespace that closes a circle back to `start`, searched depth
    // first in uuid order with an explicit stack.
    std::optional<NameSpace> recursiveWith(const NameSpace& start) const {
        // If A depends on B, B on C and C on A, starting at A gives C, the last step before the
        // return.
        auto first = _map.find(start);
        if (first == _map.end())
            return std::nullopt;
        std::set<NameSpace> visited;
        using Frame = std::pair<const NameSpace*, std::set<NameSpace>::const_iterator>;
        // Frames point at keys and iterators of _map, which stay valid because the map does not
        // change during the search.
        std::vector<Frame> stack{{&first->first, first->second.begin()}};
        while (!stack.empty()) {
            auto& [current, next] = stack.back();
            const auto& dependencies = _map.at(*current);
            if (next == dependencies.end()) {
                stack.pop_back();
                continue;
            }
            // Advanced before the push below, which may move the stack's storage and leave current
            // and next dangling.
            const NameSpace& d = *next++;
            if (d == start)
                return *current;
            if (!visited.insert(d).second)
                continue;
            auto found = _map.find(d);
            if (found != _map.end())
                stack.emplace_back(&found->first, found->second.begin());
        }
        return std::nullopt;
    }

private:
    // Gathers the namespaces of key<…> and plain references through nested types, leaving out the
    // global and the own one. Elements of vec and mat are not child nodes and add nothing.
    static void collect(const std::shared_ptr<Node>& type, const NameSpace& n, std::set<NameSpace>& d) {
        if (!type)
            return;
        const std::optional<TypeName>* resolved = nullptr;
        if (auto key = dynamic_cast<const NodeTypeKey*>(type.get()))
            resolved = &key->resolvedTypeName;
        else if (auto reference = dynamic_cast<const NodeTypeReference*>(type.get()))
            resolved = &reference->resolvedTypeName;
        if (resolved) {
            if (*resolved && !(*resolved)->nameSpace().isGlobal() && (*resolved)->nameSpace() != n)
                d.insert((*resolved)->nameSpace());
            return;
        }
        for (const auto* member : typeMembers(*type))
            collect(*member, n, d);
    }

    std::map<NameSpace, std::set<NameSpace>> _map;
};

// The structures each structure's fields use, numbered in TypeName order.
class StructureDependencies {
public:
    // The names must be complete and sorted before fields are read, since collect() finds indices
    // by binary search; components() comes last because it needs the finished dependencies.
    void build(const std::vector<std::shared_ptr<NodeStructure>>& structures) {
        std::set<TypeName> all;
        for (const auto& structure : structures)
            all.insert(structure->typeName());
        _names.assign(all.begin(), all.end());
        _dependencies.assign(_names.size(), {});
        _declared.assign(_names.size(), false);
        for (const auto& structure : structures) {
            size_t index = indexOf(structure->typeName());
            // If a name is declared twice, the fields of the first declaration count.
            if (_declared[index])
                continue;
            _declared[index] = true;
            // A set leaves the indices sorted and unique; the binary searches in recursiveWith()
            // and onCircle() rely on that order.
            std::set<size_t> found;
            for (const auto& field : structure->fields)
                collect(field->type, found);
            _dependencies[index].assign(found.begin(), found.end());
        }
        components();
    }

    // For an absent name this is the insertion point, which may be the size: with names A and C, B
    // gives 1, the place of C. Compare before use if the name may be missing.
    size_t indexOf(const TypeName& name) const {
        return static_cast<size_t>(std::lower_bound(_names.begin(), _names.end(), name) - _names.begin());
    }

    // The structure that closes a circle back to `start`. Only structures of
    // the start's strongly connected component can lie on such a circle, so
    // the search keeps to it; its order and marks are those of a plain
    // depth-first search in TypeName order.
    std::optional<TypeName> recursiveWith(const TypeName& start) const {
        size_t s = indexOf(start);
        if (!onCircle(s))
            return std::nullopt;
        std::vector<bool> visited(_names.size(), false);
        std::vector<std::pair<size_t, size_t>> stack;
        // Answers true if c uses s directly; otherwise marks c and queues it. Entering s first
        // means that a structure using itself is named as its own partner.
        auto enter = [&](size_t c) -> bool {
            const auto& dependencies = _dependencies[c];
            if (std::binary_search(dependencies.begin(), dependencies.end(), s))
                return true;
            visited[c] = true;
            stack.emplace_back(c, 0);
            return false;
        };
        if (enter(s))
            return _names[s];
        while (!stack.empty()) {
            auto& [c, next] = stack.back();
            const auto& dependencies = _dependencies[c];
            while (next < dependencies.size() &&
                   (visited[dependencies[next]] || _component[dependencies[next]] != _component[s]))
                ++next;
            if (next == dependencies.size()) {
                stack.pop_back();
                continue;
            }
            // Copied and advanced first, as enter() may grow the stack and invalidate c and next.
            size_t d = dependencies[next++];
            if (enter(d))
                return _names[d];
        }
        return std::nullopt;
    }

private:
    void collect(const std::shared_ptr<Node>& type, std::set<size_t>& found) const {
        if (!type)
            return;
        // Only plain references link structures: key<…> has no members and adds no link, whereas a
        // reference inside vector<…> or optional<…> does.
        if (auto reference = dynamic_cast<const NodeTypeReference*>(type.get())) {
            if (reference->resolvedTypeName) {
                size_t index = indexOf(*reference->resolvedTypeName);
                // Rejects names that are not structures of this graph, for which indexOf() gives a
                // neighbour's place or the end.
                if (index < _names.size() && _names[index] == *reference->resolvedTypeName)
                    found.insert(index);
            }
            return;
        }
        for (const auto* member : typeMembers(*type))
            collect(*member, found);
    }

    bool onCircle(size_t s) const {
        // A component of one member is a circle only if the structure uses itself.
        if (_componentSize[_component[s]] > 1)
            return true;
        const auto& dependencies = _dependencies[s];
        return std::binary_search(dependencies.begin(), dependencies.end(), s);
    }

    // Tarjan's strongly connected components, iteratively.
    void components() {
        // Example: A uses B, B uses A, C uses A, numbered 0, 1, 2. B sees A on the stack, so
        // low[1] drops to 0; A finishes with low equal to its index, and both are popped as
        // component 0 of size 2. C finds A off the stack and becomes component 1 of size 1.
        size_t n = _names.size();
        const size_t unset = static_cast<size_t>(-1);
        std::vector<size_t> index(n, unset), low(n, 0);
        std::vector<bool> onStack(n, false);
        std::vector<size_t> stack;
        _component.assign(n, unset);
        _componentSize.clear();
        size_t counter = 0;
        for (size_t root = 0; root < n; ++root) {
            if (index[root] != unset)
                continue;
            std::vector<std::pair<size_t, size_t>> work{{root, 0}};
            index[root] = low[root] = counter++;
            stack.push_back(root);
            onStack[root] = true;
            while (!work.empty()) {
                auto& [v, next] = work.back();
                if (next < _dependencies[v].size()) {
                    size_t w = _dependencies[v][next++];
                    if (index[w] == unset) {
                        index[w] = low[w] = counter++;
                        stack.push_back(w);
                        onStack[w] = true;
                        work.emplace_back(w, 0);
                    } else if (onStack[w]) {
                        // The stack test keeps links into finished components from lowering low[v]
                        // and merging separate components.
                        low[v] = std::min(low[v], index[w]);
                    }
                    continue;
                }
                // v refers into work, so it is copied before the pop.
                size_t finished = v;
                work.pop_back();
                // Takes the place of a return from recursion: the parent takes over the child's
                // low.
                if (!work.empty())
                    low[work.back().first] = std::min(low[work.back().first], low[finished]);
                if (low[finished] == index[finished]) {
                    size_t id = _componentSize.size();
                    size_t size = 0;
                    size_t w;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[w] = false;
                        _component[w] = id;
                        ++size;
                    } while (w != finished);
                    _componentSize.push_back(size);
                }
            }
        }
    }

    // Sorted and unique. A position here is the index into _dependencies, _declared and
    // _component, while _componentSize goes by component number.
    std::vector<TypeName> _names;
    std::vector<std::vector<size_t>> _dependencies;
    std::vector<bool> _declared;
    std::vector<size_t> _component;
    std::vector<size_t> _componentSize;
};

std::string recursive(const std::string& what, const std::string& name, const std::string& other) {
    std::ostringstream message;
    message << "The " << what << " " << name;
    writeIsRecursiveWith(message, other);
    return message.str();
}

} // namespace

void CheckerNameSpaceRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    NameSpaceDependencies dependencies;
    dependencies.build(definitions());
    for (const auto& header : definitions().nameSpaces)
        if (auto other = dependencies.recursiveWith(header->nameSpace))
            reportAt(report, builder, header->nameToken, recursive("namespace", header->representation(), other->name()));
}

// Parents are compared as resolved names, so one name written in two
// namespaces is not taken for a circle. A walk that reaches a concept whose
// own chain is known to end stops there: its chain cannot close a circle.
void CheckerConceptRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    // Nodes whose chain is known to reach a concept without a parent. With C under B under A,
    // checking C first settles B and A as well.
    std::unordered_set<const NodeConcept*> ending;
    for (const auto& start : definitions().concepts) {
        if (!start->isaToken)
            continue;
        // Holds the parents met, not the start. With A under B and B under A, start A meets B, A,
        // then B again and is reported with B. A concept outside the circle whose chain leads into
        // it is reported too.
        std::set<TypeName> walked;
        std::vector<const NodeConcept*> chain{start.get()};
        std::shared_ptr<NodeConcept> current = start;
        bool ends = true;
        while (current->isaToken && !ending.count(current.get())) {
            auto result = inspector->resolve(current->parentName(), current->nameSpace);
            // A parent that does not resolve to a concept ends the walk without a report here, and
            // the chain is not recorded as ending.
            if (!result.isConcept()) {
                ends = false;
                break;
            }
            TypeName parent = result.typeName();
            if (!walked.insert(parent).second) {
                reportAt(report, builder, start->nameToken,
                         recursive("concept", start->typeName().representation(), parent.representation()));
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

void CheckerTypeStructureRecursive::check(const std::shared_ptr<KTLParseReport>& report) {
    StructureDependencies dependencies;
    dependencies.build(definitions().structures);
    // Looked up by name, so a structure on a circle that is declared twice is reported at both
    // places.
    for (const auto& structure : definitions().structures) {
        TypeName name = structure->typeName();
        if (auto other = dependencies.recursiveWith(name))
            reportAt(report, builder, structure->nameToken,
                     recursive("struct", name.representation(), other->representation()));
    }
}

} // namespace Korvid::KTLP
