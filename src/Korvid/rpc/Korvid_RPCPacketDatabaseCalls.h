#pragma once

// The requests of the operations both database interfaces share, from
// beginTransaction to readBlob, and delBlob of the flat database, one header
// per class: a program that uses them all includes this one.

#include "Korvid_RPCPacketCallBeginTransaction.h"
#include "Korvid_RPCPacketCallBlob.h"
#include "Korvid_RPCPacketCallBlobIds.h"
#include "Korvid_RPCPacketCallBlobInfo.h"
#include "Korvid_RPCPacketCallBlobInfos.h"
#include "Korvid_RPCPacketCallBlobRead.h"
#include "Korvid_RPCPacketCallBlobStatistics.h"
#include "Korvid_RPCPacketCallBlobStreamClose.h"
#include "Korvid_RPCPacketCallBlobStreamCreate.h"
#include "Korvid_RPCPacketCallBlobStreamDelete.h"
#include "Korvid_RPCPacketCallBlobStreamWrite.h"
#include "Korvid_RPCPacketCallCodecName.h"
#include "Korvid_RPCPacketCallCommit.h"
#include "Korvid_RPCPacketCallCreateBlobWithId.h"
#include "Korvid_RPCPacketCallCreateZeroBlob.h"
#include "Korvid_RPCPacketCallDataVersion.h"
#include "Korvid_RPCPacketCallDefinitions.h"
#include "Korvid_RPCPacketCallDefinitionsHexDigest.h"
#include "Korvid_RPCPacketCallDelBlob.h"
#include "Korvid_RPCPacketCallDocumentation.h"
#include "Korvid_RPCPacketCallExtendDefinitions.h"
#include "Korvid_RPCPacketCallFreezeBlob.h"
#include "Korvid_RPCPacketCallInTransaction.h"
#include "Korvid_RPCPacketCallPath.h"
#include "Korvid_RPCPacketCallReadBlob.h"
#include "Korvid_RPCPacketCallRollback.h"
#include "Korvid_RPCPacketCallUUId.h"
#include "Korvid_RPCPacketCallWriteBlob.h"
