/*
 * Builds vectors, int32 values and string values from short calls, and holds two pieces of XML
 * text, so a test can put together a value and the document expected for it.
 */
#pragma once
// Builders shared by the XML value codec tests.
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_Value.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVector.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

inline std::shared_ptr<Korvid::ValueVector> vectorOf(const std::shared_ptr<Korvid::Type>& element,
                                                     const std::vector<std::shared_ptr<Korvid::Value>>& values) {
    // The second argument is false for each vector built here; a test that needs the other setting
    // has to call make itself.
    auto vector = Korvid::ValueVector::make(Korvid::TypeVector::make(element), false,
                                            Korvid::StreamBinaryCodec::instance());
    // Values go in one by one in list order; an empty list gives an empty vector that still has
    // its element type.
    for (const auto& v : values)
        vector->append(v);
    return vector;
}

inline std::shared_ptr<Korvid::Value> i32(int32_t n) { return Korvid::ValueInt32::make(n); }
inline std::shared_ptr<Korvid::Value> text(const std::string& s) { return Korvid::ValueString::make(std::string(s)); }

inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline const std::string kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

} // namespace KorvidTest
