#include "P_KorvidTreeIter.h"

namespace {
namespace KORVID_UNITY_ID {

struct KeysKind {
    using Container = Korvid::ValueMap;
    using Object = P_KorvidSizeFirstIterObject<Container>;
    static constexpr const char* sizeText = "size changed during iteration";
    static constexpr const char* changedText = "map changed during iteration";
    // A copy: no Python code may change what orders the map.
    static PyObject* item(const Korvid::ValueMap::Entries::value_type& entry, bool encoded) {
        return P_Korvid::valueToPython(Korvid::Value::copy(entry.first), encoded);
    }
};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_TREE_ITER_FILE(ValueMapKeysIter, KORVID_UNITY_ID::KeysKind, "Iterator for ValueMap keys.")
