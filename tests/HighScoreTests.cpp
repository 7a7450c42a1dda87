/*
 * Checks the high score table in memory and in its stored form: which scores qualify, where an
 * insertion lands, and how a load treats altered, long, short, mislabelled or truncated data.
 * Block writes entries with whatever check values it is handed, so a test can forge an edited
 * entry that the table's own save would not give. Loaded reads such bytes into a fresh table, and
 * Rows flattens a table so that two can be compared in order. Tests of failing loads keep their
 * own table instead, because they look at what it holds after the exception.
 */
#include <gtest/gtest.h>

#include "StreamHelpers.h"
#include "platform/os/Errors.h"
#include "storage/HighScore.h"
#include "storage/ValueStream.h"

namespace {

// The block as a writer lays it down, with check values as given.
Bytes Block(const std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>& entries,
            const std::string& tag = "PLU") {
  TMemoryStream s;
  {
    TValueWriter w(s);
    w.PutString(tag);
    // These four integers stand between the tag and the list; the default block checked below
    // shows them as the byte pairs 2,1 2,0 2,0 2,0.
    for (int v : {1, 0, 0, 0}) w.PutInteger(v);
    w.PutListBegin();
    w.PutString("[scores]");
    for (auto& [name, score, check] : entries) {
      w.PutString(name);
      w.PutInteger(score);
      w.PutInteger(check);
    }
    w.PutListEnd();
  }
  return s.Bytes();
}

std::vector<std::pair<std::string, std::int32_t>> Rows(const THighScore& t) {
  std::vector<std::pair<std::string, std::int32_t>> rows;
  for (int i = 0; i < t.Count(); ++i) rows.emplace_back(t.Names(i), t.Scores(i));
  return rows;
}

// A read error passes straight through to the caller, and the partly filled table is lost with it.
THighScore Loaded(const Bytes& bytes) {
  THighScore t;
  TMemoryStream s(bytes);
  t.LoadFromStream(s);
  return t;
}

TEST(HighScore, DefaultsAreTenQuelpsFromTenThousandDown) {
  THighScore t;
  t.SetDefaults();
  ASSERT_EQ(t.Count(), 10);
  for (int p = 0; p < 10; ++p) {
    EXPECT_EQ(t.Names(p), "Quelp");
    EXPECT_EQ(t.Scores(p), 10000 - 1000 * p);
  }
}

TEST(HighScore, QualifyingNeedsAtLeastTheTenthScoreAndAtLeastOne) {
  THighScore t;
  t.SetDefaults();
  const std::pair<std::int32_t, bool> cases[] = {{1000, true}, {999, false}, {0, false}, {-5, false}, {INT32_MAX, true}};
  for (auto [score, expected] : cases) EXPECT_EQ(t.Qualifies(score), expected) << score;
  // With a cheater's 0 in tenth place, any positive score enters.
  THighScore c = Loaded(Block({{"a", 5, 0}}));
  // The check value for "a" with 5 would be 97 + 5 = 102, so the stored 0 turns the entry into a
  // cheater's. Nine insertions then fill the table to ten and leave it last.
  for (int i = 0; i < 9; ++i) c.Insert("x", 100);
  ASSERT_EQ(c.Scores(9), 0);
  EXPECT_TRUE(c.Qualifies(1));
  EXPECT_FALSE(c.Qualifies(0));
}

TEST(HighScore, InsertGoesAboveAnEqualScoreAndDropsTheEleventh) {
  THighScore t;
  t.SetDefaults();
  // The default 5000 stands at index 5. Ann takes that place, the old 5000 moves to 6, and the
  // 1000 at the end drops out, leaving 2000 last.
  t.Insert("Ann", 5000);
  ASSERT_EQ(t.Count(), 10);
  EXPECT_EQ(t.Names(5), "Ann");
  EXPECT_EQ(t.Scores(6), 5000);
  EXPECT_EQ(t.Names(6), "Quelp");
  EXPECT_EQ(t.Scores(9), 2000);
  t.Insert("Top", 99999);
  EXPECT_EQ(t.Names(0), "Top");
  EXPECT_EQ(t.Count(), 10);
}

TEST(HighScore, CheckValueAddsNameBytesUnsignedAndWraps) {
  // Byte 0xDC must count as 220, not -36. In the last case 0x7FFFFFFF + 294 wraps to 0x80000000 +
  // 293.
  const std::tuple<std::string, std::int32_t, std::int32_t> cases[] = {
      {"CHEATER!", 0, 541}, {"abc", 0, 294}, {"\xDC", 0, 220}, {"", 77, 77},
      {"abc", INT32_MAX, std::int32_t(0x80000000u + 293u)}};
  for (auto& [name, score, check] : cases) EXPECT_EQ(THighScore::CheckValue(name, score), check) << name;
}

TEST(HighScore, DefaultBlockIs155BytesAndLoadsBack) {
  THighScore t;
  t.SetDefaults();
  TMemoryStream s;
  t.SaveToStream(s);
  const Bytes& b = s.Bytes();
  // 5 bytes of tag, 8 of integers, 1 to begin the list, 10 for "[scores]", ten entries of 7 + 3 +
  // 3, and 1 to end the list make 155.
  ASSERT_EQ(b.size(), 155u);
  // Integers too large for one byte are stored low byte first after a 3: 0x2710 is 10000, and
  // 0x2917 is 10519, the score plus 519 for the letters of "Quelp".
  const Bytes head = Str("PLU") + B({2, 1, 2, 0, 2, 0, 2, 0, 1}) + Str("[scores]") + Str("Quelp") +
                     B({3, 0x10, 0x27, 3, 0x17, 0x29});
  EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
  EXPECT_EQ(b.back(), 0);
  THighScore back = Loaded(b);
  EXPECT_EQ(Rows(back), Rows(t));
  for (int p = 0; p < 10; ++p) EXPECT_EQ(THighScore::CheckValue("Quelp", t.Scores(p)), 10519 - 1000 * p);
}

TEST(HighScore, EditedEntriesBecomeCheatersAfterTheOthers) {
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> entries;
  for (int p = 0; p < 10; ++p) {
    const std::int32_t score = 10000 - 1000 * p;
    const bool edited = p == 1 || p == 4 || p == 8;
    // The check value is that of the unedited score, so 9001, 6001 and 2001 no longer match
    // theirs.
    entries.emplace_back("Quelp", edited ? score + 1 : score, THighScore::CheckValue("Quelp", score));
  }
  THighScore t = Loaded(Block(entries));
  ASSERT_EQ(t.Count(), 10);
  const std::int32_t kept[] = {10000, 8000, 7000, 5000, 4000, 3000, 1000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.Scores(i), kept[i]);
  for (int i = 7; i < 10; ++i) {
    EXPECT_EQ(t.Names(i), "CHEATER!");
    EXPECT_EQ(t.Scores(i), 0);
  }
  TMemoryStream s;
  t.SaveToStream(s);
  EXPECT_EQ(Rows(Loaded(s.Bytes())), Rows(t));
}

TEST(HighScore, TwelveEntriesAllLoadAndStayTwelve) {
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> entries;
  for (int p = 0; p < 12; ++p) entries.emplace_back(std::string(1, 'P').append(std::to_string(p)), 1200 - 100 * p, 0);
  for (auto& [n, s, c] : entries) c = THighScore::CheckValue(n, s);
  THighScore t = Loaded(Block(entries));
  ASSERT_EQ(t.Count(), 12);
  EXPECT_TRUE(t.Qualifies(300));   // position 9 holds 300
  EXPECT_FALSE(t.Qualifies(299));
  // 650 goes below P5's 700, at index 6. The entry pushed out is the one at index 9 before the
  // insertion, not the last of the twelve, so P10 and P11 keep their places.
  t.Insert("New", 650);
  ASSERT_EQ(t.Count(), 12);
  EXPECT_EQ(t.Names(6), "New");
  EXPECT_EQ(t.Names(9), "P8");
  EXPECT_EQ(t.Names(10), "P10");  // the former tenth, P9, is gone
  TMemoryStream s;
  t.SaveToStream(s);
  EXPECT_EQ(Loaded(s.Bytes()).Count(), 12);
}

TEST(HighScore, ShortTableIsUsableAndGrowsToTen) {
  THighScore t = Loaded(Block({{"a", 500, 597}, {"b", 300, 398}}));
  ASSERT_EQ(t.Count(), 2);
  EXPECT_TRUE(t.Qualifies(1));
  EXPECT_FALSE(t.Qualifies(0));
  try {
    t.Names(5);
    ADD_FAILURE() << "no error";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  // Eight insertions, 100 to 107, fill the table; the last four, 108 to 111, each push out the
  // lowest, 100 to 103, so 104 ends up tenth.
  for (int i = 0; i < 12; ++i) t.Insert("n", 100 + i);
  EXPECT_EQ(t.Count(), 10);
  EXPECT_EQ(t.Scores(0), 500);
  EXPECT_EQ(t.Scores(9), 104);
}

TEST(HighScore, BlockTagMustBePLU) {
  THighScore t;
  t.SetDefaults();
  TMemoryStream wrong(Block({}, "PLX"));
  try {
    t.LoadFromStream(wrong);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Can't read saved game");
  }
  TMemoryStream number(B({2, 1}));
  EXPECT_THROW(t.LoadFromStream(number), EReadError);
  // Neither failed load has touched the ten defaults.
  EXPECT_EQ(t.Count(), 10);
  // The tag in the long form is still the tag.
  Bytes full = Block({{"z", 1, 123}});
  // The short form of the tag takes five bytes: type, length and three letters. The long form put
  // in its place has a four-byte length.
  full.erase(full.begin(), full.begin() + 5);
  EXPECT_EQ(Loaded(B({0x0C, 3, 0, 0, 0}) + Text("PLU") + full).Count(), 1);
}

TEST(HighScore, ErrorInsideTheBlockKeepsWhatWasAccepted) {
  Bytes b = Block({{"a", 500, 597}, {"b", 300, 1}, {"c", 200, 299}});
  // The four bytes are the list end and the whole check value of "c", so reading fails after its
  // score.
  b.resize(b.size() - 4);  // cut inside the third entry
  THighScore t;
  TMemoryStream s(b);
  EXPECT_THROW(t.LoadFromStream(s), EReadError);
  // "b" fails its check (1 instead of 398), yet no CHEATER! row appears for it when the load
  // breaks off.
  EXPECT_EQ(Rows(t), (std::vector<std::pair<std::string, std::int32_t>>{{"a", 500}}));
}

}  // namespace
