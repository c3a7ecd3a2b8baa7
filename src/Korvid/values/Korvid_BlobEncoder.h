#pragma once

#include "Korvid_BlobLayout.h"

#include <memory>

namespace Korvid {

class BlobEncoderLayout;
class StreamBinaryEncoder;
class Value;
class ValueBlob;

// Appends one element value at a time (a scalar, or a vec of the layout's
// type) in the little-endian binary form, and hands the bytes over as a
// blob value at the end. Single writer.
class BlobEncoder {
    struct Private {
        explicit Private() = default;
    };

public:
    BlobEncoder(Private, std::shared_ptr<BlobEncoderLayout> encoderLayout,
                std::shared_ptr<StreamBinaryEncoder> encoder);
    ~BlobEncoder();

    static std::shared_ptr<BlobEncoder> make(BlobLayout blobLayout);

    const std::shared_ptr<BlobEncoderLayout>& encoderLayout() const { return _encoderLayout; }
    const BlobLayout& blobLayout() const;

    // The type check comes first: a refused value appends nothing.
    void write(const std::shared_ptr<Value>& value);
    // Moves the encoded bytes into a new blob value; the encoder is ended.
    std::shared_ptr<ValueBlob> endEncoding();

private:
    std::shared_ptr<BlobEncoderLayout> _encoderLayout;
    std::shared_ptr<StreamBinaryEncoder> _encoder;
};

} // namespace Korvid
