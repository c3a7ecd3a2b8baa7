/*
 * Works out which other namespaces each namespace depends on and looks for circles among them.
 * build() reads the resolved names of the declarations, so resolution has to run first: a name
 * without a resolved type adds nothing. recursiveWith() then walks the stored map without changing
 * it. A namespace never appears in its own set.
 */
#pragma once

#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_TypeName.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Korvid::KTLP {

// What each namespace depends on, by uuid order.
class NameSpaceDependencies {
public:
    // One pass over the declarations, gathered by namespace; the headers
    // then pick their namespace's set (every header of one namespace the same).
    void build(const Definitions& definitions) {
        std::map<NameSpace, std::set<NameSpace>> found;
        auto add = [&](const NameSpace& n, const std::optional<TypeName>& name, bool skipGlobal) {
            if (!name)
                return;
            const NameSpace& other = name->nameSpace();
            // skipGlobal is true only for attachment keys; a concept's parent or a membership's
            // names in the global namespace do count as dependencies.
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
        // Only namespaces with a header enter the map, and operator[] gives one without
        // dependencies an empty set. emplace keeps the entry already there, so a repeated header
        // changes nothing, nor does a second build() for a namespace already held.
        for (const auto& header : definitions.nameSpaces)
            _map.emplace(header->nameSpace, found[header->nameSpace]);
    }

    // The namespace that closes a circle back to `start`, searched depth
    // first in uuid order with an explicit stack.
    std::optional<NameSpace> recursiveWith(const NameSpace& start) const {
        auto first = _map.find(start);
        if (first == _map.end())
            return std::nullopt;
        std::set<NameSpace> visited;
        using Frame = std::pair<const NameSpace*, std::set<NameSpace>::const_iterator>;
        std::vector<Frame> stack{{&first->first, first->second.begin()}};
        while (!stack.empty()) {
            // Both names refer into the top frame of the stack, so they must not be used after a
            // pop_back or emplace_back.
            auto& [current, next] = stack.back();
            const auto& dependencies = _map.at(*current);
            if (next == dependencies.end()) {
                stack.pop_back();
                continue;
            }
            // The iterator moves on before any push, so this frame later resumes at its next
            // dependency. d refers into the map, not the stack, and stays valid when the stack
            // grows.
            const NameSpace& d = *next++;
            // If A depends on B, B on C and C on A, a search from A returns C. The test comes
            // before the visited check, so every edge back to start is seen.
            if (d == start)
                return *current;
            // Each namespace is expanded at most once, so a circle that does not pass through
            // start cannot keep the loop running.
            if (!visited.insert(d).second)
                continue;
            // A dependency without an entry of its own is a dead end.
            auto found = _map.find(d);
            if (found != _map.end())
                stack.emplace_back(&found->first, found->second.begin());
        }
        return std::nullopt;
    }

private:
    static void collect(const std::shared_ptr<Node>& type, const NameSpace& n, std::set<NameSpace>& d) {
        if (!type)
            return;
        const std::optional<TypeName>* resolved = nullptr;
        if (auto key = dynamic_cast<const NodeTypeKey*>(type.get()))
            resolved = &key->resolvedTypeName;
        else if (auto reference = dynamic_cast<const NodeTypeReference*>(type.get()))
            resolved = &reference->resolvedTypeName;
        // A key or reference ends the descent even when it is unresolved; other types are searched
        // through their members.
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

} // namespace Korvid::KTLP
