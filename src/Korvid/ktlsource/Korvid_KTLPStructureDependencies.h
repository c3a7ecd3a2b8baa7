/*
 * Tells whether a structure contains itself through its fields, directly or by way of other
 * structures, and names one that closes the circle. build numbers the distinct names, turns the
 * resolved references in the fields into lists of numbers, and groups the numbers into strongly
 * connected components. recursiveWith only reads these tables, so build must have run before it,
 * and type references must be resolved before build, since unresolved ones are skipped.
 */
#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_TypeName.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace Korvid::KTLP {

// The structures each structure's fields use, numbered in TypeName order.
class StructureDependencies {
public:
    void build(const std::vector<std::shared_ptr<NodeStructure>>& structures) {
        // The set sorts the names and drops duplicates, so a name's position in _names can serve
        // as its number and indexOf can use a binary search.
        std::set<TypeName> all;
        for (const auto& structure : structures)
            all.insert(structure->typeName());
        _names.assign(all.begin(), all.end());
        _dependencies.assign(_names.size(), {});
        _declared.assign(_names.size(), false);
        for (const auto& structure : structures) {
            size_t index = indexOf(structure->typeName());
            // When several structures share a name, only the fields of the first one count.
            if (_declared[index])
                continue;
            _declared[index] = true;
            // Collecting into a set leaves each dependency list ascending and without duplicates.
            // The binary searches in recursiveWith and onCircle rely on that order.
            std::set<size_t> found;
            for (const auto& field : structure->fields)
                collect(field->type, found);
            _dependencies[index].assign(found.begin(), found.end());
        }
        components();
    }

    // For a name that is not in the table this gives the insertion position, which is either
    // _names.size() or the number of another name. Callers must know that the name is present or
    // compare afterwards, as collect does.
    size_t indexOf(const TypeName& name) const {
        return static_cast<size_t>(std::lower_bound(_names.begin(), _names.end(), name) - _names.begin());
    }

    // The structure that closes a circle back to `start`. Only structures of
    // the start's strongly connected component can lie on such a circle, so
    // the search keeps to it; its order and marks are those of a plain
    // depth-first search in TypeName order.
    std::optional<TypeName> recursiveWith(const TypeName& start) const {
        // The start must be one of the names passed to build, because its number is used as an
        // index without a further check.
        size_t s = indexOf(start);
        if (!onCircle(s))
            return std::nullopt;
        std::vector<bool> visited(_names.size(), false);
        std::vector<std::pair<size_t, size_t>> stack;
        // Returns true when c uses the start directly, which ends the search; otherwise marks c
        // and pushes it with its next dependency at 0.
        auto enter = [&](size_t c) -> bool {
            const auto& dependencies = _dependencies[c];
            if (std::binary_search(dependencies.begin(), dependencies.end(), s))
                return true;
            visited[c] = true;
            stack.emplace_back(c, 0);
            return false;
        };
        // A structure with a field of its own type is its own answer.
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
            // next is advanced and the dependency copied before enter runs, because its push may
            // reallocate the stack and invalidate c and next. If A uses B, B uses C and C uses A,
            // a search from A enters B, then C, and returns C.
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
        if (auto reference = dynamic_cast<const NodeTypeReference*>(type.get())) {
            if (reference->resolvedTypeName) {
                size_t index = indexOf(*reference->resolvedTypeName);
                // A resolved name that is not among the structures would otherwise be recorded
                // under the number of its neighbour in the order.
                if (index < _names.size() && _names[index] == *reference->resolvedTypeName)
                    found.insert(index);
            }
            return;
        }
        // Other types are searched through their members, so a reference nested inside another
        // type counts like a bare one.
        for (const auto* member : typeMembers(*type))
            collect(*member, found);
    }

    bool onCircle(size_t s) const {
        // A component of size one does not show whether its structure uses itself, so that case is
        // read from its own dependency list.
        if (_componentSize[_component[s]] > 1)
            return true;
        const auto& dependencies = _dependencies[s];
        return std::binary_search(dependencies.begin(), dependencies.end(), s);
    }

    // Tarjan's strongly connected components, iteratively.
    void components() {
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
                    // next moves on before the push further down, which may invalidate v and next;
                    // neither is touched again before the next round fetches them anew.
                    size_t w = _dependencies[v][next++];
                    if (index[w] == unset) {
                        index[w] = low[w] = counter++;
                        stack.push_back(w);
                        onStack[w] = true;
                        work.emplace_back(w, 0);
                    } else if (onStack[w]) {
                        // A visited structure that has left the stack belongs to a finished
                        // component and must not lower this value.
                        low[v] = std::min(low[v], index[w]);
                    }
                    continue;
                }
                // Copied because pop_back ends the life of the element v refers to.
                size_t finished = v;
                work.pop_back();
                if (!work.empty())
                    low[work.back().first] = std::min(low[work.back().first], low[finished]);
                // Equality marks the first structure reached in its component, and everything
                // above it on the stack belongs with it. If A and B use each other, they get
                // indexes 0 and 1; low of B drops to 0, so B closes nothing, and A then pops both
                // as one component of size 2.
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

    // Sorted and unique. A position here is also the index into _dependencies, _declared and
    // _component, whereas _componentSize is indexed by the component number stored in _component.
    std::vector<TypeName> _names;
    std::vector<std::vector<size_t>> _dependencies;
    std::vector<bool> _declared;
    std::vector<size_t> _component;
    std::vector<size_t> _componentSize;
};

} // namespace Korvid::KTLP
