#pragma once

// The checkers of the last stage.

#include "Korvid_KTLPCheckerAttachmentAlreadyDefined.h"
#include "Korvid_KTLPCheckerConceptRecursive.h"
#include "Korvid_KTLPCheckerEnumerationCaseAlreadyDefined.h"
#include "Korvid_KTLPCheckerEnumerationCaseTooMany.h"
#include "Korvid_KTLPCheckerFunctionAlreadyDefined.h"
#include "Korvid_KTLPCheckerFunctionNameReserved.h"
#include "Korvid_KTLPCheckerFunctionParameterAlreadyDefined.h"
#include "Korvid_KTLPCheckerFunctionParameterReserved.h"
#include "Korvid_KTLPCheckerNameSpaceRecursive.h"
#include "Korvid_KTLPCheckerPoolIdentifierAlreadyDefined.h"
#include "Korvid_KTLPCheckerStructureField.h"
#include "Korvid_KTLPCheckerStructureFieldAlreadyDefined.h"
#include "Korvid_KTLPCheckerStructureFieldDefaultValue.h"
#include "Korvid_KTLPCheckerStructureFieldEmpty.h"
#include "Korvid_KTLPCheckerStructureFieldReserved.h"
#include "Korvid_KTLPCheckerType.h"
#include "Korvid_KTLPCheckerTypeStructureRecursive.h"
#include "Korvid_KTLPCheckerTypeVariantDuplicated.h"
#include "Korvid_KTLPCheckerTypeVariantTooMany.h"
