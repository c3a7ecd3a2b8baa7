#pragma once

// The type-expression nodes, one class per alternative of the grammar's
// `type`. Names are kept as written; the resolution check fills the resolved
// names of key<…> and plain references.

#include "Korvid_KTLPNodeTypeKey.h"
#include "Korvid_KTLPNodeTypeList.h"
#include "Korvid_KTLPNodeTypeMap.h"
#include "Korvid_KTLPNodeTypeMat.h"
#include "Korvid_KTLPNodeTypeOneElement.h"
#include "Korvid_KTLPNodeTypeOptional.h"
#include "Korvid_KTLPNodeTypeReference.h"
#include "Korvid_KTLPNodeTypeSet.h"
#include "Korvid_KTLPNodeTypeTuple.h"
#include "Korvid_KTLPNodeTypeVariant.h"
#include "Korvid_KTLPNodeTypeVec.h"
#include "Korvid_KTLPNodeTypeVector.h"
#include "Korvid_KTLPNodeTypeXArray.h"
#include "Korvid_TypeKindForms.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Korvid::KTLP {

// The members of a composite type node in source order (map: key, then
// value); none for the named forms.
std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node);

// A node of none of the type-node classes below.
struct StrayTypeNode {
    const Node& node;
};

// Calls f with `node` seen as its class: NodeTypeReference, or
// NodeType<Name> of a composite kind of the table; f(StrayTypeNode)
// otherwise. A composite kind f has no overload for is a compile error.
// Every overload answers the same type.
template <class F>
decltype(auto) visitTypeNode(const Node& node, F&& f) {
    const std::type_info& dynamic = typeid(node);
    if (dynamic == typeid(NodeTypeReference))
        return std::forward<F>(f)(static_cast<const NodeTypeReference&>(node));
#define KORVID_KTLP_VISIT_COMPOSITE(Name)                                                                              \
    static_assert(std::is_final_v<NodeType##Name>);                                                                    \
    if (dynamic == typeid(NodeType##Name))                                                                             \
        return std::forward<F>(f)(static_cast<const NodeType##Name&>(node));
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(KORVID_KTLP_VISIT_COMPOSITE, Name)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTLP_VISIT_COMPOSITE
    return std::forward<F>(f)(StrayTypeNode{node});
}

} // namespace Korvid::KTLP
