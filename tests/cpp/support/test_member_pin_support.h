#pragma once

#include <type_traits>

// Compile-time pins of public signatures: KORVID_PIN(Type, &Class::member)
// compiles only while the class has a member of exactly that type (an
// overload set picks the one matching it), so re-typing or moving the
// member breaks the build of the pinning test. The cast is never evaluated:
// a sanitized build does not take the address of an inline function as a
// constant.
#define KORVID_PIN(Type, member) static_assert(std::is_same_v<decltype(static_cast<Type>(member)), Type>)
