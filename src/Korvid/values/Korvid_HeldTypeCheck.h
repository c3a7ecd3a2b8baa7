#pragma once

#include "Korvid_Type.h"
#include "Korvid_Value.h"

#include <string>

namespace Korvid {

// Whether each value a document holds has the type its container declares
// for it. Some makers take members unchecked (an optional<string> may be
// made holding an int32), and a document holding such a member encodes to
// bytes that no reader takes back; the writers refuse it before making any.
// Scalars, blobs and any are decided by their code alone, every other kind
// by its own type: the very object (types are shared), else the same
// runtime id. A tuple holding another count of members than its type has
// is refused too, the tuple of its members' types named as the one held;
// so is an enumeration value whose case its enumeration does not define
// (a case of another enumeration: the makers take it unchecked), declared
// or not, which a reader of its name or position could not take back.
//
// Paths are named as the reader of the JSON form names them: "$" is the
// root, ".name" a structure's field, "[i]" a member by position (tuple,
// vector, set in order), "[i][0]" and "[i][1]" the key and the value of a
// map's i-th entry, "[2].<position>" an xarray's element, ".value" what an
// any or a variant holds; an optional adds no step.
class HeldTypeCheck {
public:
    // Whether `held` is of the type `declared`. Inline: writers ask it of
    // every value they write.
    static bool holds(const Value& held, const Type& declared) { return holds(held, held.typeCode(), declared); }
    // The same, `code` being `held`'s own.
    static bool holds(const Value& held, TypeCode code, const Type& declared) {
        if (code != declared.typeCode())
            return false;
        return code < TypeCode::Vec || code == TypeCode::Any || holdsSameKind(held, declared);
    }
    // The same for a value whose code is known to be `declared`'s.
    static bool holdsSameKind(const Value& held, const Type& declared);

    // Returns when every member of `root`, however deep, is of its declared
    // type; else throws TypeErrors 110 under `component` and `context`,
    // naming the path of the first one in the writers' order, its declared
    // type and its own. Every value walked counts for the thread's
    // WaitCheck, whose stop ends the walk.
    static void check(const std::string& component, const std::string& context, const Value& root);

    // For a writer that met `held` where `declared` is declared somewhere
    // inside `root`: the error `check` throws for `root`, its path found by
    // a walk from the root (none costs anything while nothing is wrong).
    [[noreturn]] static void refuse(const std::string& component, const std::string& context, const Value& root,
                                    const Value& held, const Type& declared);
};

} // namespace Korvid
