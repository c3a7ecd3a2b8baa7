#pragma once

// The storage operations the flat and the commit database share, with their
// types written out here rather than taken from the table the headers are
// generated from, so that a row of that table that drops, renames or
// re-types an operation breaks the build of the pinning tests.

#include "Korvid_BlobStoring.h"

#include <type_traits>

// Each operation as Pin(Result, name, Parameters), Parameters the types
// alone; readBlobBytes, which BlobStoring implements, goes to PinDefaulted.
#define KORVID_TEST_STORAGE_OPERATIONS(Pin, PinDefaulted)                                                              \
    Pin(void, close, ())                                                                                               \
    Pin(bool, isClosed, ())                                                                                            \
    Pin(void, beginTransaction, (Korvid::TransactionMode))                                                             \
    Pin(void, commit, ())                                                                                              \
    Pin(void, rollback, ())                                                                                            \
    Pin(bool, inTransaction, ())                                                                                       \
    Pin(int64_t, dataVersion, ())                                                                                      \
    Pin(std::filesystem::path, path, ())                                                                               \
    Pin(std::string, codecName, ())                                                                                    \
    Pin(Korvid::UUId, uuid, ())                                                                                        \
    Pin(std::string, documentation, ())                                                                                \
    Pin(std::shared_ptr<Korvid::Definitions>, definitions, ())                                                         \
    Pin(Korvid::DefinitionsExtendInfo, extendDefinitions, (const std::shared_ptr<Korvid::Definitions>&))               \
    Pin(std::string, definitionsHexDigest, ())                                                                         \
    Pin(std::shared_ptr<Korvid::BlobStatistics>, blobStatistics, ())                                                   \
    Pin(std::set<Korvid::BlobId>, blobIds, ())                                                                         \
    Pin(std::shared_ptr<Korvid::BlobInfo>, blobInfo, (const Korvid::BlobId&))                                          \
    Pin(std::vector<std::shared_ptr<Korvid::BlobInfo>>, blobInfos, (const std::set<Korvid::BlobId>&))                  \
    Pin(std::optional<Korvid::Blob>, blob, (const Korvid::BlobId&))                                                    \
    Pin(void, blobRead, (int64_t, uint8_t*, uint64_t))                                                                 \
    Pin(bool, createBlob, (const Korvid::BlobId&, const Korvid::BlobLayout&, const Korvid::Blob&))                     \
    Pin(Korvid::UUId, blobStreamCreate, (const Korvid::BlobLayout&, uint64_t))                                         \
    Pin(void, blobStreamWrite, (const Korvid::UUId&, const uint8_t*, uint64_t, uint64_t))                              \
    Pin(void, blobStreamClose, (const Korvid::UUId&, const Korvid::BlobId&))                                           \
    Pin(void, blobStreamDelete, (const Korvid::UUId&))                                                                 \
    Pin(bool, createZeroBlob, (const Korvid::BlobId&, const Korvid::BlobLayout&, uint64_t))                            \
    Pin(void, writeBlob, (const Korvid::BlobId&, const uint8_t*, uint64_t, uint64_t))                                  \
    Pin(bool, freezeBlob, (const Korvid::BlobId&))                                                                     \
    Pin(void, readBlob, (const Korvid::BlobId&, uint8_t*, uint64_t, uint64_t))                                         \
    PinDefaulted(Korvid::Blob, readBlobBytes, (const Korvid::BlobId&, uint64_t, uint64_t))

// `Class` declares every operation itself, of exactly its type: an
// operation it left to a base would be a member pointer of the base.
#define KORVID_TEST_DECLARED_HERE(Result, name, Parameters)                                                            \
    static_assert(std::is_same_v<decltype(&Class::name), Result(Class::*) Parameters>, #name);
template <class Class>
constexpr bool declaresStorageOperations() {
    KORVID_TEST_STORAGE_OPERATIONS(KORVID_TEST_DECLARED_HERE, KORVID_TEST_DECLARED_HERE)
    return true;
}
#undef KORVID_TEST_DECLARED_HERE
