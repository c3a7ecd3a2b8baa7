#pragma once
// The check of an xarray layout that comes from plain data (Value.loads,
// ValueXArray.rebuild_from) before it is installed: the runtime installs a
// layout as given, and its later operations take the position list to be
// one of distinct positions ending at the end position, naming every
// disabled position and every position that holds a value.

#include <string>

namespace Korvid {
struct ValueXArrayLayout;
}

// Empty for a layout later operations handle safely; otherwise what is
// wrong with it. An empty position list is accepted.
std::string P_KorvidXArrayLayoutFault(const Korvid::ValueXArrayLayout& layout);
