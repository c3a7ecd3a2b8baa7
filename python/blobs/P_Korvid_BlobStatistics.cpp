#include "P_KorvidBlobRecords.h"

#include "Korvid_BlobStatistics.h"

P_KORVID_SHARED_FAMILY(BlobStatistics, Korvid::BlobStatistics)

namespace {
namespace KORVID_UNITY_ID {

using Statistics = Korvid::BlobStatistics;

PyMethodDef methods[] = {
    {"count", P_KorvidBlobRecords::unsignedOf<Statistics, &Statistics::count>, METH_NOARGS,
     "count($self)\n--\n\nReturn the number of blobs."},
    {"total_size", P_KorvidBlobRecords::unsignedOf<Statistics, &Statistics::totalSize>, METH_NOARGS,
     "total_size($self)\n--\n\nReturn the bytes of all blobs."},
    {"min_size", P_KorvidBlobRecords::unsignedOf<Statistics, &Statistics::minSize>, METH_NOARGS,
     "min_size($self)\n--\n\nReturn the bytes of the smallest blob."},
    {"max_size", P_KorvidBlobRecords::unsignedOf<Statistics, &Statistics::maxSize>, METH_NOARGS,
     "max_size($self)\n--\n\nReturn the bytes of the largest blob."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The count and sizes of the blobs of a store.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_BlobStatistics_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_RECORD_SPEC(BlobStatistics)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(BlobStatistics, KORVID_UNITY_ID::spec, nullptr)
