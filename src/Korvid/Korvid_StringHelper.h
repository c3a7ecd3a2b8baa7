#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Korvid {

// Stateless text operations shared by every layer. Text is a byte string
// holding UTF-8; nothing here decodes characters.
class StringHelper {
public:
    static std::string join(const std::vector<std::string>& strings, const std::string& separator);
    // Pieces between separators, read as std::getline reads lines.
    static std::vector<std::string> split(const std::string& text, char separator);

    // Name tables: a value outside its enumeration gives "???".
    static std::string typeCodeName(uint8_t typeCode);
};

} // namespace Korvid
