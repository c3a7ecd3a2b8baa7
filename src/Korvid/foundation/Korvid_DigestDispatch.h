#pragma once

#include <string>
#include <vector>

namespace Korvid::DigestDispatch {

// The code paths of the engines, each allowed the instructions of those
// before it as well: plain C++; SSSE3/AVX2 message schedules, BMI1/BMI2
// and-not and rotations, carry-less multiplication; AVX-512 (F and VL)
// three-input logic and rotations; the SHA extensions. Every path gives the
// same bytes.
enum class Path { portable, avx2, avx512, sha };

// Which digest instructions of the processor the engines may use, decided
// once from the processor itself and capped by the path in force. The path
// is the best one the processor has, unless KORVID_DIGEST_PATH names one
// ("portable", "avx2", "avx512", "sha"; a path beyond the processor falls back to the
// best one it has) or KORVID_PORTABLE_DIGESTS is set to anything but "" or
// "0", which forces the portable path.
bool shaInstructions();
bool carrylessMultiply();
// BMI1 and BMI2: and-not and rotations that leave their source intact.
bool bitManipulation();
// AVX2 with BMI1/BMI2: message schedules of two blocks at once.
bool vectorSchedules();
// AVX-512 F and VL: three-input logic and rotations on vector registers.
bool vectorLogic();

// The path in force: the best one the processor has up to the one asked for.
Path path();
// The path asked for, by the environment or by `forcePath`.
Path requestedPath();
// The paths this processor can run, portable first.
std::vector<Path> supportedPaths();
std::string pathName(Path path);

// For tests: runs every engine on the given path (or on the best one below
// it that the processor has), whatever the environment said.
void forcePath(Path path);
// For tests: the portable path (true) or back on what the processor offers
// (false), whatever the environment said.
void forcePortable(bool portable);

} // namespace Korvid::DigestDispatch
