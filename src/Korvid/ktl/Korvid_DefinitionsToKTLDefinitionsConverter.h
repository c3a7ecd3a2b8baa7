#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class Attachment;
class AttachmentFunctionPool;
class Definitions;
class FunctionPool;
class FunctionPrototype;
class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLEnumeration;
class KTLFunctionPool;
class KTLFunctionPrototype;
class KTLLiteral;
class KTLLiteralList;
class KTLStructure;
class KTLType;
class KTLTypeReference;
class ServiceRemote;
class ServiceRemoteAttachmentFunctionPool;
class ServiceRemoteFunctionPool;
class Type;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeStructure;
class Value;
class ValueMap;
class ValueMat;
class ValueVector;

// Turns what the runtime holds back into the declared KTL model: a whole
// registry, or one pool with the declarations its prototypes need. Every
// declaration of the result is new (only the shared keyword references are
// shared); runtime ids, pool ids and documentation are copied.
class DefinitionsToKTLDefinitionsConverter {
public:
    // A registry and the local pools of a service hosted in this process.
    struct Service {
        std::shared_ptr<Definitions> definitions;
        std::vector<std::shared_ptr<FunctionPool>> functionPools;
        std::vector<std::shared_ptr<AttachmentFunctionPool>> attachmentFunctionPools;
    };

    DefinitionsToKTLDefinitionsConverter() = delete;

    // The whole registry; the pool lists stay empty.
    static std::shared_ptr<KTLDefinitions> convert(const std::shared_ptr<Definitions>& definitions);
    // The declarations the pool's prototypes need (every type of the registry
    // when one uses any), then the pool; never an attachment. A prototype
    // naming an unregistered type raises TypeErrors 85.
    static std::shared_ptr<KTLDefinitions> convertFunctionPool(const std::shared_ptr<FunctionPool>& pool,
                                                               const std::shared_ptr<Definitions>& definitions);
    static std::shared_ptr<KTLDefinitions>
    convertAttachmentFunctionPool(const std::shared_ptr<AttachmentFunctionPool>& pool,
                                  const std::shared_ptr<Definitions>& definitions);
    // The whole registry, then every pool in list order.
    static std::shared_ptr<KTLDefinitions> convertService(const Service& service);
    // A connected remote service: its whole registry, then its pools in the
    // order the client holds them. Built by the remote layer, so this layer
    // needs none of its headers.
    static std::shared_ptr<KTLDefinitions> convertService(const std::shared_ptr<ServiceRemote>& service);

    static std::shared_ptr<KTLType> convertType(const std::shared_ptr<Type>& type);
    // Never null: a null value, and the kinds without a literal form, give a None literal.
    static std::shared_ptr<KTLLiteral> convertValue(const std::shared_ptr<Value>& value);

private:
    static void convertDefinitions(const std::shared_ptr<Definitions>& definitions, KTLDefinitions& ktlDefinitions);
    static std::shared_ptr<KTLConcept> convertConcept(const std::shared_ptr<TypeConcept>& conceptType);
    static std::shared_ptr<KTLClub> convertClub(const std::shared_ptr<TypeClub>& club);
    static std::shared_ptr<KTLEnumeration> convertEnumeration(const std::shared_ptr<TypeEnumeration>& enumeration);
    static std::shared_ptr<KTLStructure> convertStructure(const std::shared_ptr<TypeStructure>& structure);
    static std::shared_ptr<KTLAttachment> convertAttachment(const std::shared_ptr<Attachment>& attachment);
    static std::shared_ptr<KTLTypeReference> convertKeyType(const std::shared_ptr<Type>& keyType);
    static std::shared_ptr<KTLFunctionPrototype> convertPrototype(const std::shared_ptr<FunctionPrototype>& prototype);
    static std::shared_ptr<KTLFunctionPool> convertPool(const std::shared_ptr<FunctionPool>& pool);
    static std::shared_ptr<KTLAttachmentFunctionPool>
    convertAttachmentPool(const std::shared_ptr<AttachmentFunctionPool>& pool);
    // The pools of a remote service, built with convertService by the remote layer.
    static std::shared_ptr<KTLFunctionPool> convertPool(const std::shared_ptr<ServiceRemoteFunctionPool>& pool);
    static std::shared_ptr<KTLAttachmentFunctionPool>
    convertAttachmentPool(const std::shared_ptr<ServiceRemoteAttachmentFunctionPool>& pool);
    static std::shared_ptr<KTLType> convertTypeKey(const std::shared_ptr<Type>& type);
    static std::shared_ptr<KTLLiteralList> convertMat(const ValueMat& mat);
    static std::shared_ptr<KTLLiteralList> convertMap(const ValueMap& map);
    static std::shared_ptr<KTLLiteralList> convertVector(const ValueVector& vector);
};

} // namespace Korvid
