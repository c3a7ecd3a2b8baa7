/*
 * Joins and splits byte strings around a separator; splitting "a,,b" keeps the empty middle piece,
 * but "a,b," gives just two pieces and an empty text none.
 */
#include "Korvid_StringHelper.h"

#include <sstream>

namespace Korvid {

std::string StringHelper::join(const std::vector<std::string>& strings, const std::string& separator) {
    std::ostringstream out;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        // Skipping the first element avoids a leading separator.
        if (i > 0)
            out << separator;
        out << strings[i];
    }
    return out.str();
}

std::vector<std::string> StringHelper::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

} // namespace Korvid
