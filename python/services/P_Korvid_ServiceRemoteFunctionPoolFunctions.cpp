#include "P_KorvidServices.h"

P_KORVID_SERVICE_FUNCTIONS_CLASS(ServiceRemoteFunctionPoolFunctions, P_KorvidServices::Plain, "function pool")
