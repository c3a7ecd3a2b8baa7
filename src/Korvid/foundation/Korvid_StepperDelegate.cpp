/*
 * Gives the delegate's virtual destructor its single out-of-line definition.
 */
#include "Korvid_StepperDelegate.h"

namespace Korvid {

StepperDelegate::~StepperDelegate() = default;

} // namespace Korvid
