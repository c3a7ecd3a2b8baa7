/*
 * Exposes a running digest to Python with the same digest methods the hashers get from the shared
 * macro. An instance shares its state with the hasher that made it, so data added through one
 * counts in the other. Python code cannot construct one directly.
 */
#include "P_KorvidHashers.h"

P_KORVID_SHARED_FAMILY(Hashing, Korvid::Hashing)

namespace {
namespace KORVID_UNITY_ID {

PyMethodDef methods[] = {
    P_KORVID_DIGEST_ROWS(Korvid::Hashing),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A running digest of some algorithm, as the hex digests of types and values\n"
                                  "take it. It shares its state with the hasher whose hashing() made it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Hashing_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Hashing", sizeof(P_KorvidShared<Korvid::Hashing>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Hashing, KORVID_UNITY_ID::spec, nullptr)
