// The public signatures of the value layer, pinned at compile time: a member
// re-typed or moved fails to compile here. The one test runs the shared-stream
// forms once.
#include "Korvid_Definitions.h"
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeVec.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueWriter.h"
#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

using WritingPtr = const std::shared_ptr<StreamWriting>&;
using ReadingPtr = const std::shared_ptr<StreamReading>&;

// compare(other) of every kind: the other value shared, by reference; the
// answer 0 (less), 1 (equal) or 2 (greater).
template <class Kind>
using CompareOf = int (Kind::*)(const std::shared_ptr<Value>&) const;
KORVID_PIN(CompareOf<Value>, &Value::compare);
// The names the code tests the answers by are the contract's numbers.
static_assert(Compared::less == 0 && Compared::equal == 1 && Compared::greater == 2);
static_assert(threeWay(1 <=> 2) == Compared::less && threeWay(2 <=> 2) == Compared::equal &&
              threeWay(3 <=> 2) == Compared::greater);
#define Korvid_kind_Valued(Name) KORVID_PIN(CompareOf<Value##Name>, &Value##Name::compare);
#define Korvid_kind_TypeOnly(Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) Korvid_kind_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef Korvid_kind_Valued
#undef Korvid_kind_TypeOnly

using Arrays = const std::shared_ptr<NumericArray>&;
KORVID_PIN(int (NumericArray::*)(const std::string&, Arrays) const, &NumericArray::compare);
KORVID_PIN(void (NumericArray::*)(const std::string&, WritingPtr) const, &NumericArray::write);
KORVID_PIN(void (NumericArray::*)(const std::string&, ReadingPtr), &NumericArray::read);

KORVID_PIN(void (*)(const std::shared_ptr<Value>&, WritingPtr), &ValueWriter::write);
KORVID_PIN(std::shared_ptr<Value> (*)(const std::shared_ptr<Type>&, ReadingPtr, const std::shared_ptr<Definitions>&, bool),
           &ValueReader::read);

} // namespace

TEST(ValuesInterface, TheSharedStreamFormsWriteAndReadTheLayout) {
    const auto type = TypeVec::make(TypeInt32::instance(), 2);
    const auto value = Value::create(type);
    const auto components = NumericArray::make(TypeInt32::instance(), 2);
    components->dataInt32("test")[1] = -7;

    const auto codec = StreamBinaryCodec::instance();
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    ValueWriter::write(value, encoder);
    components->write("write", encoder);
    const Blob blob = encoder->endEncoding();
    ASSERT_EQ(blob.size(), 16u);

    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    const auto back = ValueReader::read(type, decoder, Definitions::make(), false);
    EXPECT_EQ(back->compare(value), 1);
    const auto read = NumericArray::make(TypeInt32::instance(), 2);
    read->read("read", decoder);
    EXPECT_EQ(read->compare("compare", components), 1);
    EXPECT_FALSE(decoder->hasMore());
}

} // namespace KORVID_UNITY_ID
