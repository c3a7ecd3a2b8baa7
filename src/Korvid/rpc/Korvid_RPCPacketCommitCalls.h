#pragma once

// The requests of the operations only the commit database interface has,
// from unknownBlobIds to syncData, one header per class: a program that uses
// them all includes this one.

#include "Korvid_RPCPacketCallBlobDatas.h"
#include "Korvid_RPCPacketCallChildrenCommitIds.h"
#include "Korvid_RPCPacketCallCommitData.h"
#include "Korvid_RPCPacketCallCommitDataAll.h"
#include "Korvid_RPCPacketCallCommitDatas.h"
#include "Korvid_RPCPacketCallCommitExists.h"
#include "Korvid_RPCPacketCallCommitHeader.h"
#include "Korvid_RPCPacketCallCommitIds.h"
#include "Korvid_RPCPacketCallCommitSyncData.h"
#include "Korvid_RPCPacketCallCreateBlobs.h"
#include "Korvid_RPCPacketCallCreateCommitData.h"
#include "Korvid_RPCPacketCallDeleteCommit.h"
#include "Korvid_RPCPacketCallFirstCommitId.h"
#include "Korvid_RPCPacketCallHeadCommitIds.h"
#include "Korvid_RPCPacketCallLastCommitId.h"
#include "Korvid_RPCPacketCallNephewCommitIds.h"
#include "Korvid_RPCPacketCallResetCommits.h"
#include "Korvid_RPCPacketCallUnknownBlobIds.h"
