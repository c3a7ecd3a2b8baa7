/*
 * Gives the shared tree iterator its map-value form, converting one stored value per step.
 */
#include "P_KorvidTreeIter.h"

namespace {
namespace KORVID_UNITY_ID {

struct ValuesKind {
    using Container = Korvid::ValueMap;
    using Object = P_KorvidSizeFirstIterObject<Container>;
    static constexpr const char* sizeText = "Map changed size during iteration.";
    static constexpr const char* changedText = "Map changed during iteration.";
    // Passed on without the copy made for keys, since a value plays no part in the map's order.
    static PyObject* item(const Korvid::ValueMap::Entries::value_type& entry, bool encoded) {
        return P_Korvid::valueToPython(entry.second, encoded);
    }
};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_TREE_ITER_FILE(ValueMapValuesIter, KORVID_UNITY_ID::ValuesKind, "Iterator for ValueMap values.")
