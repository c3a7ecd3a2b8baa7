#pragma once

// The call of one function of an attachment function pool and the fourteen
// requests a service host sends back while it runs, one header per class: a
// program that uses them all includes this one.

#include "Korvid_RPCPacketAttachmentMutatingUpdate.h"
#include "Korvid_RPCPacketCallAttachmentFunction.h"
#include "Korvid_RPCPacketCallAttachmentGettingGet.h"
#include "Korvid_RPCPacketCallAttachmentGettingHas.h"
#include "Korvid_RPCPacketCallAttachmentGettingKeys.h"
#include "Korvid_RPCPacketCallAttachmentMutatingDiff.h"
#include "Korvid_RPCPacketCallAttachmentMutatingInsertInXArray.h"
#include "Korvid_RPCPacketCallAttachmentMutatingRemoveInXArray.h"
#include "Korvid_RPCPacketCallAttachmentMutatingSet.h"
#include "Korvid_RPCPacketCallAttachmentMutatingSubtractInMap.h"
#include "Korvid_RPCPacketCallAttachmentMutatingSubtractInSet.h"
#include "Korvid_RPCPacketCallAttachmentMutatingUnionInMap.h"
#include "Korvid_RPCPacketCallAttachmentMutatingUnionInSet.h"
#include "Korvid_RPCPacketCallAttachmentMutatingUpdateInMap.h"
#include "Korvid_RPCPacketCallAttachmentMutatingUpdateInXArray.h"
