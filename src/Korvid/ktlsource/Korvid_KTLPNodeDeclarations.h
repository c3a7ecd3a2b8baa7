#pragma once

// The declaration nodes of a parsed KTL source and the records that hang from
// them (fields, cases, parameters). The listener fills their open fields while
// it walks; the resolution check fills the resolved names.

#include "Korvid_KTLPEnumerationCase.h"
#include "Korvid_KTLPFunctionParameter.h"
#include "Korvid_KTLPNodeAttachment.h"
#include "Korvid_KTLPNodeAttachmentFunction.h"
#include "Korvid_KTLPNodeAttachmentFunctionPool.h"
#include "Korvid_KTLPNodeClub.h"
#include "Korvid_KTLPNodeConcept.h"
#include "Korvid_KTLPNodeEnumeration.h"
#include "Korvid_KTLPNodeFunction.h"
#include "Korvid_KTLPNodeFunctionPool.h"
#include "Korvid_KTLPNodeMembership.h"
#include "Korvid_KTLPNodeNameSpace.h"
#include "Korvid_KTLPNodeStructure.h"
#include "Korvid_KTLPStructureField.h"
