#pragma once
// What the utility bindings share: their family functions (codecs, document
// trees, functions, hashing, logging, the fuzzer, half floats, HTML, key
// helpers, progress delegates and the SQLite settings) and the small
// argument helpers they use.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>

namespace Korvid {
class DocumentNode;
class Function;
class FunctionPool;
class FunctionPrototype;
class Fuzzer;
class HashCRC32;
class HashMD5;
class HashSHA1;
class HashSHA256;
class HashSHA3;
class Hashing;
class KeyNamer;
class LoggerConsole;
class LoggerNull;
class LoggerReport;
class Logging;
class SQLite;
class Semaphore;
class SharedMemory;
class Socket;
class StepperDelegate;
} // namespace Korvid

#define P_KORVID_DECLARE_UTILITY(Name)                                                             \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);
#define P_KORVID_DECLARE_UTILITY_SHARED(Name)                                                      \
    P_KORVID_DECLARE_UTILITY(Name)                                                                 \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer);

P_KORVID_DECLARE_UTILITY(Codec)
P_KORVID_DECLARE_UTILITY(Float16)
P_KORVID_DECLARE_UTILITY(Html)
P_KORVID_DECLARE_UTILITY(KeyHelper)
P_KORVID_DECLARE_UTILITY(StepperDelegate)
P_KORVID_DECLARE_UTILITY_SHARED(DocumentNode)
P_KORVID_DECLARE_UTILITY_SHARED(Function)
P_KORVID_DECLARE_UTILITY_SHARED(FunctionPool)
P_KORVID_DECLARE_UTILITY(FunctionPoolFunctions)
PyObject* P_Korvid_FunctionPoolFunctions_New(std::shared_ptr<Korvid::FunctionPool>&& pointer);
P_KORVID_DECLARE_UTILITY_SHARED(FunctionPrototype)
P_KORVID_DECLARE_UTILITY_SHARED(Fuzzer)
P_KORVID_DECLARE_UTILITY_SHARED(Hashing)
P_KORVID_DECLARE_UTILITY_SHARED(HashCRC32)
P_KORVID_DECLARE_UTILITY_SHARED(HashMD5)
P_KORVID_DECLARE_UTILITY_SHARED(HashSHA1)
P_KORVID_DECLARE_UTILITY_SHARED(HashSHA256)
P_KORVID_DECLARE_UTILITY_SHARED(HashSHA3)
P_KORVID_DECLARE_UTILITY_SHARED(KeyNamer)
P_KORVID_DECLARE_UTILITY_SHARED(Logging)
P_KORVID_DECLARE_UTILITY_SHARED(LoggerConsole)
P_KORVID_DECLARE_UTILITY_SHARED(LoggerNull)
P_KORVID_DECLARE_UTILITY_SHARED(LoggerReport)
P_KORVID_DECLARE_UTILITY_SHARED(SQLite)
P_KORVID_DECLARE_UTILITY_SHARED(Semaphore)
P_KORVID_DECLARE_UTILITY_SHARED(SharedMemory)
P_KORVID_DECLARE_UTILITY_SHARED(Socket)
#undef P_KORVID_DECLARE_UTILITY_SHARED
#undef P_KORVID_DECLARE_UTILITY

// The stored class and the instance test of a type that holds nothing: a
// holder of static functions or a plain base class.
#define P_KORVID_STATIC_FAMILY(Name)                                                               \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }

// A method taking keywords, as the method table stores it.
#define P_KORVID_KEYWORDS(function) reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function))

namespace P_KorvidUtilities {

// "O&" converter of a size, offset or count: an int (or an object with
// __index__) from 0 to 2^64 - 1; a negative one raises OverflowError instead
// of wrapping, anything else TypeError.
int unsignedSize(PyObject* object, void* target);

// The DefinitionsConst argument class: the stored one, or a stand-in that
// refuses every object while no binding registers it.
PyTypeObject* definitionsConstClass();

// The progress argument of the transfers: None or a korvid.StepperDelegate
// (subclasses included); false, with TypeError "progress must be a
// StepperDelegate or None", for anything else.
bool checkProgress(PyObject* progress);
// The delegate the runtime reports to: a bridge holding the object, or
// none for None. The bridge, and its reference, go when the last share does.
std::shared_ptr<Korvid::StepperDelegate> progressDelegate(PyObject* progress);

} // namespace P_KorvidUtilities
