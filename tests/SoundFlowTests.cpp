// The game's sound through the headless backend, whose sound device is a
// capture sink: the test pulls the blocks a device would and reads them.
#include <string>
#include <vector>

#include "GameHarness.h"
#include "PlumboProbe.h"
#include "storage/SettingsFile.h"

namespace {

enum { Square, Bar, S, Z, T, L, J };

class SoundFlow : public GameTest {
 protected:
  // A settings file from an earlier run with the switches set.
  void Saved(bool muzax, bool soundFx) {
    THighScore table;
    table.SetDefaults();
    TOptions options;
    options.Muzax = muzax;
    options.SoundFX = soundFx;
    TSettingsSource source{"", TKeyBindings{}, table, 100, 100};
    source.Options = &options;
    TSettingsFile(SettingsFile()).Save(source);
  }
  // Starts the game with the switches saved, and lets the first timer tick come.
  void StartWith(bool muzax, bool soundFx, std::vector<int> pieces = {Bar, T, Square, S, Z, L, J}) {
    Saved(muzax, soundFx);
    Start(pieces);
    h.Advance(60);
  }
  TCaptureAudio& Device() {
    TCaptureAudio* d = stage.Backend.Audio();
    if (!d) throw std::runtime_error("no sound device open");
    return *d;
  }
  static bool Silent(const std::vector<std::int16_t>& s) {
    for (std::int16_t v : s)
      if (v != 0) return false;
    return true;
  }
  // The next `ms` of sound; the first block lets a fade end.
  std::vector<std::int16_t> Listen(int ms) { return Device().Pull(AudioRate / 1000 * ms); }
};

TEST_F(SoundFlow, TheDeviceOpensOnlyOnceTheWindowIsShown) {
  Saved(true, true);
  Start();
  EXPECT_EQ(stage.Backend.AudioOpens(), 0);
  EXPECT_TRUE(stage.Backend.Window(Main()->WindowId())->Visible);
  h.Advance(60);
  EXPECT_EQ(stage.Backend.AudioOpens(), 1);
}

TEST_F(SoundFlow, ADropSoundsWithinOneBlock) {
  StartWith(false, true);
  h.Key(VK_F1);
  EXPECT_TRUE(Silent(Listen(100)));  // nothing has happened yet, and no tune
  h.Key(VK_SPACE);
  EXPECT_FALSE(Silent(Device().Pull(AudioBlockFrames)));
  EXPECT_LE(AudioBlockFrames, AudioRate / 100);  // 10 ms
}

TEST_F(SoundFlow, WithBothSwitchesOffNoDeviceIsEverOpened) {
  StartWith(false, false);
  h.Key(VK_F1);
  for (int i = 0; i < 5; ++i) {
    h.Key(VK_LEFT);
    h.Key(VK_UP);
    h.Key(VK_SPACE);
    h.Advance(600);
  }
  h.Key(VK_F3);
  h.Key(VK_F3);
  EXPECT_GT(Engine().Score(), 0);
  EXPECT_EQ(stage.Backend.AudioOpens(), 0);
  EXPECT_EQ(Main()->Sound()->DeviceOpen(), false);
}

// The key dialog's switches act at its OK: a device opens at the first one
// ticked and closes when both are off again; Cancel changes nothing.
TEST_F(SoundFlow, TheKeyDialogsSwitchesOpenAndCloseTheDevice) {
  StartWith(false, false);
  h.Key(VK_F2);
  h.Click("cbSoundFX");
  h.Key(VK_ESCAPE);
  EXPECT_EQ(stage.Backend.AudioOpens(), 0);
  h.Key(VK_F2);
  h.Click("cbSoundFX");
  h.Click("pOK");
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(stage.Backend.AudioOpens(), 1);
  h.Key(VK_F1);
  Listen(10);
  h.Key(VK_SPACE);
  EXPECT_FALSE(Silent(Device().Pull(AudioBlockFrames)));
  h.Key(VK_F2);
  h.Click("cbMuzax");
  h.Click("pOK");
  EXPECT_EQ(stage.Backend.AudioOpens(), 1);  // the same device serves both
  h.Key(VK_F2);
  h.Click("cbMuzax");
  h.Click("cbSoundFX");
  h.Click("pOK");
  EXPECT_EQ(stage.Backend.Audio(), nullptr);
  EXPECT_FALSE(Main()->Sound()->DeviceOpen());
}

// With Sound FX off, a game's moves add nothing to the tune: the capture is
// the tune alone, sample for sample.
TEST_F(SoundFlow, SoundFxOffLeavesTheTuneAlone) {
  StartWith(true, false);
  h.Key(VK_F1);
  h.Key(VK_LEFT);
  h.Key(VK_UP);
  h.Key(VK_SPACE);
  h.Key(VK_DOWN);
  const auto heard = Listen(300);
  TMixer tuneAlone(PlumboSounds());
  tuneAlone.Post({TSoundCommand::Music, 1});
  std::vector<std::int16_t> expected(heard.size());
  for (std::size_t at = 0; at < expected.size(); at += 2 * AudioBlockFrames)
    tuneAlone.Render(expected.data() + at, AudioBlockFrames);
  EXPECT_FALSE(Silent(heard));
  EXPECT_EQ(heard, expected);
}

TEST_F(SoundFlow, TheTunePlaysWhileAGameRunsAndStopsAtPauseAndInADialog) {
  StartWith(true, false);
  EXPECT_TRUE(Silent(Listen(200)));  // no game yet
  h.Key(VK_F1);
  EXPECT_FALSE(Silent(Listen(200)));
  h.Key(VK_F3);  // pause
  Listen(10);
  EXPECT_TRUE(Silent(Listen(500)));
  h.Key(VK_F3);
  EXPECT_FALSE(Silent(Listen(600)));  // the tune goes on at its next note
  h.Key(VK_F4);  // About
  ASSERT_EQ(DialogCaption(), "about");
  Listen(10);
  EXPECT_TRUE(Silent(Listen(500)));
  h.Key(VK_RETURN);
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_FALSE(Silent(Listen(600)));
  h.Key(VK_F2);  // the key dialog
  Listen(10);
  EXPECT_TRUE(Silent(Listen(300)));
  h.Key(VK_ESCAPE);
  EXPECT_FALSE(Silent(Listen(600)));
}

TEST_F(SoundFlow, EffectsStopAtPauseAndTheEndStopsTheTune) {
  StartWith(true, true, {Bar, Square, T});
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');  // in the way of the next piece
  h.Key(VK_SPACE);
  h.Key(VK_F3);
  Listen(10);
  EXPECT_TRUE(Silent(Listen(300)));  // the drop's tail too
  // Going on locks the bar; the square finds no room and the game ends
  // without a high score: the tune stops, the end sounds, then silence.
  h.Key(VK_F3);
  ASSERT_TRUE(Engine().GameOver());
  ASSERT_EQ(DialogCaption(), "");
  Listen(500);  // the end's sound (at most 400 ms)
  EXPECT_TRUE(Silent(Listen(500)));
}

TEST_F(SoundFlow, ANewHighScoreSoundsWhenTheNameIsEntered) {
  StartWith(false, true, {Bar, Square, T});
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
  TPlumboProbe::SetScore(Engine(), 5000);
  h.Key(VK_SPACE);
  h.Key(VK_DOWN);
  ASSERT_EQ(DialogCaption(), "Prompt");
  Listen(600);  // the drop, the landing, the end
  EXPECT_TRUE(Silent(Listen(300)));
  h.Type("Ann");
  h.Key(VK_RETURN);
  EXPECT_FALSE(Silent(Listen(50)));
}

TEST_F(SoundFlow, NoSoundDeviceIsSaidOnceAndTheGamePlaysOn) {
  stage.Backend.NoAudio = true;
  ::testing::internal::CaptureStderr();
  StartWith(true, true);
  h.Key(VK_F1);
  h.Key(VK_SPACE);
  h.Advance(1000);
  h.Key(VK_SPACE);
  h.Key(VK_F3);
  h.Key(VK_F3);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_GT(Engine().Score(), 0);
  EXPECT_EQ(said, "plumbo: no sound device (the test took it away); playing on without sound\n");
  EXPECT_EQ(stage.Backend.AudioOpens(), 0);
  EXPECT_TRUE(Main()->Options().Muzax && Main()->Options().SoundFX);  // as the player set them
}

TEST_F(SoundFlow, ADeviceThatGoesAwayMidGameIsSaidOnceAndThePlayGoesOn) {
  StartWith(true, true);
  h.Key(VK_F1);
  Listen(100);
  ::testing::internal::CaptureStderr();
  Device().Lose();
  h.Key(VK_LEFT);
  h.Key(VK_SPACE);
  h.Advance(1000);
  h.Key(VK_SPACE);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "plumbo: the sound device went away; playing on without sound\n");
  EXPECT_GT(Engine().Score(), 0);
  EXPECT_EQ(stage.Backend.Audio(), nullptr);  // let go
  EXPECT_TRUE(Main()->Options().Muzax && Main()->Options().SoundFX);
}

}  // namespace
