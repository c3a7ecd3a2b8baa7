#pragma once
// What the attachment bindings share: their family functions and
// unwrapAttachmentGetting, the one way every binding takes an attachment
// getting view (a korvid.AttachmentGetting or korvid.AttachmentMutating).

#include "P_Korvid.h"

#include <memory>

namespace Korvid {
class Attachment;
class AttachmentFunctionPool;
class AttachmentGetting;
class AttachmentGettingFunction;
class AttachmentMutating;
class AttachmentMutatingFunction;
} // namespace Korvid

#define P_KORVID_DECLARE_ATTACHMENT(Name, Runtime)                                                 \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Runtime>&& pointer);
P_KORVID_DECLARE_ATTACHMENT(Attachment, Attachment)
P_KORVID_DECLARE_ATTACHMENT(AttachmentGetting, AttachmentGetting)
P_KORVID_DECLARE_ATTACHMENT(AttachmentMutating, AttachmentMutating)
P_KORVID_DECLARE_ATTACHMENT(AttachmentFunctionPool, AttachmentFunctionPool)
P_KORVID_DECLARE_ATTACHMENT(AttachmentFunctionPoolFunctions, AttachmentFunctionPool)
P_KORVID_DECLARE_ATTACHMENT(AttachmentGettingFunction, AttachmentGettingFunction)
P_KORVID_DECLARE_ATTACHMENT(AttachmentMutatingFunction, AttachmentMutatingFunction)
#undef P_KORVID_DECLARE_ATTACHMENT

namespace P_Korvid {

// The getting a korvid.AttachmentGetting or korvid.AttachmentMutating (or a
// subtype) views; empty, with no Python error, for any other object.
std::shared_ptr<Korvid::AttachmentGetting> unwrapAttachmentGetting(PyObject* object);

// The arguments (attachment) and (attachment, key) of every document read:
// a korvid.Attachment, and a korvid.ValueKey that no native value stands in for.
bool parseAttachment(PyObject* args, PyObject* kwargs, PyObject*& attachment);
bool parseAttachmentKey(PyObject* args, PyObject* kwargs, PyObject*& attachment, PyObject*& key);

} // namespace P_Korvid
