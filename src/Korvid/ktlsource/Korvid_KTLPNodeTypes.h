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

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// The members of a composite type node in source order (map: key, then
// value); none for the named forms.
std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node);

} // namespace Korvid::KTLP
