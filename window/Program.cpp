#include "window/Program.h"

#include <algorithm>

#include "assets/IconArt.h"
#include "dialogs/BaseForm.h"
#include "dialogs/MessageDlg.h"
#include "window/DialogText.h"
#include "window/MainPlumbo.h"

int RunPlumbo(const std::string& settingsPath) {
  App().Title = "Plumbo";
  // The same picture as the menu entry's icon, for the task bar and window lists.
  const TIcon icon = DrawIcon(64);
  App().Backend().SetIcon(icon.Picture, icon.Alpha);
  auto main = std::make_unique<TfmMainPlumbo>(settingsPath);
  main->DoCreate();
  // Only a finished creation makes it the main window.
  App().MainForm = main.get();
  App().Run(*main);
  // The program ends: the main window saves the settings on its way out (unless
  // the player's quit has saved them already). A failure to save is still shown
  // to the player before the program ends, or written to standard error when
  // the end was asked from outside.
  App().ContinueForShutdown();
  main->DoDestroy();
  main.reset();
  FreeBackgroundBitmap();
  return App().ExitCode;
}

void ShowSecondCopyNote(const std::string& note) {
  App().Title = "Plumbo";
  // The face the game's windows share, made as the main window makes it at a
  // normal start: the message box may be as wide as that window, which is
  // wider than the box is made.
  MakeBackground(std::max(App().ScreenSize().cx / 2, 446), 439);
  SkinMessageDlg("Plumbo", FitDialogText(note), mbOK);
  FreeBackgroundBitmap();
}
