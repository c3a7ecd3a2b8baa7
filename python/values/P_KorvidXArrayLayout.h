#pragma once
// The check of an xarray layout that comes from plain data (Value.loads,
// ValueXArray.rebuild_from) before it is installed: the runtime installs a
// layout as given, and its later operations take the position list to be
// one of distinct positions ending at the end position, naming every
// disabled position and every position that holds a value.

#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class TypeXArray;
class ValueMap;
class ValueVector;
class ValueXArray;
struct ValueXArrayLayout;
} // namespace Korvid

// Empty for a layout later operations handle safely; otherwise what is
// wrong with it. An empty position list is accepted.
std::string P_KorvidXArrayLayoutFault(const Korvid::ValueXArrayLayout& layout);

// The xarray of the three parts Value.dumps writes (the positions, the
// disabled positions, the elements by position), once its layout passes the
// check above; a fault is refused with the decoder's layout error, which
// names the decoding path.
std::shared_ptr<Korvid::ValueXArray> P_KorvidXArrayOfParts(const std::vector<std::string>& path,
                                                           const std::shared_ptr<Korvid::TypeXArray>& type,
                                                           const Korvid::ValueVector& positions,
                                                           const Korvid::ValueVector& disabled,
                                                           const Korvid::ValueMap& elements);
