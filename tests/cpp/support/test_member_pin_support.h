#pragma once

// Compile-time pins of public signatures: KORVID_PIN(Type, &Class::member)
// compiles only while the class has a member of exactly that type (an
// overload set picks the one matching it), so re-typing or moving the
// member breaks the build of the pinning test.

#define KORVID_PIN(Type, member) static_assert(static_cast<Type>(member) != nullptr)
