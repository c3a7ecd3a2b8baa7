#pragma once

#include "Korvid_KTLPLiteralBoolFalse.h"
#include "Korvid_KTLPLiteralBoolTrue.h"
#include "Korvid_KTLPLiteralEnumerationCase.h"
#include "Korvid_KTLPLiteralList.h"
#include "Korvid_KTLPLiteralNumber.h"
#include "Korvid_KTLPLiteralString.h"
#include "Korvid_KTLPLiteralUUId.h"
#include "Korvid_KTLPLiteralValue.h"

// The default values of structure fields as parsed: one object per literal
// token and one per braced list, each with the token it begins at.
