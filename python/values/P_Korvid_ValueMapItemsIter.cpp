/*
 * Gives the shared tree iterator its map-entry form: each step turns one stored entry into a (key,
 * value) tuple.
 */
#include "P_KorvidTreeIter.h"

namespace {
namespace KORVID_UNITY_ID {

struct ItemsKind {
    using Container = Korvid::ValueMap;
    using Object = P_KorvidFlagFirstIterObject<Container>;
    static constexpr const char* sizeText = "size changed during iteration";
    static constexpr const char* changedText = "map changed during iteration";
    // (a copy of the key, the value itself)
    static PyObject* item(const Korvid::ValueMap::Entries::value_type& entry, bool encoded) {
        P_KorvidRef key(P_Korvid::valueToPython(Korvid::Value::copy(entry.first), encoded));
        // Checked before the value is converted, so no further conversion runs with an error
        // pending. PyTuple_Pack takes its own references.
        key.checked();
        P_KorvidRef value(P_Korvid::valueToPython(entry.second, encoded));
        return PyTuple_Pack(2, key.get(), value.checked());
    }
};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_TREE_ITER_FILE(ValueMapItemsIter, KORVID_UNITY_ID::ItemsKind, "Iterator for ValueMap items (key-value pairs).")
