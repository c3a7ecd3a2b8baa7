#pragma once

// The checks of the first four stages: names, namespace consistency, unique
// identifiers, then resolution of every type reference.

#include "Korvid_KTLPCheckerIdentifierAlreadyUsed.h"
#include "Korvid_KTLPCheckerIdentifierReserved.h"
#include "Korvid_KTLPCheckerIdentifierTypeReference.h"
#include "Korvid_KTLPCheckerNameSpaceName.h"
#include "Korvid_KTLPCheckerNameSpaceUUId.h"
#include "Korvid_KTLPCheckerTypeReferenceResolved.h"
