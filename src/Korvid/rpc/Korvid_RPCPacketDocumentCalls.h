#pragma once

// The document requests of a flat database, the two that prepare a database
// connection, and two of the three that measure a commit database connection
// (Korvid_RPCPacketCallUploadData.h holds the third), one header per class:
// a program that uses them all includes this one.

#include "Korvid_RPCPacketCallDatabases.h"
#include "Korvid_RPCPacketCallDelInAttachment.h"
#include "Korvid_RPCPacketCallDownloadData.h"
#include "Korvid_RPCPacketCallGetInAttachment.h"
#include "Korvid_RPCPacketCallHasInAttachment.h"
#include "Korvid_RPCPacketCallKeysInAttachment.h"
#include "Korvid_RPCPacketCallPing.h"
#include "Korvid_RPCPacketCallSetDatabase.h"
#include "Korvid_RPCPacketCallSetInAttachment.h"
