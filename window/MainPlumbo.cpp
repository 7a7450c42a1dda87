#include "window/MainPlumbo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "assets/HexTiles.h"
#include "assets/Tiles.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/PromptMsg.h"
#include "dialogs/Skin.h"
#include "engine/Blocks.h"
#include "engine/PlumboGame.h"
#include "platform/os/System.h"
#include "platform/ui/Layout.h"
#include "window/OnScreen.h"
#include "window/SingleInstance.h"
#include "window/StartingPieces.h"

namespace {

const TLayoutRow MainLayout[] = {
    {"lScore", 267, 29, 66, 22, "Score:"},
    {"lLevel", 267, 49, 66, 22, "Level:"},
    {"lLines", 267, 69, 66, 22, "Lines:"},
    {"lbHighScores", 176, 204, 260, 224, nullptr},
    {"pBucket", 8, 24, 162, 403, ""},
    {"pbBucket", 1, 1, 160, 401, nullptr},
    {"lPaused", 36, 100, 98, 27, "Paused!"},
    {"lGameOver", 11, 100, 140, 27, "Game Over!"},
    {"pNext", 180, 24, 66, 66, ""},
    {"NextPaintBox", 1, 1, 64, 64, nullptr},
    {"pNewGame", 180, 107, 133, 22, "F1 New game"},
    {"pConfig", 318, 107, 117, 22, "F2 Config"},
    {"pPause", 260, 137, 109, 22, "F3 Pause"},
    {"pAbout", 211, 167, 102, 22, "F4 About"},
    {"pQuit", 318, 167, 92, 22, "F5 Quit"},
};

// A stored coordinate farther out than any desktop reaches is taken as this far,
// so the window's edges can be computed without overflow.
const std::int32_t FarOut = 1 << 20;

std::string Format6(const char* label, std::int32_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %6d", label, value);
  return buf;
}

}  // namespace

TfmMainPlumbo::TfmMainPlumbo(const std::string& settingsPath)
    : TfmBaseForm("fmMainPlumbo"), FSettings(settingsPath) {
  SetClientSize(MainWindowSize.cx, MainWindowSize.cy);
  SetCaption("Plumbo");
  for (TLabel* l : {&lPaused, &lGameOver}) l->Font = SkinBigFont;
  ApplyLayout(*this, MainLayout);
  lbHighScores.SetEnabled(false);
  lbHighScores.Color = Color;
  lbHighScores.ItemHeight = 22;
  lbHighScores.OnDrawItem = [this](TControl& c, int i, const TRect& r, TOwnerDrawState s) {
    lbHighScoresDrawItem(c, i, r, s);
  };
  for (TPanel* p : {&pBucket, &pNext}) {
    p->BevelOuter = TBevelCut::bvLowered;
    p->Color = Color;
  }
  lPaused.Hide();
  lGameOver.Hide();
  pbBucket.OnPaint = [this](TControl& s) { pbBucketPaint(s); };
  NextPaintBox.OnPaint = [this](TControl& s) { NextPaintBoxPaint(s); };
  MakeTileSet(ilBlocks);
  MakeHexTileSet(ilHexes);
  PieceSource = StartingPieces(std::getenv("PLUMBO_PIECES"));

  const std::pair<TPanel*, void (TfmMainPlumbo::*)(TControl&)> commands[] = {
      {&pNewGame, &TfmMainPlumbo::pNewGameClick}, {&pConfig, &TfmMainPlumbo::pConfigClick},
      {&pPause, &TfmMainPlumbo::pPauseClick},     {&pAbout, &TfmMainPlumbo::pAboutClick},
      {&pQuit, &TfmMainPlumbo::pQuitClick}};
  for (auto [panel, command] : commands) {
    SkinButton(*panel);
    panel->OnClick = [this, command = command](TControl& s) { (this->*command)(s); };
    panel->OnMouseDown = [this](TControl& s, TMouseButton b, TShiftState sh, int x, int y) {
      pNewGameMouseDown(s, b, sh, x, y);
    };
    panel->OnMouseUp = [this](TControl& s, TMouseButton b, TShiftState sh, int x, int y) {
      pNewGameMouseUp(s, b, sh, x, y);
    };
  }

  tTimer.Interval = TimerInterval;
  tTimer.OnTimer = [this](TTimer& t) { tTimerTimer(t); };
  OnCreate = [this](TControl& s) { FormCreate(s); };
  OnDestroy = [this](TControl& s) { FormDestroy(s); };
  OnKeyDown = [this](TControl& s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TControl& s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnMinimize = [this](TControl& s) { FormMinimize(s); };
  tKeyRepeat.OnTimer = [this](TTimer& t) { tKeyRepeatTimer(t); };
  OnCloseQuery = [this](TControl& s, bool& c) { FormCloseQuery(s, c); };
}

TfmMainPlumbo::~TfmMainPlumbo() {
  tTimer.SetEnabled(false);
  RemoveRestoreHandler();
  if (Application) Application->OnLastSave = nullptr;
}

void TfmMainPlumbo::FormCreate(TControl& sender) {
  TfmBaseForm::FormCreate(sender);
  RandomizePieces(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  InstallRestoreHandler(*this);
  App().OnException = [this](TControl* s, const Exception& e) { AppException(s, e); };
  pbBucket.Opaque = true;
  FEngine = MakeEngine(FGameType);
  FEngine->OnChange = [this](TGame& e) { UpdateStatus(e); };
  FEngine->OnGameOver = [this](TGame&) { GameEnded(); };
  FEngine->OnLine = [](TGame&) {};  // a removed row has no effect of its own here
  FEngine->OnPlay = [this](TPlayEvent e) { EnginePlay(e); };
  FSound = std::make_unique<TGameSound>([](TAudioSource& source) { return App().Backend().OpenAudio(source); },
                                        [](const std::string& note) { ConsoleError(note); });
  UpdateStatus(*FEngine);
  FHighScore = std::make_unique<THighScore>();
  FSixtileScores = std::make_unique<THighScore>(SixtileScoreTag);
  std::optional<std::string> unreadable;
  try {
    LoadSettings();
    // Read nothing, and no save can go there either: better said now than
    // after a game whose score is lost.
    if (std::string unsaved = FSettings.UnsavedReport(); !unsaved.empty()) unreadable = std::move(unsaved);
  } catch (const Exception& e) {
    // The file could not be read: go on with what was read and the defaults for
    // the rest. The file is kept aside before the next save, and the report
    // says where.
    unreadable = FSettings.UnreadableReport(e.Message());
    FillHighScores();
  }
  ApplyOptions();
  // From here on whatever ends the program saves what was read and entered.
  App().OnLastSave = [this] { LastSave(); };
  lbHighScores.SetItemIndex(0);
  FTickCount = 0;
  tTimer.SetEnabled(true);
  // Said once the window is complete: with its timer running, the loop keeps
  // turning under the message, so a second start is answered meanwhile.
  if (unreadable) AppException(this, Exception(*unreadable));
}

void TfmMainPlumbo::FormDestroy(TControl&) {
  if (!FQuitSaved) SaveSettings();
  App().OnLastSave = nullptr;
  FSound.reset();
  FHighScore.reset();
  FSixtileScores.reset();
  FEngine.reset();
  RemoveRestoreHandler();
}

void TfmMainPlumbo::FormKeyDown(TControl&, std::uint16_t& key, TShiftState shift) {
  if (shift != 0) return;
  switch (key) {
    case VK_F1: pNewGameClick(*this); return;
    case VK_F2: pConfigClick(*this); return;
    case VK_F3: pPauseClick(*this); return;
    case VK_F4: pAboutClick(*this); return;
    case VK_F5: Close(); return;
    default: break;
  }
  if (!FEngine) return;
  // A held move (fast down, left, right) acts again on its own beat until its
  // key is let go, also while other keys come and go; the system, which
  // repeats only the newest key, is left out of it. Turns and drops repeat as
  // the system repeats them.
  if (key == FKeys.FastDown || key == FKeys.Left || (key == FKeys.Right && key != FKeys.Rotate)) {
    // (A key already held when the window got the keyboard starts its beat here.)
    if (KeyRepeating() && FHeldKeys.Holds(key)) return;
    FHeldKeys.SetRate(App().Backend().KeyRepeat());
    FHeldKeys.Press(key, App().Now());
    ArmKeyRepeat();
  }
  PlayKey(key);
}

void TfmMainPlumbo::PlayKey(std::uint16_t key) {
  if (key == FKeys.FastDown)
    FEngine->StepDown();
  else if (key == FKeys.Left)
    FEngine->MoveLeft();
  else if (key == FKeys.Rotate)
    FEngine->Rotate();
  else if (key == FKeys.RotateCW)
    FEngine->RotateCW();
  else if (key == FKeys.Right)
    FEngine->MoveRight();
  else if (key == FKeys.Drop)
    FEngine->Drop();
}

void TfmMainPlumbo::FormKeyUp(TControl&, std::uint16_t& key, TShiftState) {
  FHeldKeys.Release(key);
  ArmKeyRepeat();
}

void TfmMainPlumbo::tKeyRepeatTimer(TTimer&) {
  // A dialog has the keyboard now, and the key's release goes there.
  if (App().ModalForm()) FHeldKeys.Clear();
  for (std::uint16_t key : FHeldKeys.Due(App().Now()))
    if (FEngine) PlayKey(key);
  ArmKeyRepeat();
}

void TfmMainPlumbo::ArmKeyRepeat() {
  tKeyRepeat.SetEnabled(false);
  if (FHeldKeys.Empty()) return;
  tKeyRepeat.Interval = int(std::max<std::int64_t>(FHeldKeys.NextDue() - App().Now(), 1));
  tKeyRepeat.SetEnabled(true);
}

void TfmMainPlumbo::LetGoOfKeys() {
  FHeldKeys.Clear();
  ArmKeyRepeat();
}

void TfmMainPlumbo::FormMinimize(TControl&) {
  LetGoOfKeys();
  // Out of sight a game would go on unseen: it waits, paused as F3 pauses it.
  if (FEngine && !FEngine->GameOver() && !FEngine->Paused()) pPauseClick(*this);
}

void TfmMainPlumbo::tTimerTimer(TTimer&) {
  // The first tick comes once the window is on the screen: opening a sound
  // device (which may take a while) never holds the window back.
  if (!FSoundAllowed && FSound) {
    FSoundAllowed = true;
    FSound->AllowDevice();
  }
  ++FTickCount;
  if (FEngine && FTickCount > StepTicks(FEngine->Level())) {
    FTickCount = 0;
    FEngine->StepDown();
  }
  // Nothing falls while play is halted (no game, paused, a dialog): no need
  // to wake every 50 ms for it.
  if (!FEngine || FEngine->Paused()) tTimer.Sleep();
}

void TfmMainPlumbo::CountSleptTicks() {
  if (FEngine) FTickCount = CountedTicks(FTickCount, tTimer.SleptTicks(), FEngine->Level());
}

void TfmMainPlumbo::WakeGravity() {
  if (!FEngine || FEngine->Paused() || !tTimer.Asleep()) return;
  CountSleptTicks();
  tTimer.Wake();
}

void TfmMainPlumbo::pbBucketPaint(TControl&) {
  if (FEngine) FEngine->DrawBucket();
}

void TfmMainPlumbo::NextPaintBoxPaint(TControl&) {
  if (FEngine) FEngine->DrawNext();
}

void TfmMainPlumbo::UpdateStatus(TGame& sender) {
  lScore.SetCaption(Format6("Score:", sender.Score()));
  lLevel.SetCaption(Format6("Level:", sender.Level()));
  lLines.SetCaption(Format6("Lines:", sender.Lines()));
}

void TfmMainPlumbo::FillHighScores() {
  lbHighScores.ClearItems();
  // Always ten rows: a table of more shows its first ten; one short of ten
  // leaves its last rows without an entry, drawn empty like the others.
  const THighScore& table = Table();
  FShownScores = std::min(table.Count(), HighScoreRows);
  for (int i = 0; i < HighScoreRows; ++i)
    if (i < FShownScores)
      lbHighScores.Items.AddObject(table.Names(i), table.Scores(i));
    else
      lbHighScores.Items.AddObject("", 0);
  lbHighScores.Invalidate();
}

void TfmMainPlumbo::lbHighScoresDrawItem(TControl&, int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& canvas = lbHighScores.Canvas();
  DrawSkinRow(canvas, lbHighScores.Font, rect, state.Selected);
  if (index >= FShownScores) return;  // a row without an entry stays only filled
  char line[300];
  std::snprintf(line, sizeof line, "%2d. %s", index + 1, lbHighScores.Items[index].c_str());
  canvas.TextOut(rect.Left + 2, rect.Top, line);
  char score[16];
  std::snprintf(score, sizeof score, "%.6d", lbHighScores.Items.Objects(index));
  const int w = canvas.TextWidth("000000");
  canvas.TextOut(rect.Right - w - 2, rect.Top, score);
}

void TfmMainPlumbo::Resume() {
  if (!FEngine) return;
  WakeGravity();  // the ticks slept through count before these steps
  FEngine->StepDown();
  FEngine->StepDown();
}

void TfmMainPlumbo::LoadSettings() {
  bool placed = false;
  // The file keeps the place in screen pixels; the windows go in their own,
  // the screen's divided by the display's scale.
  const int scale = App().Backend().ScaleFactor();
  const auto near = [scale](std::int32_t v) {
    const int at = std::clamp(v, -FarOut, FarOut);
    return at >= 0 ? at / scale : -((-at + scale - 1) / scale);
  };
  TSettingsTarget target{FPlayerName, FKeys, *FHighScore,
                         [&](std::int32_t top) {
                           placed = true;
                           FReadTop = {top, near(top), true};
                           SetBounds(Left(), near(top), Width(), Height());
                         },
                         [&](std::int32_t left) {
                           placed = true;
                           FReadLeft = {left, near(left), true};
                           SetBounds(near(left), Top(), Width(), Height());
                         }};
  // The name goes back into the name prompt, which holds no more than this: a
  // longer one (edited by hand) is not even read beyond it.
  target.PlayerNameMax = std::size_t(PromptMaxLength);
  target.Options = &FOptions;
  target.SixtileScores = FSixtileScores.get();
  // However far the reading got, a stored position leaves the whole window on
  // the screen it opens on (saved on a bigger monitor, or edited by hand).
  const auto settle = [&] {
    if (!placed) return;
    const TPoint p = OnScreen(BoundsRect(), App().Screens());
    SetBounds(p.X, p.Y, Width(), Height());
  };
  try {
    FSettings.Load(target);
  } catch (...) {
    settle();
    throw;
  }
  settle();
  FillHighScores();
}

void TfmMainPlumbo::SaveSettings() {
  const int scale = App().Backend().ScaleFactor();
  FSettings.Save({FPlayerName, FKeys, *FHighScore, FReadTop.Saved(Top(), scale),
                  FReadLeft.Saved(Left(), scale), &FOptions, FSixtileScores.get()});
}

void TfmMainPlumbo::ApplyOptions() {
  SetBackgroundWaves(FOptions.Background);
  // The game type chosen takes over where no game runs (its empty board and
  // its table show at once), else at the next new game.
  UseChosenType();
  // A device opens (once the window is shown) while a switch is on, and
  // closes when both are off.
  if (FSound) FSound->SetSwitches(FOptions.Muzax, FOptions.SoundFX);
}

bool TfmMainPlumbo::SaveAtQuit() {
  try {
    SaveSettings();
  } catch (const Exception& e) {
    // The quit has ended the running game (its score may be in the table):
    // back in the window it stays over, so a second quit cannot enter it again.
    FEngine->EndGame();
    AppException(this, e);  // OK asks for the end
    // An end asked from outside meanwhile saves once more at the end, as any such end.
    if (!App().Terminated() || App().EndAsked()) return App().Terminated();
  }
  FQuitSaved = true;
  App().OnLastSave = nullptr;
  return true;
}

void TfmMainPlumbo::LastSave() {
  if (FPromptScore >= 0) {
    // The prompt's field holds the name as far as it was typed.
    for (TForm* f : App().Forms())
      if (auto* prompt = dynamic_cast<TfmPromptMsg*>(f)) FPlayerName = prompt->eInput.Text();
    Table().Insert(FPlayerName, FPromptScore);
    FPromptScore = -1;
  }
  SaveSettings();
}

TPlumbo* TfmMainPlumbo::Engine() const {
  auto* plumbo = dynamic_cast<TPlumboGame*>(FEngine.get());
  return plumbo ? &plumbo->Engine() : nullptr;
}

std::unique_ptr<TGame> TfmMainPlumbo::MakeEngine(TGameType type) {
  // Read when a piece is wanted, so a source set later counts from then on.
  auto pieces = [this] { return PieceSource ? PieceSource() : RandomPiece(); };
  if (type == TGameType::Sixtile) {
    auto sixtile = std::make_unique<TSixtile>(pbBucket.Canvas(), NextPaintBox.Canvas(), ilHexes);
    sixtile->PieceSource = pieces;
    return sixtile;
  }
  auto plumbo = std::make_unique<TPlumboGame>(pbBucket.Canvas(), NextPaintBox.Canvas(), ilBlocks);
  plumbo->Engine().PieceSource = pieces;
  return plumbo;
}

void TfmMainPlumbo::UseChosenType() {
  const TGameType type = FOptions.GameType;
  if (!FEngine || type == FGameType || !FEngine->GameOver()) return;
  std::unique_ptr<TGame> chosen = MakeEngine(type);
  // Whoever listened to the game held listens to this one.
  chosen->OnChange = FEngine->OnChange;
  chosen->OnGameOver = FEngine->OnGameOver;
  chosen->OnLine = FEngine->OnLine;
  chosen->OnPlay = FEngine->OnPlay;
  chosen->SetPaused(FEngine->Paused());
  FEngine = std::move(chosen);
  FGameType = type;
  lGameOver.Hide();  // the board shown is a fresh one
  FEngine->DrawBucket();
  FEngine->DrawNext();
  UpdateStatus(*FEngine);
  FillHighScores();
}

THighScore& TfmMainPlumbo::Table() const {
  return FGameType == TGameType::Sixtile ? *FSixtileScores : *FHighScore;
}
