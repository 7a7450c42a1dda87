// The commands around a game: new game, key configuration, pause, About and
// quit; the end of a game with the name prompt; and the error handler.
#include <exception>

#include "dialogs/Config.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/PromptMsg.h"
#include "dialogs/Skin.h"
#include "platform/os/Codepage.h"
#include "window/DialogText.h"
#include "window/MainPlumbo.h"

namespace {
const char* const AboutText =
    "Plumbo - a falling-block puzzle\r"
    "Version ";
const char* const Credits = "Made by the Plumbo team\r";
}  // namespace

TfmMainPlumbo::THalt::THalt(TfmMainPlumbo& window, TEnd end)
    : FWindow(window), FEnd(end), FHalted(bool(window.FEngine)), FUnwinding(std::uncaught_exceptions()) {
  FWindow.LetGoOfKeys();
  if (!FHalted) return;
  FPaused = FWindow.FEngine->Paused();
  FWindow.FEngine->SetPaused(true);
  // Nothing sounds in a dialog.
  if (FWindow.FSound) FWindow.FSound->Hush();
  FWindow.SoundFollowsPlay();
}

TfmMainPlumbo::THalt::~THalt() noexcept(false) {
  // An error out of the dialog leaves play halted: the error handler, which
  // halts and resumes on its own, has the next word.
  if (std::uncaught_exceptions() > FUnwinding) return;
  if (FHalted) FWindow.FEngine->SetPaused(FPaused);
  if (FEnd == ThenResume)
    FWindow.Resume();
  else
    FWindow.WakeGravity();
  FWindow.SoundFollowsPlay();
}

void TfmMainPlumbo::pNewGameClick(TControl&) {
  THalt halt(*this);
  if (FEngine->GameOver() || SkinMessageDlg("confirm", "New game?", mbYesNo) == mrYes) {
    GameEnded();  // the score of a game in progress may still enter the table
    // A type chosen meanwhile takes over here, never under a running game:
    // the one asked to end is over now.
    if (FOptions.GameType != FGameType) FEngine->EndGame();
    UseChosenType();
    lGameOver.Hide();
    lPaused.Hide();
    CountSleptTicks();  // at the old game's level
    FEngine->NewGame();
    FSound->NewGame();
    FSound->SetLevel(0);
    halt.PlayOn();
  }
}

void TfmMainPlumbo::pConfigClick(TControl&) {
  const THalt halt(*this);
  // On OK the dialog has written the new keys into FKeys, which act from the
  // next key, and the options into FOptions.
  if (EditKeys(this, FKeys, FOptions)) ApplyOptions();
}

void TfmMainPlumbo::pPauseClick(TControl&) {
  if (FEngine->GameOver()) return;
  FEngine->SetPaused(!FEngine->Paused());
  lPaused.SetVisible(FEngine->Paused());
  if (FEngine->Paused()) FSound->Hush();  // nothing sounds while paused
  if (!FEngine->Paused()) Resume();
  SoundFollowsPlay();
}

void TfmMainPlumbo::pAboutClick(TControl&) {
  const std::string text =
      FitDialogText(std::string(AboutText) + GetExeVersion() + "\r\r" + Credits + "Built on " + App().Backend().Name() +
                    "\rSettings file:\r" + FileNameToCp1252(FSettings.Path()));
  const THalt halt(*this);
  SkinMessageDlg("about", text, mbOK);
}

void TfmMainPlumbo::pQuitClick(TControl&) { Close(); }

void TfmMainPlumbo::FormCloseQuery(TControl&, bool& canClose) {
  if (!FEngine) return;
  const bool running = !FEngine->GameOver();
  const bool overShown = lGameOver.Visible();
  {
    const THalt halt(*this, THalt::NoResume);
    canClose = SkinMessageDlg("confirm", "Really quit?", mbYesNo) == mrYes;
    if (canClose) GameEnded();  // a running game ends as if it were over
  }
  if (canClose) canClose = SaveAtQuit();
  // Back from a failed save: a game the quit ended stays over, but a window
  // that had no game running says no more than it did.
  if (!canClose && !running) lGameOver.SetVisible(overShown);
}

void TfmMainPlumbo::GameEnded() {
  lGameOver.Show();
  SoundFollowsPlay();  // the tune stops; the end's own sound plays out
  if (FEngine->GameOver() || !Table().Qualifies(FEngine->Score())) return;
  FPromptScore = FEngine->Score();
  LetGoOfKeys();
  struct TClosed {
    std::int32_t& Score;
    ~TClosed() { Score = -1; }
  } closed{FPromptScore};
  const bool ok = InputPrompt(this, "Enter your name", FPlayerName);
  // Ended from outside with the prompt open: the score counts, under the name
  // as far as it was typed (the prompt has written it back). Not twice: the
  // last save at a lost display may have entered it already.
  if (FPromptScore >= 0 && (ok || App().EndAsked())) {
    Table().Insert(FPlayerName, FEngine->Score());
    FillHighScores();
    FSound->HighScore();
  }
}

void TfmMainPlumbo::pNewGameMouseDown(TControl& sender, TMouseButton, TShiftState, int, int) {
  SkinButtonDown(sender);
}

void TfmMainPlumbo::pNewGameMouseUp(TControl& sender, TMouseButton, TShiftState, int, int) { SkinButtonUp(sender); }

void TfmMainPlumbo::AppException(TControl*, const Exception& e) {
  const THalt halt(*this);  // halts nothing when creation itself fails, before the engine exists
  const std::string text = FitDialogText(e.Message() + "\rDo you want to terminate the application?");
  if (SkinMessageDlg("error", text, mbOKCancel) == mrOk) App().Terminate();
}
