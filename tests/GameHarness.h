#pragma once
// The whole game, headless: the program as the entry runs it, with its settings
// file in a directory of the test's own.
#include <gtest/gtest.h>

#include "Harness.h"
#include "PieceQueue.h"
#include "TempDir.h"
#include "dialogs/BaseForm.h"
#include "window/MainPlumbo.h"
#include "window/Program.h"

class GameTest : public ::testing::Test {
 protected:
  std::string SettingsFile() const { return dir / "plumbo.cfg"; }

  // Starts the program; pieces, if given, come in that order (then squares).
  void Start(std::vector<int> pieces = {}) {
    h.Start([this] { RunPlumbo(SettingsFile()); });
    ASSERT_TRUE(Main()) << "no main window";
    if (!pieces.empty()) {
      queue.Set(pieces);
      Main()->Engine()->PieceSource = queue.Source();
    }
  }

  TfmMainPlumbo* Main() {
    for (TForm* f : stage.App->Forms())
      if (auto* m = dynamic_cast<TfmMainPlumbo*>(f)) return m;
    return nullptr;
  }
  TPlumbo& Engine() { return *Main()->Engine(); }

  // The dialog on top, if any, by its caption ("" when the main window has the focus).
  std::string DialogCaption() {
    TForm* f = h.Focused();
    return f && f != Main() ? f->Caption() : "";
  }
  std::string DialogText() { return h.Find("Message")->Caption(); }

  // Keep a picture of every window when a test fails.
  void TearDown() override {
    if (!HasFailure()) return;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (TForm* f : stage.App->Forms()) KeepPicture(f->Buffer(), name + "-" + f->Name);
  }

  TTempDir dir;
  THeadless stage;
  THarness h{stage};
  TPieceQueue queue;
};
