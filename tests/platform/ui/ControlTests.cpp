#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Harness.h"
#include "dialogs/MessageDlg.h"
#include "platform/os/Errors.h"
#include "TempDir.h"

namespace {

// A small form with one of each control the game uses.
struct TTestForm : TForm {
  TTestForm() : TForm("fmTest") {
    SetBounds(10, 10, 300, 300);
    KeyPreview = true;
    label.SetBounds(10, 10, 50, 22);
    label.SetCaption("Label");
    panel.SetBounds(100, 10, 80, 22);
    combo.SetBounds(10, 50, 137, 28);
    for (int i = 0; i < 20; ++i) combo.Items.AddObject("row " + std::to_string(i), i * 10);
    combo.SetItemIndex(0);
    combo.OnChange = [this](TControl&) { ++changes; };
    combo.OnDrawItem = [](TControl& c, int, const TRect& r, TOwnerDrawState) { c.Canvas().FillRect(r); };
    combo.TabOrder = 0;
    disabled.SetBounds(10, 90, 137, 28);
    disabled.SetEnabled(false);
    disabled.TabOrder = 1;
    edit.SetBounds(10, 130, 200, 30);
    edit.MaxLength = 12;
    edit.TabOrder = 2;
  }
  TLabel label{this, "label"};
  TPanel panel{this, "panel"};
  TComboBox combo{this, "combo"};
  TComboBox disabled{this, "disabled"};
  TEdit edit{this, "edit"};
  int changes = 0;
};

TEST(Controls, LabelIsSurfaceAndPanelIsNot) {
  THeadless stage;
  TTestForm f;
  EXPECT_TRUE(f.IsDraggableAt(20, 20));    // on the label
  EXPECT_FALSE(f.IsDraggableAt(120, 20));  // on the panel
  EXPECT_TRUE(f.IsDraggableAt(280, 280));  // bare surface
  EXPECT_TRUE(f.IsDraggableAt(20, 100));   // a disabled control takes no mouse
}

TEST(Controls, ClosedDropDownFollowsKeysAndCodeChangesFireNothing) {
  THeadless stage;
  TTestForm f;
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  ASSERT_EQ(f.ActiveControl(), &f.combo);
  h.Key(VK_DOWN);
  h.Key(VK_DOWN);
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  h.Key(VK_END);
  EXPECT_EQ(f.combo.ItemIndex(), 19);
  h.Key(VK_HOME);
  h.Key(VK_UP);  // already at the top: no change
  EXPECT_EQ(f.combo.ItemIndex(), 0);
  h.Key(VK_NEXT);
  EXPECT_EQ(f.combo.ItemIndex(), 7);
  EXPECT_EQ(f.changes, 5);
  f.combo.SetItemIndex(3);
  EXPECT_EQ(f.changes, 5);
}

TEST(Controls, OpenListScrollsAndChoosesByKeyAndByClick) {
  THeadless stage;
  TTestForm f;
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  h.Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.DropDownRect().Height(), 8 * 22 + 2);
  for (int i = 0; i < 10; ++i) h.Key(VK_DOWN);
  EXPECT_EQ(f.combo.TopRow(), 3);  // row 10 is the last of eight shown
  EXPECT_EQ(f.changes, 0);         // moving in the open list chooses nothing yet
  h.Key(VK_RETURN);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), 10);
  EXPECT_EQ(f.changes, 1);
  // By mouse: a click opens it, a click on the third row shown chooses it.
  h.Click("combo");
  ASSERT_TRUE(f.combo.DroppedDown());
  const TRect d = f.combo.DropDownRect();
  TInputEvent down;
  down.Kind = TEventKind::MouseDown;
  down.X = d.Left + 20;
  down.Y = d.Top + 1 + 2 * 22 + 5;
  h.Backend.Push(down);
  h.MouseUpAt(down.X, down.Y);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), f.combo.TopRow() + 2);
  EXPECT_EQ(f.changes, 2);
}

// While the list is open the form hands it the wheel and the pointer: a turn
// toward the player scrolls down, never past either end; the row under the
// pointer is the one Enter chooses; a press beside the list closes it unchosen.
TEST(Controls, OpenListFollowsTheWheelAndThePointer) {
  THeadless stage;
  TTestForm f;
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  const auto send = [&](TEventKind kind, int x, int y, int wheel) {
    TInputEvent e(kind);
    e.X = x;
    e.Y = y;
    e.Wheel = wheel;
    h.Backend.Push(e);
    h.Resume();
  };
  h.Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(f.combo.DroppedDown());
  ASSERT_EQ(f.combo.TopRow(), 0);
  send(TEventKind::MouseWheel, 0, 0, -3);
  EXPECT_EQ(f.combo.TopRow(), 3);
  send(TEventKind::MouseWheel, 0, 0, 1);
  EXPECT_EQ(f.combo.TopRow(), 2);
  send(TEventKind::MouseWheel, 0, 0, -100);
  EXPECT_EQ(f.combo.TopRow(), 12);  // 20 rows, 8 shown
  send(TEventKind::MouseWheel, 0, 0, 100);
  EXPECT_EQ(f.combo.TopRow(), 0);
  // The pointer over the fifth row shown (rows are 22 pixels under a 1-pixel edge).
  const TRect d = f.combo.DropDownRect();
  send(TEventKind::MouseMove, d.Left + 20, d.Top + 1 + 4 * 22 + 10, 0);
  EXPECT_EQ(f.changes, 0);
  h.Key(VK_RETURN);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), 4);
  EXPECT_EQ(f.changes, 1);
  // Open again and press on the bare surface: closed, nothing chosen, and the
  // press moved nothing of the form's.
  h.Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(f.combo.DroppedDown());
  EXPECT_FALSE(f.IsDraggableAt(280, 280));  // an open list takes every press
  send(TEventKind::MouseDown, 280, 280, 0);
  h.MouseUpAt(280, 280);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), 4);
  EXPECT_EQ(f.changes, 1);
  EXPECT_TRUE(f.IsDraggableAt(280, 280));
}

TEST(Controls, TabSkipsDisabledControlsAndEditKeepsItsLimit) {
  THeadless stage;
  TTestForm f;
  f.edit.SetText(std::string(20, 'x'));  // more than can be typed is kept
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  h.Key(VK_TAB);
  EXPECT_EQ(f.ActiveControl(), &f.edit);
  h.Key(VK_TAB, ssShift);
  EXPECT_EQ(f.ActiveControl(), &f.combo);
  h.Key(VK_TAB);
  h.Type("y");
  EXPECT_EQ(f.edit.Text().size(), 20u);
  f.edit.SetText("Ann");
  f.edit.SetSelStart(3);
  h.Type("abcdefghijkl");
  EXPECT_EQ(f.edit.Text(), "Annabcdefghi");
  h.Key(VK_BACK);
  h.Key(VK_HOME);
  h.Key(VK_DELETE);
  EXPECT_EQ(f.edit.Text(), "nnabcdefgh");
  EXPECT_EQ(f.edit.SelStart(), 0);
}

TEST(Controls, EditSizedAfterItsTextScrollsForItsWidth) {
  THeadless stage;
  TTestForm f;
  TEdit late(&f, "late");
  late.Font.Color = clBlack;
  late.SetText(std::string(30, 'x'));  // 330 pixels, no width yet
  late.SetSelStart(30);
  late.SetBounds(10, 200, 200, 30);  // shows 192 between its margins
  late.TabOrder = 3;
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  for (int i = 0; i < 4 && f.ActiveControl() != &late; ++i) h.Key(VK_TAB);
  ASSERT_EQ(f.ActiveControl(), &late);
  // Thirteen characters (143 pixels) out of view put the caret 187 from the
  // text's start, inside the field; with every character out of view nothing
  // but the caret would show.
  const TRect r = late.ScreenRect();
  int inked = 0;
  for (int x = r.Left + 4; x < r.Left + 4 + 187; ++x) inked += f.Buffer().Color(x, r.Top + 15) != clWindow;
  EXPECT_GT(inked, 40);
  h.Key(VK_HOME);
  EXPECT_EQ(late.CaretPos(), 0);
}

struct TModalForm : TForm {
  TModalForm() : TForm("fmModal") {
    SetBounds(50, 50, 100, 100);
    KeyPreview = true;
    OnKeyDown = [this](TControl&, std::uint16_t& key, TShiftState) {
      if (key == VK_RETURN) ModalResult = mrOk;
      if (key == 'X') throw EReadError("boom");
    };
    OnCloseQuery = [this](TControl&, bool& canClose) { canClose = ModalResult == mrOk; };
  }
};

TEST(Application, TimersKeepFiringInsideAModalLoopAndTheCloseRuleHolds) {
  THeadless stage;
  TTestForm main;
  TModalForm dialog;
  TTimer timer;
  int ticks = 0;
  timer.Interval = 50;
  timer.OnTimer = [&](TTimer&) { ++ticks; };
  timer.SetEnabled(true);
  int result = -1;
  main.panel.OnClick = [&](TControl&) { result = dialog.ShowModal(); };
  THarness h(stage);
  h.Start([&] { Application->Run(main); });
  h.Click("panel");
  ASSERT_TRUE(dialog.Showing());
  h.Advance(500);
  EXPECT_EQ(ticks, 10);
  h.CloseWindow();  // Cancel, refused by the close query
  EXPECT_TRUE(dialog.Showing());
  // Input for the main window is dropped while the dialog is up.
  TInputEvent k;
  k.Kind = TEventKind::KeyDown;
  k.Key = VK_DOWN;
  k.WindowId = main.WindowId();
  h.Backend.Push(k);
  h.Resume();
  EXPECT_EQ(main.combo.ItemIndex(), 0);
  h.Key(VK_RETURN);
  EXPECT_FALSE(dialog.Showing());
  EXPECT_EQ(result, mrOk);
}

TEST(Application, ExceptionInAHandlerReachesOnException) {
  THeadless stage;
  TTestForm main;
  TModalForm dialog;
  std::string seen;
  THarness h(stage);
  Application->OnException = [&](TControl*, const Exception& e) { seen = e.Message(); };
  main.panel.OnClick = [&](TControl&) { dialog.ShowModal(); };
  h.Start([&] { Application->Run(main); });
  h.Click("panel");
  h.Key('X');
  EXPECT_EQ(seen, "boom");
  EXPECT_TRUE(dialog.Showing());  // the loop goes on
}

TEST(Application, AnErrorHandlerThatFailsAgainIsEnteredAtMostFourDeep) {
  THeadless stage;
  int entered = 0;
  Application->OnException = [&](TControl*, const Exception&) {
    ++entered;
    Application->Dispatch(nullptr, [] { throw EReadError("again"); });
  };
  Application->Dispatch(nullptr, [] { throw EReadError("first"); });
  EXPECT_EQ(entered, 4);
  // The count is back at zero afterwards: the next error gets the handler again.
  entered = 0;
  Application->Dispatch(nullptr, [] { throw EReadError("later"); });
  EXPECT_EQ(entered, 4);
}

// Without an application object every use fails alike, with the same message.
TEST(Application, EveryUseWithoutOneFailsTheSameClearWay) {
  ASSERT_EQ(Application, nullptr);
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"a timer", [] { TTimer timer; }},
      {"a form", [] { TForm form("fmAlone"); }},
      {"a dialog", [] { SkinMessageDlg("about", "Plumbo", mbOK); }},
      {"the object itself", [] { App(); }},
  };
  for (const auto& [what, use] : uses) {
    try {
      use();
      ADD_FAILURE() << what << " was made without an application";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "There is no application object: a TApplication must exist first") << what;
    }
  }
}

TEST(Application, TerminatingEndsEveryModalLoopWithCancel) {
  THeadless stage;
  TTestForm main;
  TModalForm dialog;
  int result = -1;
  main.panel.OnClick = [&](TControl&) { result = dialog.ShowModal(); };
  THarness h(stage);
  h.Start([&] { Application->Run(main); });
  h.Click("panel");
  h.Backend.Push({TEventKind::Quit});
  h.Resume();
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(h.Finished());
}

}  // namespace
