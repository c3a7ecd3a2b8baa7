#pragma once

namespace Korvid::DigestDispatch {

// Which digest instructions of the processor the engines may use, decided
// once from the processor itself; every answer is false when the portable
// engines are forced (KORVID_PORTABLE_DIGESTS set to anything but "" or "0",
// or `forcePortable(true)`). Both kinds of engine give the same bytes.
bool shaInstructions();
bool carrylessMultiply();
// BMI1 and BMI2: and-not and rotations that leave their source intact.
bool bitManipulation();

// For tests: runs every engine on its portable code (true) or back on what
// the processor offers (false), whatever the environment said.
void forcePortable(bool portable);

} // namespace Korvid::DigestDispatch
