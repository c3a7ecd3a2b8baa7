#pragma once
// The errors the conversions from Python objects detect themselves
// (component "P_Korvid", domain "P_KorvidDecoderErrors"); each names the
// decoding path.

#include "Korvid_Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace P_KorvidDecoderErrors {

using Path = std::vector<std::string>;

inline const std::string component = "P_Korvid";
inline const std::string domain = "P_KorvidDecoderErrors";

// The codes of the raisers, one name each. Scripts and stored errors depend
// on the values: they never change.
enum class Code : int {
    expectedType = 0,
    expectedSeqOfSize = 1,
    pythonAsFailed = 10,
    notInRange = 11,
    malformedXArrayLayout = 12,
    malformedEnumerationCase = 20,
    emptyEnumerationCase = 21,
    expectedEnumerationNamed = 22,
    // A structure's missing field and an object of no known kind both are
    // input of a shape the conversion cannot take.
    expectedField = 23,
    unhandledPythonType = 23,
    notAMemberOfClub = 24,
    notADescendant = 26,
    requireBuffer = 40,
};

Korvid::Error expectedType(const Path& path, const std::string& got, const std::string& expected);
Korvid::Error expectedSeqOfSize(const Path& path, uint64_t actual, uint64_t expected);
Korvid::Error pythonAsFailed(const Path& path, const std::string& conversion);
Korvid::Error notInRange(const Path& path, const std::string& kind);
// An xarray's positions, disabled positions and elements that do not agree;
// the fault says how.
Korvid::Error malformedXArrayLayout(const Path& path, const std::string& fault);
Korvid::Error malformedEnumerationCase(const Path& path, const std::string& text);
Korvid::Error emptyEnumerationCase(const Path& path);
Korvid::Error expectedEnumerationNamed(const Path& path, const std::string& given, const std::string& enumeration);
Korvid::Error expectedField(const Path& path, const std::string& structure, const std::string& field);
Korvid::Error unhandledPythonType(const Path& path, const std::string& got);
Korvid::Error notAMemberOfClub(const Path& path, const std::string& club, const std::string& conceptName);
Korvid::Error notADescendant(const Path& path, const std::string& conceptName, const std::string& expected);
Korvid::Error requireBuffer(const Path& path);

} // namespace P_KorvidDecoderErrors
