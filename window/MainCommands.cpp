// The commands around a game: new game, key configuration, pause, About and
// quit; the end of a game with the name prompt; and the error handler.
#include "dialogs/Config.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/PromptMsg.h"
#include "platform/Codepage.h"
#include "window/DialogText.h"
#include "window/MainPlumbo.h"

namespace {
const char* const AboutText =
    "Plumbo - a falling-block puzzle\r"
    "Version ";
const char* const Credits =
    "Made by the Plumbo team\r"
    "Built on SDL2 and fontconfig\r"
    "Settings file:";
}  // namespace

void TfmMainPlumbo::Halted(const std::function<void()>& dialog) {
  const bool paused = FEngine->FPaused;
  FEngine->FPaused = true;
  dialog();
  FEngine->FPaused = paused;
  Resume();
}

void TfmMainPlumbo::pNewGameClick(TControl&) {
  bool paused = FEngine->FPaused;
  FEngine->FPaused = true;
  if (FEngine->FGameOver || SkinMessageDlg("confirm", "New game?", mbYesNo) == mrYes) {
    GameEnded();  // the score of a game in progress may still enter the table
    lGameOver.Hide();
    lPaused.Hide();
    FEngine->NewGame();
    paused = false;
  }
  FEngine->FPaused = paused;
  Resume();
}

void TfmMainPlumbo::pConfigClick(TControl&) {
  // On OK the dialog has written the new keys into FKeys; they act from the next key.
  Halted([this] { EditKeys(this, FKeys); });
}

void TfmMainPlumbo::pPauseClick(TControl&) {
  if (FEngine->FGameOver) return;
  FEngine->FPaused = !FEngine->FPaused;
  lPaused.SetVisible(FEngine->FPaused);
  if (!FEngine->FPaused) Resume();
}

void TfmMainPlumbo::pAboutClick(TControl&) {
  const std::string text = FitDialogText(std::string(AboutText) + GetExeVersion() + "\r\r" + Credits + "\r" +
                                      FileNameToCp1252(FSettings.Path()));
  Halted([&text] { SkinMessageDlg("about", text, mbOK); });
}

void TfmMainPlumbo::pQuitClick(TControl&) { Close(); }

void TfmMainPlumbo::FormCloseQuery(TControl&, bool& canClose) {
  if (!FEngine) return;
  const bool paused = FEngine->FPaused;
  FEngine->FPaused = true;
  canClose = SkinMessageDlg("confirm", "Really quit?", mbYesNo) == mrYes;
  if (canClose) GameEnded();  // a running game ends as if it were over
  FEngine->FPaused = paused;
  if (canClose) canClose = SaveAtQuit();
}

void TfmMainPlumbo::GameEnded() {
  lGameOver.Show();
  if (FEngine->FGameOver || !FHighScore->Qualifies(FEngine->FScore)) return;
  FPromptScore = FEngine->FScore;
  struct TClosed {
    std::int32_t& Score;
    ~TClosed() { Score = -1; }
  } closed{FPromptScore};
  const bool ok = InputPrompt(this, "Enter your name", FPlayerName);
  // Ended from outside with the prompt open: the score counts, under the name
  // as far as it was typed (the prompt has written it back). Not twice: the
  // last save at a lost display may have entered it already.
  if (FPromptScore >= 0 && (ok || Application->EndAsked())) {
    FHighScore->Insert(FPlayerName, FEngine->FScore);
    FillHighScores();
  }
}

void TfmMainPlumbo::pNewGameMouseDown(TControl& sender, TMouseButton, TShiftState, int, int) {
  static_cast<TPanel&>(sender).SetBevelOuter(TBevelCut::bvLowered);
}

void TfmMainPlumbo::pNewGameMouseUp(TControl& sender, TMouseButton, TShiftState, int, int) {
  static_cast<TPanel&>(sender).SetBevelOuter(TBevelCut::bvRaised);
}

void TfmMainPlumbo::AppException(TControl*, const Exception& e) {
  // The engine may not exist yet when creation itself fails.
  const bool engine = bool(FEngine);
  const bool paused = engine && FEngine->FPaused;
  if (engine) FEngine->FPaused = true;
  const std::string text = FitDialogText(e.Message() + "\rDo you want to terminate the application?");
  if (SkinMessageDlg("error", text, mbOKCancel) == mrOk)
    Application->Terminate();
  if (engine) FEngine->FPaused = paused;
  Resume();
}
