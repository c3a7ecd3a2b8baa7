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

Korvid::Error expectedType(const Path& path, const std::string& got, const std::string& expected);
Korvid::Error expectedSeqOfSize(const Path& path, uint64_t actual, uint64_t expected);
Korvid::Error pythonAsFailed(const Path& path, const std::string& conversion);
Korvid::Error notInRange(const Path& path, const std::string& kind);
Korvid::Error malformedEnumerationCase(const Path& path, const std::string& text);
Korvid::Error emptyEnumerationCase(const Path& path);
Korvid::Error expectedEnumerationNamed(const Path& path, const std::string& given, const std::string& enumeration);
Korvid::Error expectedField(const Path& path, const std::string& structure, const std::string& field);
Korvid::Error unhandledPythonType(const Path& path, const std::string& got);
Korvid::Error notAMemberOfClub(const Path& path, const std::string& club, const std::string& conceptName);
Korvid::Error notADescendant(const Path& path, const std::string& conceptName, const std::string& expected);
Korvid::Error requireBuffer(const Path& path);

} // namespace P_KorvidDecoderErrors
