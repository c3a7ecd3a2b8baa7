// The module entry: the module definition with its two functions, the
// registration of every Python type in its fixed order, the sealing of the
// abstract bases and the exception class korvid.KorvidError.

#include "P_KorvidAttachments.h"
#include "P_KorvidBlobs.h"
#include "P_KorvidCommits.h"
#include "P_KorvidDatabases.h"
#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidKTL.h"
#include "P_KorvidValueIters.h"
#include "P_KorvidStreams.h"
#include "P_KorvidWaitCheck.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidServices.h"

// Abstract bases of later binding files, sealed at their places below.
extern PyTypeObject* P_Korvid_AttachmentGetting_TypeObject;

namespace {

void afterTypeKinds() {
    P_Korvid_Type_AddConstants();
    P_Korvid_Type_Seal();
}
void afterValueKinds() {
    P_Korvid_Value_Seal();
    P_Korvid_ValueOpcode_Seal();
}
void afterAttachmentGetting() { P_KorvidSeal(P_Korvid_AttachmentGetting_TypeObject); }
void afterKTLTypes() { P_Korvid_KTLType_Finalize(); }
void afterKTLLiterals() { P_Korvid_KTLLiteral_Finalize(); }

struct Registration {
    const char* name;
    bool (*registerType)(PyObject* module); // empty while the type's binding file is not written
    void (*after)();                        // a step that runs right after this registration
};

// Every Python type of the module, in the order of the calls and of the
// types' insertion into the module. A base always comes before its subclasses.
const Registration registrations[] = {
    {"Type", P_Korvid_Type_Register, nullptr},
    {"TypeVoid", P_Korvid_TypeVoid_Register, nullptr},
    {"TypeBool", P_Korvid_TypeBool_Register, nullptr},
    {"TypeUInt8", P_Korvid_TypeUInt8_Register, nullptr},
    {"TypeUInt16", P_Korvid_TypeUInt16_Register, nullptr},
    {"TypeUInt32", P_Korvid_TypeUInt32_Register, nullptr},
    {"TypeUInt64", P_Korvid_TypeUInt64_Register, nullptr},
    {"TypeInt8", P_Korvid_TypeInt8_Register, nullptr},
    {"TypeInt16", P_Korvid_TypeInt16_Register, nullptr},
    {"TypeInt32", P_Korvid_TypeInt32_Register, nullptr},
    {"TypeInt64", P_Korvid_TypeInt64_Register, nullptr},
    {"TypeFloat", P_Korvid_TypeFloat_Register, nullptr},
    {"TypeDouble", P_Korvid_TypeDouble_Register, nullptr},
    {"TypeBlobId", P_Korvid_TypeBlobId_Register, nullptr},
    {"TypeCommitId", P_Korvid_TypeCommitId_Register, nullptr},
    {"TypeUUId", P_Korvid_TypeUUId_Register, nullptr},
    {"TypeString", P_Korvid_TypeString_Register, nullptr},
    {"TypeBlob", P_Korvid_TypeBlob_Register, nullptr},
    {"TypeVec", P_Korvid_TypeVec_Register, nullptr},
    {"TypeMat", P_Korvid_TypeMat_Register, nullptr},
    {"TypeTuple", P_Korvid_TypeTuple_Register, nullptr},
    {"TypeOptional", P_Korvid_TypeOptional_Register, nullptr},
    {"TypeVector", P_Korvid_TypeVector_Register, nullptr},
    {"TypeSet", P_Korvid_TypeSet_Register, nullptr},
    {"TypeMap", P_Korvid_TypeMap_Register, nullptr},
    {"TypeXArray", P_Korvid_TypeXArray_Register, nullptr},
    {"TypeAny", P_Korvid_TypeAny_Register, nullptr},
    {"TypeVariant", P_Korvid_TypeVariant_Register, nullptr},
    {"TypeEnumerationCase", P_Korvid_TypeEnumerationCase_Register, nullptr},
    {"TypeEnumerationDescriptor", P_Korvid_TypeEnumerationDescriptor_Register, nullptr},
    {"TypeEnumeration", P_Korvid_TypeEnumeration_Register, nullptr},
    {"TypeStructureField", P_Korvid_TypeStructureField_Register, nullptr},
    {"TypeStructureDescriptor", P_Korvid_TypeStructureDescriptor_Register, nullptr},
    {"TypeStructure", P_Korvid_TypeStructure_Register, nullptr},
    {"TypeKey", P_Korvid_TypeKey_Register, nullptr},
    {"TypeConcept", P_Korvid_TypeConcept_Register, nullptr},
    {"TypeClub", P_Korvid_TypeClub_Register, nullptr},
    {"TypeAnyConcept", P_Korvid_TypeAnyConcept_Register, afterTypeKinds},
    {"Attachment", P_Korvid_Attachment_Register, nullptr},
    {"NameSpace", P_Korvid_NameSpace_Register, nullptr},
    {"TypeName", P_Korvid_TypeName_Register, nullptr},
    {"Definitions", P_Korvid_Definitions_Register, nullptr},
    {"DefinitionsConst", P_Korvid_DefinitionsConst_Register, nullptr},
    {"DefinitionsInspector", P_Korvid_DefinitionsInspector_Register, nullptr},
    {"DefinitionsCollector", P_Korvid_DefinitionsCollector_Register, nullptr},
    {"DefinitionsExtendInfo", P_Korvid_DefinitionsExtendInfo_Register, nullptr},
    {"Value", P_Korvid_Value_Register, nullptr},
    {"ValueVoid", P_Korvid_ValueVoid_Register, nullptr},
    {"ValueBool", P_Korvid_ValueBool_Register, nullptr},
    {"ValueUInt8", P_Korvid_ValueUInt8_Register, nullptr},
    {"ValueUInt16", P_Korvid_ValueUInt16_Register, nullptr},
    {"ValueUInt32", P_Korvid_ValueUInt32_Register, nullptr},
    {"ValueUInt64", P_Korvid_ValueUInt64_Register, nullptr},
    {"ValueInt8", P_Korvid_ValueInt8_Register, nullptr},
    {"ValueInt16", P_Korvid_ValueInt16_Register, nullptr},
    {"ValueInt32", P_Korvid_ValueInt32_Register, nullptr},
    {"ValueInt64", P_Korvid_ValueInt64_Register, nullptr},
    {"ValueFloat", P_Korvid_ValueFloat_Register, nullptr},
    {"ValueDouble", P_Korvid_ValueDouble_Register, nullptr},
    {"ValueBlobId", P_Korvid_ValueBlobId_Register, nullptr},
    {"ValueCommitId", P_Korvid_ValueCommitId_Register, nullptr},
    {"ValueUUId", P_Korvid_ValueUUId_Register, nullptr},
    {"ValueString", P_Korvid_ValueString_Register, nullptr},
    {"ValueBlob", P_Korvid_ValueBlob_Register, nullptr},
    {"BlobView", P_Korvid_BlobView_Register, nullptr},
    {"BlobEncoderLayout", P_Korvid_BlobEncoderLayout_Register, nullptr},
    {"BlobEncoder", P_Korvid_BlobEncoder_Register, nullptr},
    {"BlobArray", P_Korvid_BlobArray_Register, nullptr},
    {"BlobArrayBuilder", P_Korvid_BlobArrayBuilder_Register, nullptr},
    {"BlobPackDescriptor", P_Korvid_BlobPackDescriptor_Register, nullptr},
    {"BlobPackBuilder", P_Korvid_BlobPackBuilder_Register, nullptr},
    {"BlobPack", P_Korvid_BlobPack_Register, nullptr},
    {"BlobPackRegion", P_Korvid_BlobPackRegion_Register, nullptr},
    {"ValueVec", P_Korvid_ValueVec_Register, nullptr},
    {"ValueMat", P_Korvid_ValueMat_Register, nullptr},
    {"ValueTuple", P_Korvid_ValueTuple_Register, nullptr},
    {"ValueTupleIter", P_Korvid_ValueTupleIter_Register, nullptr},
    {"ValueOptional", P_Korvid_ValueOptional_Register, nullptr},
    {"ValueVector", P_Korvid_ValueVector_Register, nullptr},
    {"ValueVectorIter", P_Korvid_ValueVectorIter_Register, nullptr},
    {"ValueSet", P_Korvid_ValueSet_Register, nullptr},
    {"ValueSetIter", P_Korvid_ValueSetIter_Register, nullptr},
    {"ValueMap", P_Korvid_ValueMap_Register, nullptr},
    {"ValueMapKeysIter", P_Korvid_ValueMapKeysIter_Register, nullptr},
    {"ValueMapValuesIter", P_Korvid_ValueMapValuesIter_Register, nullptr},
    {"ValueMapItemsIter", P_Korvid_ValueMapItemsIter_Register, nullptr},
    {"ValueXArray", P_Korvid_ValueXArray_Register, nullptr},
    {"ValueAny", P_Korvid_ValueAny_Register, nullptr},
    {"ValueVariant", P_Korvid_ValueVariant_Register, nullptr},
    {"ValueKey", P_Korvid_ValueKey_Register, nullptr},
    {"KeyNamer", P_Korvid_KeyNamer_Register, nullptr},
    {"KeyHelper", P_Korvid_KeyHelper_Register, nullptr},
    {"ValueEnumeration", P_Korvid_ValueEnumeration_Register, nullptr},
    {"ValueStructure", P_Korvid_ValueStructure_Register, nullptr},
    {"ValueProgram", P_Korvid_ValueProgram_Register, nullptr},
    {"ValueOpcode", P_Korvid_ValueOpcode_Register, nullptr},
    {"ValueOpcodeKey", P_Korvid_ValueOpcodeKey_Register, nullptr},
    {"ValueOpcodeDocumentSet", P_Korvid_ValueOpcodeDocumentSet_Register, nullptr},
    {"ValueOpcodeDocumentUpdate", P_Korvid_ValueOpcodeDocumentUpdate_Register, nullptr},
    {"ValueOpcodeMapSubtract", P_Korvid_ValueOpcodeMapSubtract_Register, nullptr},
    {"ValueOpcodeMapUnion", P_Korvid_ValueOpcodeMapUnion_Register, nullptr},
    {"ValueOpcodeMapUpdate", P_Korvid_ValueOpcodeMapUpdate_Register, nullptr},
    {"ValueOpcodeSetSubtract", P_Korvid_ValueOpcodeSetSubtract_Register, nullptr},
    {"ValueOpcodeSetUnion", P_Korvid_ValueOpcodeSetUnion_Register, nullptr},
    {"ValueOpcodeXArrayInsert", P_Korvid_ValueOpcodeXArrayInsert_Register, nullptr},
    {"ValueOpcodeXArrayRemove", P_Korvid_ValueOpcodeXArrayRemove_Register, nullptr},
    {"ValueOpcodeXArrayUpdate", P_Korvid_ValueOpcodeXArrayUpdate_Register, nullptr},
    {"CommitEvalAction", P_Korvid_CommitEvalAction_Register, afterValueKinds},
    {"CommitStateTracing", P_Korvid_CommitStateTracing_Register, nullptr},
    {"CommitStateTraceProgram", P_Korvid_CommitStateTraceProgram_Register, nullptr},
    {"CommitStateTrace", P_Korvid_CommitStateTrace_Register, nullptr},
    {"ValueProcessorTrace", P_Korvid_ValueProcessorTrace_Register, nullptr},
    {"ValueProcessorTraceOpcode", P_Korvid_ValueProcessorTraceOpcode_Register, nullptr},
    {"Fuzzer", P_Korvid_Fuzzer_Register, nullptr},
    {"FunctionPrototype", P_Korvid_FunctionPrototype_Register, nullptr},
    {"Function", P_Korvid_Function_Register, nullptr},
    {"FunctionPool", P_Korvid_FunctionPool_Register, nullptr},
    {"FunctionPoolFunctions", P_Korvid_FunctionPoolFunctions_Register, nullptr},
    {"PathComponent", P_Korvid_PathComponent_Register, nullptr},
    {"PathElementInfo", P_Korvid_PathElementInfo_Register, nullptr},
    {"PathEntryKeyInfo", P_Korvid_PathEntryKeyInfo_Register, nullptr},
    {"Path", P_Korvid_Path_Register, nullptr},
    {"PathConst", P_Korvid_PathConst_Register, nullptr},
    {"SQLite", P_Korvid_SQLite_Register, nullptr},
    {"Databasing", P_Korvid_Databasing_Register, nullptr},
    {"Database", P_Korvid_Database_Register, nullptr},
    {"DatabaseRemote", P_Korvid_DatabaseRemote_Register, nullptr},
    {"DatabaseSQLite", P_Korvid_DatabaseSQLite_Register, nullptr},
    {"BlobInfo", P_Korvid_BlobInfo_Register, nullptr},
    {"BlobData", P_Korvid_BlobData_Register, nullptr},
    {"BlobLayout", P_Korvid_BlobLayout_Register, nullptr},
    {"BlobStream", P_Korvid_BlobStream_Register, nullptr},
    {"BlobStatistics", P_Korvid_BlobStatistics_Register, nullptr},
    {"AttachmentGetting", P_Korvid_AttachmentGetting_Register, nullptr},
    {"AttachmentMutating", P_Korvid_AttachmentMutating_Register, afterAttachmentGetting},
    {"CommitState", P_Korvid_CommitState_Register, nullptr},
    {"CommitStateBuilder", P_Korvid_CommitStateBuilder_Register, nullptr},
    {"CommitMutableState", P_Korvid_CommitMutableState_Register, nullptr},
    {"CommitHeader", P_Korvid_CommitHeader_Register, nullptr},
    {"Commit", P_Korvid_Commit_Register, nullptr},
    {"CommitMergeConflict", P_Korvid_CommitMergeConflict_Register, nullptr},
    {"CommitMergeDocument", P_Korvid_CommitMergeDocument_Register, nullptr},
    {"CommitMergeResolution", P_Korvid_CommitMergeResolution_Register, nullptr},
    {"CommitMergeAnalysis", P_Korvid_CommitMergeAnalysis_Register, nullptr},
    {"CommitMergeAnalyzer", P_Korvid_CommitMergeAnalyzer_Register, nullptr},
    {"CommitDatabasing", P_Korvid_CommitDatabasing_Register, nullptr},
    {"CommitDatabase", P_Korvid_CommitDatabase_Register, nullptr},
    {"CommitDatabaseSQLite", P_Korvid_CommitDatabaseSQLite_Register, nullptr},
    {"CommitDatabaseRemote", P_Korvid_CommitDatabaseRemote_Register, nullptr},
    {"CommitDatabaseHelper", P_Korvid_CommitDatabaseHelper_Register, nullptr},
    {"StepperDelegate", P_Korvid_StepperDelegate_Register, nullptr},
    {"DatabaseTransferInfo", P_Korvid_DatabaseTransferInfo_Register, nullptr},
    {"DatabaseToCommitDatabaseConverter", P_Korvid_DatabaseToCommitDatabaseConverter_Register, nullptr},
    {"CommitDatabaseToDatabaseConverter", P_Korvid_CommitDatabaseToDatabaseConverter_Register, nullptr},
    {"DatabaseCopier", P_Korvid_DatabaseCopier_Register, nullptr},
    {"CommitDatabaseFlattener", P_Korvid_CommitDatabaseFlattener_Register, nullptr},
    {"AttachmentMutatingFunction", P_Korvid_AttachmentMutatingFunction_Register, nullptr},
    {"AttachmentGettingFunction", P_Korvid_AttachmentGettingFunction_Register, nullptr},
    {"AttachmentFunctionPool", P_Korvid_AttachmentFunctionPool_Register, nullptr},
    {"AttachmentFunctionPoolFunctions", P_Korvid_AttachmentFunctionPoolFunctions_Register, nullptr},
    {"CommitStore", P_Korvid_CommitStore_Register, nullptr},
    {"CommitStoreNotifying", P_Korvid_CommitStoreNotifying_Register, nullptr},
    {"CommitSynchronizer", P_Korvid_CommitSynchronizer_Register, nullptr},
    {"CommitSynchronizerInfo", P_Korvid_CommitSynchronizerInfo_Register, nullptr},
    {"CommitSynchronizerInfoTransmit", P_Korvid_CommitSynchronizerInfoTransmit_Register, nullptr},
    {"CommitSyncData", P_Korvid_CommitSyncData_Register, nullptr},
    {"CommitData", P_Korvid_CommitData_Register, nullptr},
    {"CommitNode", P_Korvid_CommitNode_Register, nullptr},
    {"CommitNodeGrid", P_Korvid_CommitNodeGrid_Register, nullptr},
    {"CommitNodeGridBuilder", P_Korvid_CommitNodeGridBuilder_Register, nullptr},
    {"ServiceRemoteFunctionPool", P_Korvid_ServiceRemoteFunctionPool_Register, nullptr},
    {"ServiceRemoteFunctionPoolFunction", P_Korvid_ServiceRemoteFunctionPoolFunction_Register, nullptr},
    {"ServiceRemoteAttachmentFunctionPool", P_Korvid_ServiceRemoteAttachmentFunctionPool_Register, nullptr},
    {"ServiceRemoteAttachmentFunctionPoolFunction", P_Korvid_ServiceRemoteAttachmentFunctionPoolFunction_Register, nullptr},
    {"ServiceRemote", P_Korvid_ServiceRemote_Register, nullptr},
    {"ServiceRemoteFunction", P_Korvid_ServiceRemoteFunction_Register, nullptr},
    {"ServiceRemoteFunctionPoolFunctions", P_Korvid_ServiceRemoteFunctionPoolFunctions_Register, nullptr},
    {"ServiceRemoteFunctionPools", P_Korvid_ServiceRemoteFunctionPools_Register, nullptr},
    {"ServiceRemoteAttachmentFunction", P_Korvid_ServiceRemoteAttachmentFunction_Register, nullptr},
    {"ServiceRemoteAttachmentFunctionPoolFunctions", P_Korvid_ServiceRemoteAttachmentFunctionPoolFunctions_Register, nullptr},
    {"ServiceRemoteAttachmentFunctionPools", P_Korvid_ServiceRemoteAttachmentFunctionPools_Register, nullptr},
    {"SharedMemory", P_Korvid_SharedMemory_Register, nullptr},
    {"Semaphore", P_Korvid_Semaphore_Register, nullptr},
    {"StreamCodecInstancing", P_Korvid_StreamCodecInstancing_Register, nullptr},
    {"Codec", P_Korvid_Codec_Register, nullptr},
    {"StreamDecoding", P_Korvid_StreamDecoding_Register, nullptr},
    {"StreamEncoding", P_Korvid_StreamEncoding_Register, nullptr},
    {"StreamReading", P_Korvid_StreamReading_Register, nullptr},
    {"StreamWriting", P_Korvid_StreamWriting_Register, nullptr},
    {"StreamSizing", P_Korvid_StreamSizing_Register, nullptr},
    {"StreamRawReading", P_Korvid_StreamRawReading_Register, nullptr},
    {"StreamRawWriting", P_Korvid_StreamRawWriting_Register, nullptr},
    {"StreamRawReader", P_Korvid_StreamRawReader_Register, nullptr},
    {"StreamRawWriter", P_Korvid_StreamRawWriter_Register, nullptr},
    {"StreamBinaryReader", P_Korvid_StreamBinaryReader_Register, nullptr},
    {"StreamBinaryWriter", P_Korvid_StreamBinaryWriter_Register, nullptr},
    {"StreamTokenBinaryReader", P_Korvid_StreamTokenBinaryReader_Register, nullptr},
    {"StreamTokenBinaryWriter", P_Korvid_StreamTokenBinaryWriter_Register, nullptr},
    {"StreamReaderBlob", P_Korvid_StreamReaderBlob_Register, nullptr},
    {"StreamWriterBlob", P_Korvid_StreamWriterBlob_Register, nullptr},
    {"StreamReaderFile", P_Korvid_StreamReaderFile_Register, nullptr},
    {"StreamWriterFile", P_Korvid_StreamWriterFile_Register, nullptr},
    {"StreamReaderSharedMemory", P_Korvid_StreamReaderSharedMemory_Register, nullptr},
    {"StreamWriterSharedMemory", P_Korvid_StreamWriterSharedMemory_Register, nullptr},
    {"Hashing", P_Korvid_Hashing_Register, nullptr},
    {"HashCRC32", P_Korvid_HashCRC32_Register, nullptr},
    {"HashMD5", P_Korvid_HashMD5_Register, nullptr},
    {"HashSHA1", P_Korvid_HashSHA1_Register, nullptr},
    {"HashSHA256", P_Korvid_HashSHA256_Register, nullptr},
    {"HashSHA3", P_Korvid_HashSHA3_Register, nullptr},
    {"KTLDefinitions", P_Korvid_KTLDefinitions_Register, nullptr},
    {"KTLDefinitionsInspector", P_Korvid_KTLDefinitionsInspector_Register, nullptr},
    {"KTLConcept", P_Korvid_KTLConcept_Register, nullptr},
    {"KTLClub", P_Korvid_KTLClub_Register, nullptr},
    {"KTLEnumeration", P_Korvid_KTLEnumeration_Register, nullptr},
    {"KTLEnumerationCase", P_Korvid_KTLEnumerationCase_Register, nullptr},
    {"KTLStructure", P_Korvid_KTLStructure_Register, nullptr},
    {"KTLStructureField", P_Korvid_KTLStructureField_Register, nullptr},
    {"KTLAttachment", P_Korvid_KTLAttachment_Register, nullptr},
    {"KTLType", P_Korvid_KTLType_Register, nullptr},
    {"KTLTypeKey", P_Korvid_KTLTypeKey_Register, nullptr},
    {"KTLTypeVec", P_Korvid_KTLTypeVec_Register, nullptr},
    {"KTLTypeMat", P_Korvid_KTLTypeMat_Register, nullptr},
    {"KTLTypeTuple", P_Korvid_KTLTypeTuple_Register, nullptr},
    {"KTLTypeOptional", P_Korvid_KTLTypeOptional_Register, nullptr},
    {"KTLTypeVector", P_Korvid_KTLTypeVector_Register, nullptr},
    {"KTLTypeSet", P_Korvid_KTLTypeSet_Register, nullptr},
    {"KTLTypeMap", P_Korvid_KTLTypeMap_Register, nullptr},
    {"KTLTypeVariant", P_Korvid_KTLTypeVariant_Register, nullptr},
    {"KTLTypeXArray", P_Korvid_KTLTypeXArray_Register, nullptr},
    {"KTLTypeReference", P_Korvid_KTLTypeReference_Register, afterKTLTypes},
    {"KTLFunctionPrototype", P_Korvid_KTLFunctionPrototype_Register, nullptr},
    {"KTLFunction", P_Korvid_KTLFunction_Register, nullptr},
    {"KTLFunctionPool", P_Korvid_KTLFunctionPool_Register, nullptr},
    {"KTLAttachmentFunction", P_Korvid_KTLAttachmentFunction_Register, nullptr},
    {"KTLAttachmentFunctionPool", P_Korvid_KTLAttachmentFunctionPool_Register, nullptr},
    {"KTLLiteral", P_Korvid_KTLLiteral_Register, nullptr},
    {"KTLLiteralList", P_Korvid_KTLLiteralList_Register, nullptr},
    {"KTLLiteralValue", P_Korvid_KTLLiteralValue_Register, afterKTLLiterals},
    {"KTLBuilder", P_Korvid_KTLBuilder_Register, nullptr},
    {"KTLBuilderPart", P_Korvid_KTLBuilderPart_Register, nullptr},
    {"KTLParseReport", P_Korvid_KTLParseReport_Register, nullptr},
    {"KTLParseError", P_Korvid_KTLParseError_Register, nullptr},
    {"KTLSourceSpan", P_Korvid_KTLSourceSpan_Register, nullptr},
    {"KTLSourceReference", P_Korvid_KTLSourceReference_Register, nullptr},
    {"KTLSourceDeclaration", P_Korvid_KTLSourceDeclaration_Register, nullptr},
    {"KTLSourceField", P_Korvid_KTLSourceField_Register, nullptr},
    {"KTLSourceCase", P_Korvid_KTLSourceCase_Register, nullptr},
    {"KTLSourceNameSpace", P_Korvid_KTLSourceNameSpace_Register, nullptr},
    {"KTLSourceType", P_Korvid_KTLSourceType_Register, nullptr},
    {"KTLSourceMap", P_Korvid_KTLSourceMap_Register, nullptr},
    {"Error", P_Korvid_Error_Register, nullptr},
    {"Logging", P_Korvid_Logging_Register, nullptr},
    {"LoggerConsole", P_Korvid_LoggerConsole_Register, nullptr},
    {"LoggerNull", P_Korvid_LoggerNull_Register, nullptr},
    {"LoggerReport", P_Korvid_LoggerReport_Register, nullptr},
    {"LoggerPrint", P_Korvid_LoggerPrint_Register, nullptr},
    {"DocumentNode", P_Korvid_DocumentNode_Register, nullptr},
    {"Html", P_Korvid_Html_Register, nullptr},
    {"Float16", P_Korvid_Float16_Register, nullptr},
    {"BlobGetting", P_Korvid_BlobGetting_Register, nullptr},
    {"DefinitionsMapper", P_Korvid_DefinitionsMapper_Register, nullptr},
    {"Cancelation", P_Korvid_Cancelation_Register, nullptr},
    {"CommitDatabaseServer", P_Korvid_CommitDatabaseServer_Register, nullptr},
    {"Socket", P_Korvid_Socket_Register, nullptr},
};

PyObject* version(PyObject*, PyObject*) {
    return P_KorvidCall([] { return Py_BuildValue("(iii)", KORVID_VERSION_MAJOR, KORVID_VERSION_MINOR, KORVID_PYTHON_PATCH); });
}

PyObject* korvidVersion(PyObject*, PyObject*) {
    return P_KorvidCall([] { return Py_BuildValue("(iii)", KORVID_VERSION_MAJOR, KORVID_VERSION_MINOR, KORVID_VERSION_PATCH); });
}

PyMethodDef moduleMethods[] = {
    {"version", version, METH_NOARGS,
     "version($module)\n--\n\nReturn this binding's package version (MAJOR, MINOR, PATCH). MAJOR.MINOR follow the "
     "Korvid runtime contract; PATCH is the binding's own fix stream (see korvid_version() for the runtime "
     "version)."},
    {"korvid_version", korvidVersion, METH_NOARGS,
     "korvid_version($module)\n--\n\nReturn the Korvid runtime version (MAJOR, MINOR, PATCH), independent of the "
     "binding package version reported by version()."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "korvid",
    "a slim wrapper for Korvid.\n\n"
    "Korvid is a runtime designed with a strong usage of metadata to implement\n"
    "many features like type, value, collection, function, serialization,\n"
    "database, remote procedure call, network service, remote database,\n"
    "Web interoperability with JSON and Bson.\n\n"
    "The runtime was designed so that the dynamic side of the Python interpreter\n"
    "meets the dynamic side of the runtime's metadata for type, value and\n"
    "function: data access and function calls are strongly typed, and done in a\n"
    "fast and lazy way.\n\n"
    "The module is a safe, strongly typed layer over Python: a wrong type raises\n"
    "an exception at once, yet native Python values and collections are accepted\n"
    "as input, since the metadata drives every conversion.",
    -1,
    moduleMethods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

bool P_Korvid_KorvidError_Register(PyObject* module) {
    P_Korvid_KorvidError_TypeObject = PyErr_NewExceptionWithDoc(
        "korvid.KorvidError",
        "The exception every korvid call raises on failure.\n\n"
        "Its message is the structured error the runtime produced: the process\n"
        "and host, the component, the domain, the code and the message. Pass it\n"
        "to Error.parse(str(exc)) to read the component, domain, code and\n"
        "message apart.",
        nullptr, nullptr);
    if (P_Korvid_KorvidError_TypeObject == nullptr)
        return false;
    if (PyModule_AddObjectRef(module, "KorvidError", P_Korvid_KorvidError_TypeObject) != 0) {
        Py_CLEAR(P_Korvid_KorvidError_TypeObject);
        return false;
    }
    return true;
}

PyMODINIT_FUNC PyInit_korvid() {
    PyObject* module = PyModule_Create2(&moduleDefinition, 1013);
    if (module == nullptr)
        return nullptr;
    // The stand-in class that "O!" arguments of classes not built yet are
    // parsed against; the parser must never see an empty class.
    if (P_KorvidClass(nullptr) == nullptr) {
        Py_DECREF(module);
        return nullptr;
    }
    for (const Registration& registration : registrations) {
        if (registration.registerType != nullptr && !registration.registerType(module))
            PyErr_Print();
        if (registration.after != nullptr)
            registration.after();
    }
    if (!P_Korvid_KorvidError_Register(module))
        PyErr_Print();
    P_KorvidInstallWaitCheck();
    return module;
}
