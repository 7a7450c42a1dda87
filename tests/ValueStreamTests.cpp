/*
 * Pins down the byte format of TValueWriter and TValueReader, and how both share a stream with
 * others. A value is a tag byte followed by its data: 2, 3 and 4 are integers of one, two and four
 * bytes, 6 and 0C are strings with a short or long length, and 1 and 0 open and close a list. Both
 * classes work through a buffer, so the stream's own position and content can be relied on after a
 * Flush or after the object is destroyed. The tests go from single values through damaged input to
 * several readers or writers taking turns.
 */
#include <gtest/gtest.h>

#include "StreamHelpers.h"
#include "platform/os/Errors.h"
#include "storage/ValueStream.h"

namespace {

Bytes Written(const std::function<void(TValueWriter&)>& put) {
  TMemoryStream s;
  {
    // The writer lives in its own block because its destructor flushes; reading the bytes any
    // earlier could miss what is still buffered.
    TValueWriter w(s);
    put(w);
  }
  return s.Bytes();
}

struct IntCase {
  std::int32_t value;
  Bytes bytes;
};
class IntegerForms : public ::testing::TestWithParam<IntCase> {};

// Checks both directions against the same bytes, so a matching mistake in writer and reader would
// still show.
TEST_P(IntegerForms, SmallestFormIsWrittenAndReadBack) {
  EXPECT_EQ(Written([](TValueWriter& w) { w.PutInteger(GetParam().value); }), GetParam().bytes);
  TMemoryStream s(GetParam().bytes);
  TValueReader r(s);
  EXPECT_EQ(r.GetInteger(), GetParam().value);
}

// Each pair straddles a change of size. 127 fits a signed byte, but 128 does not and becomes 80 00
// under tag 3, low byte first; -129 becomes 7F FF.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, IntegerForms,
    ::testing::Values(IntCase{0, B({2, 0})}, IntCase{127, B({2, 0x7F})}, IntCase{128, B({3, 0x80, 0})},
                      IntCase{-128, B({2, 0x80})}, IntCase{-129, B({3, 0x7F, 0xFF})},
                      IntCase{32767, B({3, 0xFF, 0x7F})}, IntCase{32768, B({4, 0, 0x80, 0, 0})},
                      IntCase{-32768, B({3, 0, 0x80})}, IntCase{-32769, B({4, 0xFF, 0x7F, 0xFF, 0xFF})},
                      IntCase{INT32_MIN, B({4, 0, 0, 0, 0x80})}, IntCase{INT32_MAX, B({4, 0xFF, 0xFF, 0xFF, 0x7F})}));

TEST(ValueReader, WiderFormsThanNeededAreAccepted) {
  // Shorter forms must be sign-extended: FF FF under tag 3 is -1, not 65535.
  const std::pair<Bytes, std::int32_t> cases[] = {
      {B({4, 5, 0, 0, 0}), 5}, {B({3, 0xFF, 0xFF}), -1}, {B({2, 0xFF}), -1}};
  for (const auto& [bytes, value] : cases) {
    SCOPED_TRACE(Hex(bytes));
    TMemoryStream s(bytes);
    TValueReader r(s);
    EXPECT_EQ(r.GetInteger(), value);
  }
}

TEST(ValueWriter, StringsTakeTheShortFormUpTo255Bytes) {
  const std::string s255(255, 'x'), s256(256, 'y');
  EXPECT_EQ(Written([&](TValueWriter& w) { w.PutString(s255); }), B({6, 0xFF}) + Text(s255));
  // 256 no longer fits the single length byte, so tag 0C is followed by a four-byte length, low
  // byte first: 00 01 00 00.
  EXPECT_EQ(Written([&](TValueWriter& w) { w.PutString(s256); }), B({0x0C, 0, 1, 0, 0}) + Text(s256));
  EXPECT_EQ(Written([](TValueWriter& w) { w.PutString(""); }), B({6, 0}));
  EXPECT_EQ(Written([](TValueWriter& w) { w.PutListBegin(); w.PutListEnd(); }), B({1, 0}));
  for (const std::string& text : {s255, s256, std::string()}) {
    SCOPED_TRACE("a string of " + std::to_string(text.size()) + " characters");
    TMemoryStream m(Written([&](TValueWriter& w) { w.PutString(text); }));
    TValueReader r(m);
    EXPECT_EQ(r.GetString(), text);
  }
}

TEST(ValueReader, ReadsBothStringForms) {
  for (const Bytes& bytes : {B({0x0C, 3, 0, 0, 0, 'a', 'b', 'c'}), B({6, 3, 'a', 'b', 'c'})}) {
    SCOPED_TRACE(Hex(bytes));
    TMemoryStream s(bytes);
    TValueReader r(s);
    EXPECT_EQ(r.GetString(), "abc");
  }
}

// Every error of the reader is a read error.
void ExpectReadError(const std::function<void()>& f, const std::string& message) {
  ::ExpectError<EReadError>(f, message);
}

TEST(ValueReader, WrongTagIsTheValueErrorAndConsumesTheTag) {
  TMemoryStream s(B({2, 5, 6, 0}));
  TValueReader r(s);
  ExpectReadError([&] { r.GetString(); }, "Invalid property value");
  // The reader may have buffered more than it has used. Flush sets the stream back to the first
  // unused byte, here just behind the tag.
  r.Flush();
  EXPECT_EQ(s.Position(), 1);
  TMemoryStream t(B({6, 0}));
  TValueReader r2(t);
  ExpectReadError([&] { r2.GetInteger(); }, "Invalid property value");
}

struct SkipCase {
  const char* what;
  Bytes bytes;
  int consumed;  // bytes stepped over before the value error
};
class StepOver : public ::testing::TestWithParam<SkipCase> {};

TEST_P(StepOver, WrongValueAtAListMarkerIsSteppedOverWhole) {
  // The extra byte lies behind the value, so a reader that simply ran to the end of the stream
  // would give the wrong position.
  TMemoryStream s(GetParam().bytes + B({0x55}));
  TValueReader r(s);
  ExpectReadError([&] { r.ExpectListBegin(); }, "Invalid property value");
  r.Flush();
  EXPECT_EQ(s.Position(), GetParam().consumed) << GetParam().what;
}

// Integers, short strings and a list end are passed over with their data, so Str("ab") takes 4
// bytes. For a long string or an unknown tag just the tag is consumed.
INSTANTIATE_TEST_SUITE_P(
    EveryTag, StepOver,
    ::testing::Values(SkipCase{"int8", B({2, 7}), 2}, SkipCase{"int16", B({3, 1, 2}), 3},
                      SkipCase{"int32", B({4, 1, 2, 3, 4}), 5}, SkipCase{"string", Str("ab"), 4},
                      SkipCase{"list end", B({0}), 1}, SkipCase{"long string: tag alone", B({0x0C, 1, 0, 0, 0, 'a'}), 1},
                      SkipCase{"unknown tag alone", B({7, 1}), 1}));

TEST(ValueReader, ExpectListEndStepsOverAWholeListWithItsItems) {
  // Holds "x", an inner list with the integer 9, and a four-byte integer. The inner list's 0 must
  // not be taken for the end of the outer one.
  const Bytes list = B({1}) + Str("x") + B({1, 2, 9, 0}) + B({4, 1, 2, 3, 4, 0});
  TMemoryStream s(list + B({0}));
  TValueReader r(s);
  ExpectReadError([&] { r.ExpectListEnd(); }, "Invalid property value");
  // The closing 0 added behind the list is next, which shows that the skip ended in the right
  // place.
  EXPECT_TRUE(r.AtListEnd());
  r.ExpectListEnd();
  ExpectReadError([&] { r.AtListEnd(); }, "Stream read error");
}

TEST(ValueReader, SteppingPastTheEndIsTheReadError) {
  // An open list with the integer 5 and a string that claims 9 characters but has one.
  TMemoryStream s(B({1, 2, 5, 6, 9, 'a'}));
  TValueReader r(s);
  ExpectReadError([&] { r.ExpectListEnd(); }, "Stream read error");
  // A file of nothing but list tags neither crashes nor recurses.
  TMemoryStream deep(Bytes(100000, 1));
  TValueReader r2(deep);
  ExpectReadError([&] { r2.ExpectListEnd(); }, "Stream read error");
}

TEST(ValueReader, AtListEndLooksWithoutConsuming) {
  TMemoryStream s(B({0}));
  TValueReader r(s);
  EXPECT_TRUE(r.AtListEnd());
  EXPECT_TRUE(r.AtListEnd());
  r.ExpectListEnd();
}

TEST(ValueReader, StreamEndingInsideAValueIsTheReadError) {
  // In turn: text cut short, a length cut short, an integer cut short, and no tag at all.
  for (const Bytes& bytes : {B({6, 3, 'a'}), B({0x0C, 3, 0}), B({4, 1, 2}), B({})}) {
    SCOPED_TRACE(Hex(bytes));
    TMemoryStream s(bytes);
    TValueReader r(s);
    // The size is tested first because the last case has no first byte. The casts give both
    // branches the same type, which the conditional operator needs.
    ExpectReadError([&] { bytes.size() > 0 && bytes[0] == 4 ? (void)r.GetInteger() : (void)r.GetString(); },
                "Stream read error");
  }
}

TEST(ValueReader, LongStringLengthIsCheckedBeforeAnythingIsAllocated) {
  // Lengths of 2147483647, of 80000000 hex (negative as a signed number), and of 5 with four
  // characters present.
  for (const Bytes& bytes : {B({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), B({0x0C, 0, 0, 0, 0x80, 'a'}),
                             B({0x0C, 5, 0, 0, 0, 'a', 'b', 'c', 'd'})}) {
    SCOPED_TRACE(Hex(bytes));
    TMemoryStream s(bytes);
    TValueReader r(s);
    ExpectReadError([&] { r.GetString(); }, "Stream read error");
  }
}

// A string of which only a head is wanted: the head comes back, the rest is
// never read from the stream (it is sought over), and the value after it reads
// as usual, in either string form and wherever the buffer ends.
TEST(ValueReader, StringReadInPartKeepsItsHeadAndIsNeverReadBeyondIt) {
  // Covers strings shorter than, equal to and longer than the part kept, both length forms, and
  // heads that reach the 4096 bytes of the buffer.
  const struct {
    std::size_t length, keep;
  } cases[] = {{5, 12}, {12, 12}, {13, 12}, {200, 12}, {255, 0}, {300, 12}, {10000, 12}, {10000, 0},
               {5000, 4095}, {100000, 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " keep " + std::to_string(c.keep));
    std::string text(c.length, '\0');
    for (std::size_t i = 0; i < c.length; ++i) text[i] = char('a' + i % 26);
    TCountingStream s(Written([&](TValueWriter& w) {
      // The values behind the string show whether the reader landed exactly on its end.
      w.PutString(text);
      w.PutInteger(4242);
      w.PutListEnd();
    }));
    TValueReader r(s);
    EXPECT_EQ(r.GetString(c.keep), text.substr(0, c.keep));
    EXPECT_EQ(r.GetInteger(), 4242);
    r.ExpectListEnd();
    // One read for the head and one behind what was skipped, at most: a read
    // of the skipped bytes would take one more for every 4096.
    EXPECT_LE(s.Reads, c.keep > 4000 ? 3 : 2);
  }
}

TEST(ValueReader, StringReadInPartStillHoldsTheFileToItsLength) {
  for (const Bytes& bytes : {B({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), B({0x0C, 5, 0, 0, 0, 'a', 'b', 'c', 'd'}),
                             B({6, 5, 'a', 'b'})}) {
    SCOPED_TRACE(Hex(bytes));
    TMemoryStream s(bytes);
    TValueReader r(s);
    // The one character asked for is present in each case, yet the string as a whole runs past the
    // end of the stream and must be refused.
    ExpectReadError([&] { r.GetString(1); }, "Stream read error");
  }
}

TEST(ValueWriter, DestructionFlushesAndBufferHoldsFourKilobytes) {
  TCountingStream s;
  {
    TValueWriter w(s);
    w.PutString(std::string(5000, 'z'));
    EXPECT_EQ(s.Writes, 1);  // the first full 4096 bytes
    EXPECT_EQ(s.Size(), 4096);
  }
  EXPECT_EQ(s.Writes, 2);
  // One tag, four length bytes and 5000 characters; the destructor wrote the 909 bytes left after
  // the first 4096.
  EXPECT_EQ(s.Size(), 5005);
  TValueWriter w(s);
  w.Flush();  // nothing buffered: nothing written
  EXPECT_EQ(s.Writes, 2);
}

TEST(ValueWriter, ShortWriteIsTheWriteError) {
  TCountingStream s;
  s.WriteLimit = 10;
  TValueWriter w(s);
  // Tag, length and 19 characters make 21 bytes, which fit in the buffer, so the stream's limit is
  // not met until Flush.
  w.PutString("more than ten bytes");
  try {
    w.Flush();
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

TEST(ValueStream, ReadersHandOverOneStreamInTheMiddle) {
  // 82 bytes for the first reader, then the second reader's values, then the first again.
  Bytes data = B({1}) + Str(std::string(77, 'a')) + B({2, 9, 0});  // 1 + 79 + 2 = 82 bytes
  ASSERT_EQ(data.size(), 82u + 1u);
  data.pop_back();
  data = data + Str("second") + B({4, 1, 0, 0, 0}) + B({0});
  while (data.size() < 300) data = data + B({2, 1});
  data.resize(300);
  TCountingStream s(data);
  TValueReader first(s);
  first.ExpectListBegin();
  EXPECT_EQ(first.GetString().size(), 77u);
  EXPECT_EQ(first.GetInteger(), 9);
  // The first reader's buffer has already taken in all 300 bytes. Without this the second reader
  // would start at the end of the stream instead of at byte 82.
  first.Flush();
  EXPECT_EQ(s.Position(), 82);
  {
    TValueReader second(s);
    EXPECT_EQ(second.GetString(), "second");
    EXPECT_EQ(second.GetInteger(), 1);
  }
  // The second reader's destructor gave back what it had not used: 8 bytes for "second" and 5 for
  // the integer were consumed.
  EXPECT_EQ(s.Position(), 82 + 8 + 5);
  // Nothing is buffered in the first reader now, so this must not move the position the second one
  // left.
  first.Flush();
  first.ExpectListEnd();
  EXPECT_EQ(first.GetInteger(), 1);
  // One read to fill the first buffer, one for the second reader, and one when the first resumes.
  EXPECT_EQ(s.Reads, 3);
}

TEST(ValueStream, WritersHandOverInCallOrder) {
  TMemoryStream s;
  TValueWriter first(s);
  first.PutInteger(1);
  // Without this the 1 would still be in the first writer's buffer and would land behind the 2.
  first.Flush();
  {
    TValueWriter second(s);
    second.PutInteger(2);
  }
  // With an empty buffer this must add nothing and leave the second writer's bytes alone.
  first.Flush();
  first.PutInteger(3);
  first.Flush();
  EXPECT_EQ(s.Bytes(), B({2, 1, 2, 2, 2, 3}));
}

}  // namespace
