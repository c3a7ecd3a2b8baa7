#pragma once

// The requests of the service protocol around attachment functions: the call
// of one function of an attachment function pool, and the fourteen requests a
// service host sends back while it runs, one operation of AttachmentGetting or
// AttachmentMutating each on the caller's documents. Paths, types and values
// travel as blobs encoded beforehand with the connection's value codec; trace
// texts show the ids and the blobs' byte counts only.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturns.h"

namespace Korvid {

// keys: CallAttachmentGettingKeys(a.RId={a}).
class RPCPacketCallAttachmentGettingKeys final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingKeys, "CallAttachmentGettingKeys",
                         "691e5c6e-6bf9-4152-845b-71cef28afb3b", UUId> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    std::string representation() const override;
};

// has: CallAttachmentGettingHas(a.RId={a}, k.Id={i}, k.RId={c}).
class RPCPacketCallAttachmentGettingHas final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingHas, "CallAttachmentGettingHas",
                         "5877564d-131e-42dc-b2e2-2fdc51f37739", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// get, answered with the optional document. The concept id shows twice:
// CallAttachmentGettingGet(a.RId={a}, k.Id={i}, k.RId={c}, cID={c}).
class RPCPacketCallAttachmentGettingGet final
    : public RPCPacketOf<RPCPacketCallAttachmentGettingGet, "CallAttachmentGettingGet",
                         "8b310ffe-54c8-4653-aebd-1e7f8c724a60", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// set: CallAttachmentMutatingSet(a.RId=.., k.Id=.., k.RId=.., tb=n, vb=n).
class RPCPacketCallAttachmentMutatingSet final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingSet, "CallAttachmentMutatingSet",
                         "2c1caa68-5055-4f3c-9a7a-2ac5dbb11d50", UUId, RPCKey, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& typeBlob() const { return field<2>(); }
    const Blob& valueBlob() const { return field<3>(); }
    std::string representation() const override;
};

// diff: As set, then ", rec=1" or ", rec=0".
class RPCPacketCallAttachmentMutatingDiff final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingDiff, "CallAttachmentMutatingDiff",
                         "4fcd2558-3051-47fa-965d-9b57535a03c2", UUId, RPCKey, Blob, Blob, bool> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& typeBlob() const { return field<2>(); }
    const Blob& valueBlob() const { return field<3>(); }
    bool recursive() const { return field<4>(); }
    std::string representation() const override;
};

// The six changes at a path (update, the set and map unions and subtractions,
// updateInMap): attachment, key, path, type and value, shown
// (a.RId={a}, k.Id={i}, k.RId={c}, pb=n, tb=n, vb=n).
template <class Derived, RPCPacketText Name, RPCPacketText Kind>
class RPCPacketKeyPathValueOf : public RPCPacketOf<Derived, Name, Kind, UUId, RPCKey, Blob, Blob, Blob> {
    using Base = RPCPacketOf<Derived, Name, Kind, UUId, RPCKey, Blob, Blob, Blob>;

public:
    using Reply = RPCPacketReturnVoid;
    using Base::Base;
    const UUId& attachmentRuntimeId() const { return Base::template field<0>(); }
    const RPCKey& key() const { return Base::template field<1>(); }
    const Blob& pathBlob() const { return Base::template field<2>(); }
    const Blob& typeBlob() const { return Base::template field<3>(); }
    const Blob& valueBlob() const { return Base::template field<4>(); }
    std::string representation() const override {
        return this->representationKeyPathValue(attachmentRuntimeId(), key(), pathBlob(), typeBlob(), valueBlob());
    }
};

// update; the class name lacks "Call", the packet name does not.
class RPCPacketAttachmentMutatingUpdate final
    : public RPCPacketKeyPathValueOf<RPCPacketAttachmentMutatingUpdate, "CallAttachmentMutatingUpdate",
                                     "9cf2e99b-134d-41b5-9277-3dd8720458fe"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

class RPCPacketCallAttachmentMutatingUnionInSet final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUnionInSet, "CallAttachmentMutatingUnionInSet",
                                     "b44f139b-a893-4e19-9cc9-7e126818bcd2"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

class RPCPacketCallAttachmentMutatingSubtractInSet final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingSubtractInSet,
                                     "CallAttachmentMutatingSubtractInSet", "de9b4573-952b-400e-a611-a47e15ef0f58"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

class RPCPacketCallAttachmentMutatingUnionInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUnionInMap, "CallAttachmentMutatingUnionInMap",
                                     "9af9664c-668b-4c85-a530-dc2ed84c3482"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

class RPCPacketCallAttachmentMutatingSubtractInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingSubtractInMap,
                                     "CallAttachmentMutatingSubtractInMap", "bf1f16fd-7f5f-4aba-979c-73f954e607b8"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

class RPCPacketCallAttachmentMutatingUpdateInMap final
    : public RPCPacketKeyPathValueOf<RPCPacketCallAttachmentMutatingUpdateInMap, "CallAttachmentMutatingUpdateInMap",
                                     "1abfb778-b6d0-47cf-8a26-5741b4d13513"> {
    using RPCPacketKeyPathValueOf::RPCPacketKeyPathValueOf;
};

// insertInXArray: the new element goes before `beforePosition`
// and takes `newPosition`. (…, pb=n, bp={before}, np={new}, tb=n, vb=n).
class RPCPacketCallAttachmentMutatingInsertInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingInsertInXArray, "CallAttachmentMutatingInsertInXArray",
                         "37e5f831-7e8c-4f35-ac9e-db596cd699f8", UUId, RPCKey, Blob, UUId, UUId, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& beforePosition() const { return field<3>(); }
    const UUId& newPosition() const { return field<4>(); }
    const Blob& typeBlob() const { return field<5>(); }
    const Blob& valueBlob() const { return field<6>(); }
    std::string representation() const override;
};

// updateInXArray: (…, pb=n, po={position}, tb=n, vb=n).
class RPCPacketCallAttachmentMutatingUpdateInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingUpdateInXArray, "CallAttachmentMutatingUpdateInXArray",
                         "c75fdc8e-395d-4ce5-bb7c-6952979cdb28", UUId, RPCKey, Blob, UUId, Blob, Blob> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& position() const { return field<3>(); }
    const Blob& typeBlob() const { return field<4>(); }
    const Blob& valueBlob() const { return field<5>(); }
    std::string representation() const override;
};

// removeInXArray: (…, pb=n, po={position}).
class RPCPacketCallAttachmentMutatingRemoveInXArray final
    : public RPCPacketOf<RPCPacketCallAttachmentMutatingRemoveInXArray, "CallAttachmentMutatingRemoveInXArray",
                         "b58e58c1-9591-46a6-be03-fac6063862ad", UUId, RPCKey, Blob, UUId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& pathBlob() const { return field<2>(); }
    const UUId& position() const { return field<3>(); }
    std::string representation() const override;
};

// Runs one function of an attachment function pool on the caller's documents,
// which the host reaches through the requests above until it answers with
// ReturnValue. The arguments are one vector<any> value, the caller's state not
// among them. Traced by its name alone.
class RPCPacketCallAttachmentFunction final
    : public RPCPacketOf<RPCPacketCallAttachmentFunction, "CallAttachmentFunction",
                         "e3c6b1ea-c35c-4d4e-8554-fc9ff2711abf", UUId, std::string, Blob> {
public:
    using Reply = RPCPacketReturnValue;
    using RPCPacketOf::RPCPacketOf;
    const UUId& poolId() const { return field<0>(); }
    const std::string& functionName() const { return field<1>(); }
    const Blob& argumentsBlob() const { return field<2>(); }
};

} // namespace Korvid
