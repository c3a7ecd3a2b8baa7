#pragma once
// Containers share the values stored into them, and an any holds a value of
// every kind, so an any could come to hold (through any depth of containers)
// the very container it is stored in. Every walk over such a value (its
// text, hash, comparison, copy, encoding) would then never end. A store is
// therefore refused when the container can be reached from the value stored.

#include <memory>

namespace Korvid {
class Value;
}

// Raises ValueError (through the translation) when `container` is `stored`
// or is held anywhere inside it; otherwise gives `stored` back.
std::shared_ptr<Korvid::Value> P_KorvidRefuseCycle(const Korvid::Value& container,
                                                   std::shared_ptr<Korvid::Value> stored);
// The same for each member of `members` (the elements of a vector, the keys
// and values of a map) that is about to be stored; `members` itself may be
// the container, as in v.extend(v).
void P_KorvidRefuseCycleInMembersOf(const Korvid::Value& container, const std::shared_ptr<Korvid::Value>& members);
template <class Members>
std::shared_ptr<Members> P_KorvidRefuseCycleInMembers(const Korvid::Value& container, std::shared_ptr<Members> members) {
    P_KorvidRefuseCycleInMembersOf(container, members);
    return members;
}
