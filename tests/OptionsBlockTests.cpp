// The options block after the position list: left out while everything has
// its default, read by label, and never a reason for a message.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "StreamHelpers.h"
#include "TempDir.h"
#include "platform/os/Errors.h"
#include "storage/SettingsFile.h"

namespace {

// An integer value in its smallest form, as the files hold them.
Bytes Int(int v) {
  if (v >= -128 && v <= 127) return B({2, v & 0xFF});
  if (v >= -32768 && v <= 32767) return B({3, v & 0xFF, (v >> 8) & 0xFF});
  return B({4, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}

// A score block with this tag and these entries; each check value is the score
// plus the name's bytes, unless a check is given.
struct Row {
  std::string name;
  int score;
  int check = -1;
};
Bytes ScoreBlock(const std::string& tag, const std::vector<Row>& rows) {
  Bytes b = Str(tag) + B({2, 1, 2, 0, 2, 0, 2, 0, 1}) + Str("[scores]");
  for (const Row& r : rows) {
    int sum = r.score;
    for (unsigned char c : r.name) sum += c;
    b = b + Str(r.name) + Int(r.score) + Int(r.check >= 0 ? r.check : sum);
  }
  return b + B({0});
}
std::vector<Row> DefaultRows() {
  std::vector<Row> rows;
  for (int p = 0; p < 10; ++p) rows.push_back({"Quelp", 10000 - 1000 * p});
  return rows;
}

// The options list with these pairs, in the order given.
Bytes OptionsList(const std::vector<std::pair<std::string, Bytes>>& pairs, const std::string& label = "[options]") {
  Bytes b = B({1}) + Str(label);
  for (const auto& [l, v] : pairs) b = b + Str(l) + v;
  return b + B({0});
}

// Everything a read fills in, the options block's values starting off their
// defaults so a test sees what reading put there.
struct Read {
  std::string name;
  TKeyBindings keys{0, 0, 0, 0, 0, 0};
  THighScore table;
  THighScore sixtile{SixtileScoreTag};
  TOptions options{TGameType::Sixtile, false, true, true};
  std::optional<std::int32_t> top, left;
  TSettingsTarget Target() {
    TSettingsTarget t{name, keys, table, [this](std::int32_t v) { top = v; }, [this](std::int32_t v) { left = v; }};
    t.Options = &options;
    t.SixtileScores = &sixtile;
    return t;
  }
};

THighScore Table(const char* tag) {
  THighScore t(tag);
  t.SetDefaults();
  return t;
}

Bytes Written(const TKeyBindings& keys, const TOptions& options, const THighScore& sixtile) {
  TMemoryStream s;
  TSettingsSource source{"", keys, Table(PlumboScoreTag), 268, 550};
  source.Options = &options;
  source.SixtileScores = &sixtile;
  WriteSettings(s, source);
  return s.Bytes();
}

class OptionsFile : public ::testing::Test {
 protected:
  std::string Path() const { return dir / "plumbo.cfg"; }
  // Loads the file as the game does; the message of an error, "" for none.
  std::string Load(const Bytes& content) {
    WriteAll(Path(), content);
    TSettingsFile f(Path());
    auto t = read.Target();
    try {
      f.Load(t);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  void ExpectFourBlocksRead() {
    EXPECT_EQ(read.keys.Left, 37);
    EXPECT_EQ(read.keys.Drop, 32);
    EXPECT_EQ(read.table.Count(), 10);
    EXPECT_EQ(read.top, 268);
    EXPECT_EQ(read.left, 550);
  }
  void ExpectDefaults() {
    EXPECT_EQ(read.keys.RotateCW, 0);
    EXPECT_EQ(read.options, TOptions{});
    EXPECT_TRUE(read.sixtile.HoldsDefaults());
    EXPECT_EQ(read.sixtile.Tag(), "SIX");
  }
  TTempDir dir;
  Read read;
};

TEST(OptionsBlock, DefaultsWriteTheFirstRunFileOf257Bytes) {
  const Bytes b = Written(TKeyBindings{}, TOptions{}, Table(SixtileScoreTag));
  EXPECT_EQ(b.size(), 257u);
  EXPECT_EQ(b, DefaultFile());
}

TEST(OptionsBlock, EveryValueSetIsWrittenAfterThePositionList) {
  THighScore six = Table(SixtileScoreTag);
  six.Insert("Ann", 12000);
  const Bytes b = Written(TKeyBindings{37, 38, 300, 39, 40, 32}, TOptions{TGameType::Sixtile, false, true, true}, six);
  std::vector<Row> rows = DefaultRows();
  rows.insert(rows.begin(), Row{"Ann", 12000});
  rows.pop_back();
  const Bytes expected = DefaultFile() +
                         OptionsList({{"[rotatecw]", B({3, 0x2C, 0x01})},
                                      {"[gametype]", B({2, 1})},
                                      {"[background]", B({2, 0})},
                                      {"[muzax]", B({2, 1})},
                                      {"[soundfx]", B({2, 1})}}) +
                         ScoreBlock("SIX", rows);
  EXPECT_EQ(Hex(b), Hex(expected));
}

// Each value alone away from its default brings the whole block, and reads back.
struct OneValue {
  const char* name;
  TKeyBindings keys;
  TOptions options;
  bool sixtileScore;  // Sixtile's table holds a new entry
};
void PrintTo(const OneValue& c, std::ostream* os) { *os << c.name; }
class OptionsRoundTrip : public OptionsFile, public ::testing::WithParamInterface<OneValue> {};

TEST_P(OptionsRoundTrip, IsWrittenAndReadBack) {
  THighScore six = Table(SixtileScoreTag);
  if (GetParam().sixtileScore) six.Insert("Z\xFCrich", 2500);
  const Bytes b = Written(GetParam().keys, GetParam().options, six);
  EXPECT_GT(b.size(), 257u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 257), DefaultFile());  // the four blocks as they were
  EXPECT_EQ(Load(b), "");
  ExpectFourBlocksRead();
  EXPECT_EQ(read.keys.RotateCW, GetParam().keys.RotateCW);
  EXPECT_EQ(read.options, GetParam().options);
  ASSERT_EQ(read.sixtile.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(read.sixtile.Names(i), six.Names(i)) << i;
    EXPECT_EQ(read.sixtile.Scores(i), six.Scores(i)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OptionsRoundTrip,
    ::testing::Values(OneValue{"RotateCW", {37, 38, 75, 39, 40, 32}, {}, false},
                      OneValue{"RotateCWHighCode", {37, 38, 65535, 39, 40, 32}, {}, false},
                      OneValue{"Sixtile", {}, {TGameType::Sixtile, true, false, false}, false},
                      OneValue{"NoBackground", {}, {TGameType::Plumbo, false, false, false}, false},
                      OneValue{"Muzax", {}, {TGameType::Plumbo, true, true, false}, false},
                      OneValue{"SoundFX", {}, {TGameType::Plumbo, true, false, true}, false},
                      OneValue{"SixtileScore", {}, {}, true},
                      OneValue{"Everything", {37, 38, 96, 39, 40, 32}, {TGameType::Sixtile, false, true, true}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFile, TodaysFileLoadsTheDefaultsWithoutAMessage) {
  EXPECT_EQ(Load(DefaultFile()), "");
  ExpectFourBlocksRead();
  ExpectDefaults();
}

TEST_F(OptionsFile, NoFileLoadsTheDefaults) {
  TSettingsFile f(Path());
  auto t = read.Target();
  f.Load(t);
  ExpectDefaults();
}

// Blocks that are not what this version writes. Each loads without a message,
// the four blocks as written and every option not read at its default.
struct Damaged {
  const char* name;
  Bytes block;  // what follows the position list
  std::uint16_t rotateCW = 0;
  TOptions options{};
  bool sixtileRead = false;  // Sixtile's table is the one in the block (Ann first)
};
void PrintTo(const Damaged& c, std::ostream* os) { *os << c.name; }
class DamagedOptions : public OptionsFile, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedOptions, LoadWithTheDefaultsAndNoMessage) {
  EXPECT_EQ(Load(DefaultFile() + GetParam().block), "");
  ExpectFourBlocksRead();
  EXPECT_EQ(read.keys.RotateCW, GetParam().rotateCW);
  EXPECT_EQ(read.options, GetParam().options);
  if (GetParam().sixtileRead) {
    EXPECT_EQ(read.sixtile.Names(0), "Ann");
  } else {
    EXPECT_TRUE(read.sixtile.HoldsDefaults());
  }
}

std::vector<Row> AnnFirst() {
  std::vector<Row> rows = DefaultRows();
  rows.insert(rows.begin(), Row{"Ann", 11000});
  rows.pop_back();
  return rows;
}
const Bytes SixtileWithAnn = ScoreBlock("SIX", AnnFirst());

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedOptions,
    ::testing::Values(
        Damaged{"NotAList", Str("[options]")},
        Damaged{"AnotherBlock", OptionsList({{"[gametype]", Int(1)}}, "[later]") + SixtileWithAnn},
        Damaged{"ListWithoutLabel", B({1, 0})},
        Damaged{"CutBeforeTheFirstValue", B({1}) + Str("[options]") + Str("[rotatecw]")},
        Damaged{"CutInsideALabel", B({1}) + Str("[options]") + B({6, 10, '[', 'r'})},
        Damaged{"ValueIsAString", OptionsList({{"[rotatecw]", Str("K")}, {"[gametype]", Int(1)}}) + SixtileWithAnn},
        Damaged{"LabelIsAnInteger", B({1}) + Str("[options]") + Str("[muzax]") + Int(1) + Int(3) + Int(1) + B({0}), 0,
                {TGameType::Plumbo, true, true, false}},
        Damaged{"ListInsteadOfAValue", B({1}) + Str("[options]") + Str("[muzax]") + B({1, 0, 0})},
        // Values already read stay, as in the position list.
        Damaged{"ValuesReadBeforeTheDamageStay",
                B({1}) + Str("[options]") + Str("[muzax]") + Int(1) + Str("[soundfx]") + B({0x0C}),
                0,
                {TGameType::Plumbo, true, true, false}},
        Damaged{"UnknownLabelsAreSkipped",
                OptionsList({{"[future]", Int(5)}, {"[rotatecw]", Int(75)}, {"[volume]", Int(100000)}}) +
                    SixtileWithAnn,
                75,
                {},
                true},
        Damaged{"OutOfRangeValuesTakeTheirDefaults",
                OptionsList({{"[rotatecw]", Int(65536)},
                             {"[gametype]", Int(7)},
                             {"[background]", Int(2)},
                             {"[muzax]", Int(-1)},
                             {"[soundfx]", Int(1)}}) +
                    SixtileWithAnn,
                0,
                {TGameType::Plumbo, true, false, true},
                true},
        Damaged{"NegativeKeyCode", OptionsList({{"[rotatecw]", Int(-75)}, {"[gametype]", Int(1)}}), 0,
                {TGameType::Sixtile, true, false, false}},
        Damaged{"LabelsAreMatchedNotCounted",  // the later pair wins
                OptionsList({{"[gametype]", Int(1)}, {"[gametype]", Int(0)}, {"[soundfx]", Int(1)}}), 0,
                {TGameType::Plumbo, true, false, true}},
        Damaged{"TableMissing", OptionsList({{"[soundfx]", Int(1)}}), 0, {TGameType::Plumbo, true, false, true}},
        Damaged{"TableWithPlumbosTag", OptionsList({{"[soundfx]", Int(1)}}) + ScoreBlock("PLU", AnnFirst()), 0,
                {TGameType::Plumbo, true, false, true}},
        Damaged{"TableCutShort",
                OptionsList({{"[soundfx]", Int(1)}}) + Bytes(SixtileWithAnn.begin(), SixtileWithAnn.end() - 20), 0,
                {TGameType::Plumbo, true, false, true}},
        Damaged{"WrongKindInTheTable",
                OptionsList({{"[soundfx]", Int(1)}}) + Str("SIX") + B({2, 1, 2, 0, 2, 0, 2, 0, 1}) + Str("[scores]") +
                    Str("Ann") + Str("lots") + Int(0) + B({0}),
                0,
                {TGameType::Plumbo, true, false, true}},
        Damaged{"BytesAfterTheTableAreNotRead",
                OptionsList({{"[gametype]", Int(1)}}) + SixtileWithAnn + B({1, 6, 200}), 0,
                {TGameType::Sixtile, true, false, false}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A block cut after any of its bytes: never a message, the four blocks whole.
TEST_F(OptionsFile, BlockCutAnywhereLoadsSilently) {
  THighScore six = Table(SixtileScoreTag);
  six.Insert("Ann", 11000);
  const Bytes whole = Written({37, 38, 75, 39, 40, 32}, {TGameType::Sixtile, false, true, true}, six);
  for (std::size_t n = 257; n < whole.size(); ++n) {
    read = Read{};
    EXPECT_EQ(Load(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(n))), "") << n;
    ExpectFourBlocksRead();
    // The table is taken only whole, and it comes last.
    EXPECT_TRUE(read.sixtile.HoldsDefaults()) << n;
  }
  read = Read{};
  EXPECT_EQ(Load(whole), "");
  EXPECT_EQ(read.sixtile.Names(0), "Ann");
}

// Sixtile's table keeps the rules of Plumbo's: check values, "CHEATER!".
TEST_F(OptionsFile, SixtileTableRefusesEditedScores) {
  std::vector<Row> rows = DefaultRows();
  rows[2].score = 9999;  // edited by hand: the check value is 8519
  rows[2].check = 8519;
  rows[5].check = 0;
  EXPECT_EQ(Load(DefaultFile() + OptionsList({{"[gametype]", Int(1)}}) + ScoreBlock("SIX", rows)), "");
  ASSERT_EQ(read.sixtile.Count(), 10);
  EXPECT_EQ(read.sixtile.Scores(2), 7000);  // the others close ranks
  EXPECT_EQ(read.sixtile.Names(8), "CHEATER!");
  EXPECT_EQ(read.sixtile.Scores(8), 0);
  EXPECT_EQ(read.sixtile.Names(9), "CHEATER!");
  // Saved again, the cheaters carry their own check value (541) and load as they are.
  TSettingsFile f(Path());
  TSettingsSource source{read.name, read.keys, read.table, 1, 2};
  source.Options = &read.options;
  source.SixtileScores = &read.sixtile;
  f.Save(source);
  const Bytes saved = ReadAll(Path());
  const Bytes cheater = Str("CHEATER!") + Int(0) + Int(541);
  EXPECT_NE(std::search(saved.begin(), saved.end(), cheater.begin(), cheater.end()), saved.end());
  read = Read{};
  auto t = read.Target();
  f.Load(t);
  EXPECT_EQ(read.sixtile.Names(9), "CHEATER!");
  EXPECT_EQ(read.table.Names(0), "Quelp");  // Plumbo's table untouched by Sixtile's
}

TEST(SixtileTable, ReadsOnlyItsOwnTagAndKnowsItsDefaults) {
  THighScore six(SixtileScoreTag);
  TMemoryStream plumbos(ScoreBlock("PLU", DefaultRows()));
  ExpectError<EReadError>([&] { six.LoadFromStream(plumbos); }, "Can't read saved game");
  EXPECT_EQ(six.Count(), 0);
  EXPECT_FALSE(six.HoldsDefaults());
  six.SetDefaults();
  EXPECT_TRUE(six.HoldsDefaults());
  six.Insert("Quelp", 1000);  // the same names and scores, one more of them first
  EXPECT_TRUE(six.HoldsDefaults());
  six.Insert("Quelp", 1001);
  EXPECT_FALSE(six.HoldsDefaults());
  TMemoryStream s;
  Table(SixtileScoreTag).SaveToStream(s);
  EXPECT_EQ(Hex(s.Bytes()), Hex(ScoreBlock("SIX", DefaultRows())));
}

// The file a first run writes stays read with three reads: looking for the
// options block costs none.
TEST(OptionsBlock, FileWithoutItIsReadWithThreeReads) {
  TCountingStream s(DefaultFile());
  Read r;
  auto t = r.Target();
  ReadSettings(s, t);
  EXPECT_EQ(s.Reads, 3);
  // ReadSettings itself sets no defaults: what it did not read stays as it was.
  EXPECT_EQ(r.options, (TOptions{TGameType::Sixtile, false, true, true}));
  EXPECT_EQ(r.top, 268);
}

}  // namespace
