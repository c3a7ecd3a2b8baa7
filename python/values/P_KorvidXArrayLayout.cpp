// The check of an xarray layout from plain data, and the xarray built from its three parts.
#include "P_KorvidXArrayLayout.h"

#include "P_KorvidDecoderErrors.h"

#include "Korvid_Error.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_ValueXArrayLayout.h"

#include <unordered_set>

// Runs three checks in turn and returns the text of the first fault found, so a layout with
// several faults reports one. The builder below unwraps the ids and values of the three parts into
// a fresh layout, passes it through these checks, and makes the xarray only when the returned text
// is empty.
std::string P_KorvidXArrayLayoutFault(const Korvid::ValueXArrayLayout& layout) {
    std::unordered_set<Korvid::UUId> listed;
    bool ended = false;
    for (const Korvid::UUId& position : layout.positions) {
        // Tested before the end rule, so a second end position is reported as listed twice.
        if (!listed.insert(position).second)
            return "the position " + position.bracedRepresentation() + " is listed twice";
        if (ended)
            return "the position " + position.bracedRepresentation() + " follows the end position";
        // An id that is not valid is the end position: [A, B, end] passes, while [A, end, B] is
        // refused at B.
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

std::shared_ptr<Korvid::ValueXArray> P_KorvidXArrayOfParts(const std::vector<std::string>& path,
                                                           const std::shared_ptr<Korvid::TypeXArray>& type,
                                                           const Korvid::ValueVector& positions,
                                                           const Korvid::ValueVector& disabled,
                                                           const Korvid::ValueMap& elements) {
    Korvid::ValueXArrayLayout layout;
    // The elements must be uuid values, since each cast is dereferenced at once.
    for (uint64_t i = 0; i < positions.size(); ++i)
        layout.positions.push_back(Korvid::ValueUUId::cast(positions.at(i))->value());
    for (uint64_t i = 0; i < disabled.size(); ++i)
        layout.disabledPositions.insert(Korvid::ValueUUId::cast(disabled.at(i))->value());
    for (const auto& [position, value] : elements.entries())
        layout.values[Korvid::ValueUUId::cast(position)->value()] = value;
    if (const std::string fault = P_KorvidXArrayLayoutFault(layout); !fault.empty())
        throw P_KorvidDecoderErrors::malformedXArrayLayout(path, fault);
    auto xarray = Korvid::ValueXArray::make(type);
    // The layout is moved away here, so the check has to come first.
    xarray->rebuild(std::move(layout));
    return xarray;
}
