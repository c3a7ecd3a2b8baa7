#pragma once

// The requests of the service protocol besides the attachment calls, the one
// request of the database protocol that nothing sends, and the service
// description they are answered with, one header per class: a program that
// uses them all includes this one.

#include "Korvid_RPCPacketCallFunction.h"
#include "Korvid_RPCPacketCallGetDatabase.h"
#include "Korvid_RPCPacketCallService.h"
#include "Korvid_RPCPacketReturnService.h"
