#include "P_KorvidXArrayLayout.h"

#include "Korvid_UUId.h"
#include "Korvid_ValueXArrayLayout.h"

#include <unordered_set>

std::string P_KorvidXArrayLayoutFault(const Korvid::ValueXArrayLayout& layout) {
    std::unordered_set<Korvid::UUId> listed;
    bool ended = false;
    for (const Korvid::UUId& position : layout.positions) {
        if (!listed.insert(position).second)
            return "the position " + position.bracedRepresentation() + " is listed twice";
        if (ended)
            return "the position " + position.bracedRepresentation() + " follows the end position";
        ended = !position.isValid();
    }
    for (const Korvid::UUId& position : layout.disabledPositions)
        if (listed.count(position) == 0)
            return "the disabled position " + position.bracedRepresentation() + " is not listed";
    for (const auto& entry : layout.values)
        if (listed.count(entry.first) == 0)
            return "the value at " + entry.first.bracedRepresentation() + " has no listed position";
    return {};
}
