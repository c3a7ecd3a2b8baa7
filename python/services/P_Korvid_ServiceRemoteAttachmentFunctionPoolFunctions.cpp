#include "P_KorvidServices.h"

P_KORVID_SERVICE_FUNCTIONS_CLASS(ServiceRemoteAttachmentFunctionPoolFunctions, P_KorvidServices::Attached,
                                 "attachment function pool")
