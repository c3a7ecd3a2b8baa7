#pragma once

// The replies a client expects, one class per result type, one header per
// class: a program that uses them all includes this one.
// RPCPacketReturnService and RPCPacketThrowError have headers of their own.

#include "Korvid_RPCPacketReturnBlob.h"
#include "Korvid_RPCPacketReturnBlobInfo.h"
#include "Korvid_RPCPacketReturnBlobStatistics.h"
#include "Korvid_RPCPacketReturnBool.h"
#include "Korvid_RPCPacketReturnCommitData.h"
#include "Korvid_RPCPacketReturnCommitHeader.h"
#include "Korvid_RPCPacketReturnCommitSyncData.h"
#include "Korvid_RPCPacketReturnDefinitions.h"
#include "Korvid_RPCPacketReturnDefinitionsExtendInfo.h"
#include "Korvid_RPCPacketReturnInt64.h"
#include "Korvid_RPCPacketReturnOptionalBlob.h"
#include "Korvid_RPCPacketReturnOptionalCommitId.h"
#include "Korvid_RPCPacketReturnOptionalString.h"
#include "Korvid_RPCPacketReturnOptionalUUId.h"
#include "Korvid_RPCPacketReturnPong.h"
#include "Korvid_RPCPacketReturnSetOfBlobId.h"
#include "Korvid_RPCPacketReturnSetOfCommitId.h"
#include "Korvid_RPCPacketReturnSetOfUUId.h"
#include "Korvid_RPCPacketReturnString.h"
#include "Korvid_RPCPacketReturnUUId.h"
#include "Korvid_RPCPacketReturnValue.h"
#include "Korvid_RPCPacketReturnVectorOfBlobData.h"
#include "Korvid_RPCPacketReturnVectorOfBlobInfo.h"
#include "Korvid_RPCPacketReturnVectorOfCommitData.h"
#include "Korvid_RPCPacketReturnVectorOfKey.h"
#include "Korvid_RPCPacketReturnVectorOfString.h"
#include "Korvid_RPCPacketReturnVoid.h"
