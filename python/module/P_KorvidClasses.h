#pragma once
// Every Python class of the module, in the order of its registration and of
// its insertion into the module; a base always comes before its subclasses.
// Each one has its P_Korvid_<Name>_Register and its slot in the module state.

#define P_KORVID_CLASSES(X) \
    X(Type) X(TypeVoid) X(TypeBool) X(TypeUInt8) X(TypeUInt16) X(TypeUInt32) X(TypeUInt64) X(TypeInt8)         \
    X(TypeInt16) X(TypeInt32) X(TypeInt64) X(TypeFloat) X(TypeDouble) X(TypeBlobId) X(TypeCommitId)            \
    X(TypeUUId) X(TypeString) X(TypeBlob) X(TypeVec) X(TypeMat) X(TypeTuple) X(TypeOptional) X(TypeVector)     \
    X(TypeSet) X(TypeMap) X(TypeXArray) X(TypeAny) X(TypeVariant) X(TypeEnumerationCase)                       \
    X(TypeEnumerationDescriptor) X(TypeEnumeration) X(TypeStructureField) X(TypeStructureDescriptor)           \
    X(TypeStructure) X(TypeKey) X(TypeConcept) X(TypeClub) X(TypeAnyConcept) X(Attachment) X(NameSpace)        \
    X(TypeName) X(Definitions) X(DefinitionsConst) X(DefinitionsInspector) X(DefinitionsCollector)             \
    X(DefinitionsExtendInfo) X(Value) X(ValueVoid) X(ValueBool) X(ValueUInt8) X(ValueUInt16) X(ValueUInt32)    \
    X(ValueUInt64) X(ValueInt8) X(ValueInt16) X(ValueInt32) X(ValueInt64) X(ValueFloat) X(ValueDouble)         \
    X(ValueBlobId) X(ValueCommitId) X(ValueUUId) X(ValueString) X(ValueBlob) X(BlobView) X(BlobEncoderLayout)  \
    X(BlobEncoder) X(BlobArray) X(BlobArrayBuilder) X(BlobPackDescriptor) X(BlobPackBuilder) X(BlobPack)       \
    X(BlobPackRegion) X(ValueVec) X(ValueMat) X(ValueTuple) X(ValueTupleIter) X(ValueOptional) X(ValueVector)  \
    X(ValueVectorIter) X(ValueSet) X(ValueSetIter) X(ValueMap) X(ValueMapKeysIter) X(ValueMapValuesIter)       \
    X(ValueMapItemsIter) X(ValueXArray) X(ValueAny) X(ValueVariant) X(ValueKey) X(KeyNamer) X(KeyHelper)       \
    X(ValueEnumeration) X(ValueStructure) X(ValueProgram) X(ValueOpcode) X(ValueOpcodeKey)                     \
    X(ValueOpcodeDocumentSet) X(ValueOpcodeDocumentUpdate) X(ValueOpcodeMapSubtract) X(ValueOpcodeMapUnion)    \
    X(ValueOpcodeMapUpdate) X(ValueOpcodeSetSubtract) X(ValueOpcodeSetUnion) X(ValueOpcodeXArrayInsert)        \
    X(ValueOpcodeXArrayRemove) X(ValueOpcodeXArrayUpdate) X(CommitEvalAction) X(CommitStateTracing)            \
    X(CommitStateTraceProgram) X(CommitStateTrace) X(ValueProcessorTrace) X(ValueProcessorTraceOpcode)         \
    X(Fuzzer) X(FunctionPrototype) X(Function) X(FunctionPool) X(FunctionPoolFunctions) X(PathComponent)       \
    X(PathElementInfo) X(PathEntryKeyInfo) X(Path) X(PathConst) X(SQLite) X(Databasing) X(Database)            \
    X(DatabaseRemote) X(DatabaseSQLite) X(BlobInfo) X(BlobData) X(BlobLayout) X(BlobStream) X(BlobStatistics)  \
    X(AttachmentGetting) X(AttachmentMutating) X(CommitState) X(CommitStateBuilder) X(CommitMutableState)      \
    X(CommitHeader) X(Commit) X(CommitMergeConflict) X(CommitMergeDocument) X(CommitMergeResolution)           \
    X(CommitMergeAnalysis) X(CommitMergeAnalyzer) X(CommitDatabasing) X(CommitDatabase)                        \
    X(CommitDatabaseSQLite) X(CommitDatabaseRemote) X(CommitDatabaseHelper) X(StepperDelegate)                 \
    X(DatabaseTransferInfo) X(DatabaseToCommitDatabaseConverter) X(CommitDatabaseToDatabaseConverter)          \
    X(DatabaseCopier) X(CommitDatabaseFlattener) X(AttachmentMutatingFunction) X(AttachmentGettingFunction)    \
    X(AttachmentFunctionPool) X(AttachmentFunctionPoolFunctions) X(CommitStore) X(CommitStoreNotifying)        \
    X(CommitSynchronizer) X(CommitSynchronizerInfo) X(CommitSynchronizerInfoTransmit) X(CommitSyncData)        \
    X(CommitData) X(CommitNode) X(CommitNodeGrid) X(CommitNodeGridBuilder) X(ServiceRemoteFunctionPool)        \
    X(ServiceRemoteFunctionPoolFunction) X(ServiceRemoteAttachmentFunctionPool)                                \
    X(ServiceRemoteAttachmentFunctionPoolFunction) X(ServiceRemote) X(ServiceRemoteFunction)                   \
    X(ServiceRemoteFunctionPoolFunctions) X(ServiceRemoteFunctionPools) X(ServiceRemoteAttachmentFunction)     \
    X(ServiceRemoteAttachmentFunctionPoolFunctions) X(ServiceRemoteAttachmentFunctionPools) X(SharedMemory)    \
    X(Semaphore) X(StreamCodecInstancing) X(Codec) X(StreamDecoding) X(StreamEncoding) X(StreamReading)        \
    X(StreamWriting) X(StreamSizing) X(StreamRawReading) X(StreamRawWriting) X(StreamRawReader)                \
    X(StreamRawWriter) X(StreamBinaryReader) X(StreamBinaryWriter) X(StreamTokenBinaryReader)                  \
    X(StreamTokenBinaryWriter) X(StreamReaderBlob) X(StreamWriterBlob) X(StreamReaderFile) X(StreamWriterFile) \
    X(StreamReaderSharedMemory) X(StreamWriterSharedMemory) X(Hashing) X(HashCRC32) X(HashMD5) X(HashSHA1)     \
    X(HashSHA256) X(HashSHA3) X(KTLDefinitions) X(KTLDefinitionsInspector) X(KTLConcept) X(KTLClub)            \
    X(KTLEnumeration) X(KTLEnumerationCase) X(KTLStructure) X(KTLStructureField) X(KTLAttachment) X(KTLType)   \
    X(KTLTypeKey) X(KTLTypeVec) X(KTLTypeMat) X(KTLTypeTuple) X(KTLTypeOptional) X(KTLTypeVector)              \
    X(KTLTypeSet) X(KTLTypeMap) X(KTLTypeVariant) X(KTLTypeXArray) X(KTLTypeReference) X(KTLFunctionPrototype) \
    X(KTLFunction) X(KTLFunctionPool) X(KTLAttachmentFunction) X(KTLAttachmentFunctionPool) X(KTLLiteral)      \
    X(KTLLiteralList) X(KTLLiteralValue) X(KTLBuilder) X(KTLBuilderPart) X(KTLParseReport) X(KTLParseError)    \
    X(KTLSourceSpan) X(KTLSourceReference) X(KTLSourceDeclaration) X(KTLSourceField) X(KTLSourceCase)          \
    X(KTLSourceNameSpace) X(KTLSourceType) X(KTLSourceMap) X(Error) X(Logging) X(LoggerConsole) X(LoggerNull)  \
    X(LoggerReport) X(LoggerPrint) X(DocumentNode) X(Html) X(Float16) X(BlobGetting) X(DefinitionsMapper)      \
    X(Cancelation) X(CommitDatabaseServer) X(Socket)
