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
}

void TfmMainPlumbo::pNewGameClick(TControl&) {
  THalt halt(*this);
  if (FEngine->GameOver() || SkinMessageDlg("confirm", "New game?", mbYesNo) == mrYes) {
    GameEnded();  // the score of a game in progress may still enter the table
    lGameOver.Hide();
    lPaused.Hide();
    CountSleptTicks();  // at the old game's level
    FEngine->NewGame();
    halt.PlayOn();
  }
}

void TfmMainPlumbo::pConfigClick(TControl&) {
  const THalt halt(*this);
  // On OK the dialog has written the new keys into FKeys; they act from the next key.
  EditKeys(this, FKeys);
}

void TfmMainPlumbo::pPauseClick(TControl&) {
  if (FEngine->GameOver()) return;
  FEngine->SetPaused(!FEngine->Paused());
  lPaused.SetVisible(FEngine->Paused());
  if (!FEngine->Paused()) Resume();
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
  if (FEngine->GameOver() || !FHighScore->Qualifies(FEngine->Score())) return;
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
    FHighScore->Insert(FPlayerName, FEngine->Score());
    FillHighScores();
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
