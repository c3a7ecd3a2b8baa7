#include "P_KorvidTreeIter.h"

namespace {
namespace KORVID_UNITY_ID {

struct SetKind {
    using Container = Korvid::ValueSet;
    using Object = P_KorvidSizeFirstIterObject<Container>;
    static constexpr const char* sizeText = "size changed during iteration.";
    static constexpr const char* changedText = "set changed during iteration.";
    // A copy: no Python code may change what orders the set.
    static PyObject* item(const std::shared_ptr<Korvid::Value>& element, bool encoded) {
        return P_Korvid::valueToPython(Korvid::Value::copy(element), encoded);
    }
};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_TREE_ITER_FILE(ValueSetIter, KORVID_UNITY_ID::SetKind, "Iterator for ValueSet elements.")
