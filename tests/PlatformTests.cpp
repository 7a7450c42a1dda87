#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Harness.h"
#include "dialogs/MessageDlg.h"
#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/gfx/Fonts.h"
#include "platform/gfx/FontFiles.h"
#include "platform/backend/sdl/Keymap.h"
#include "platform/gfx/MulDiv.h"
#include "platform/gfx/Region.h"
#include "platform/os/System.h"
#include "TempDir.h"

namespace {

TEST(Keys, ScancodesMapToTheVirtualKeyCodesTheSettingsFileStores) {
  struct Case {
    int scancode;
    bool numLock;
    std::uint16_t vk;
  };
  const Case cases[] = {
      {4, false, 'A'},    {29, false, 'Z'},   {30, false, '1'},   {39, false, '0'},   {40, false, VK_RETURN},
      {88, true, VK_RETURN}, {41, false, VK_ESCAPE}, {44, false, VK_SPACE}, {42, false, VK_BACK},
      {43, false, VK_TAB}, {80, false, VK_LEFT}, {82, false, VK_UP}, {79, false, VK_RIGHT}, {81, false, VK_DOWN},
      {73, false, VK_INSERT}, {76, false, VK_DELETE}, {74, false, VK_HOME}, {77, false, VK_END},
      {75, false, VK_PRIOR}, {78, false, VK_NEXT}, {58, false, VK_F1}, {62, false, VK_F5},
      {98, true, 96},     {89, true, 97},     {97, true, 105},    {99, true, 110},    {84, true, 111},
      {85, true, 106},    {86, true, 109},    {87, true, 107},    {92, false, VK_LEFT}, {98, false, VK_INSERT},
      {90, false, VK_DOWN}, {93, false, VK_CLEAR}, {84, false, 111}, {225, false, VK_SHIFT}, {200, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScancodeToVirtualKey(c.scancode, c.numLock), c.vk) << c.scancode;
}

// The characters of 0x80..0x9F as Windows-1252 defines them; the five bytes it
// leaves undefined stand for the C1 controls of the same number.
TEST(Codepage, EveryHighByteHasItsOwnCharacterBothWays) {
  const char32_t table[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
  };
  const auto utf8 = [](char32_t c) {
    std::string s;
    if (c < 0x800) {
      s += char(0xC0 | c >> 6);
    } else {
      s += char(0xE0 | c >> 12);
      s += char(0x80 | (c >> 6 & 0x3F));
    }
    s += char(0x80 | (c & 0x3F));
    return s;
  };
  for (int b = 0x80; b <= 0x9F; ++b) {
    const char32_t c = table[b - 0x80];
    const std::string byte(1, char(b));
    EXPECT_EQ(Cp1252Char(static_cast<unsigned char>(b)), c) << std::hex << b;
    EXPECT_EQ(Cp1252ToUtf8(byte), utf8(c)) << std::hex << b;
    EXPECT_EQ(Utf8ToCp1252(utf8(c)), byte) << std::hex << b;
  }
  // The C1 control in the euro's place has no byte.
  EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "");
}

TEST(Codepage, GameTextRoundTripsAndUnknownCharactersAreDropped) {
  EXPECT_EQ(Cp1252ToUtf8("Z\xFCrich \x80"), "Z\xC3\xBCrich \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToCp1252("Z\xC3\xBCrich \xE2\x82\xAC"), "Z\xFCrich \x80");
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c"), "abc");  // CJK and emoji have no byte
  EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x");  // a cut sequence
}

TEST(Codepage, FileNamesKeepTheirShapeInWesternText) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"/home/ann/games/plumbo.cfg", "/home/ann/games/plumbo.cfg"},
      {"/sp\xC3\xA4\xC3\x9F/", "/sp\xE4\xDF/"},                       // in Western text
      {"\xE2\x82\xAC\xC5\x93", "\x80\x9C"},                           // euro, oe: the 0x80 row
      {"/\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B/", "/????" "/"},           // Cyrillic: one mark each
      {"a\xF0\x9F\x98\x80" "b", "a?b"},                               // four bytes, one character
      {"caf\xE9", "caf\xE9"},                                          // a Latin-1 name: its bytes
      {"x\xC3", "x\xC3"},                                              // cut short: the byte as it is
      {"\xC0\xAF", "\xC0\xAF"},                                        // overlong '/': no character
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameToCp1252(c.utf8), c.shown) << c.utf8;
}

// Standard error is the terminal's UTF-8, a line for each line of the message:
// the game's own Western text converted, an error's UTF-8 text as it is.
TEST(Console, ErrorsReachTheTerminalInUtf8ALineEach) {
  const struct {
    const char* name;
    std::function<void()> write;
    const char* expected;
  } cases[] = {
      {"western text", [] { ConsoleError(std::string("Z\xFCrich\rnot saved")); },
       "plumbo: Z\xC3\xBCrich\nplumbo: not saved\n"},
      {"an error with a name in full",
       [] { ConsoleError(EFCreateError("Cannot create file /????\rNo", "Cannot create file /\xD0\xB8\xD0\xB3\rNo")); },
       "plumbo: Cannot create file /\xD0\xB8\xD0\xB3\nplumbo: No\n"},
      {"an error of Western text alone", [] { ConsoleError(EReadError("\x80 read")); },
       "plumbo: \xE2\x82\xAC read\n"},
      {"the system's error", [] { ConsoleError(std::runtime_error("plain")); }, "plumbo: plain\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    c.write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.name;
  }
}

TEST(Fonts, CourierNewBoldMeasuresElevenByTwentyTwo) {
  const TFont font;  // "Courier New", bold, 19 pixels
  EXPECT_EQ(MeasureText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), (TSize{572, 22}));
  const TFont big{"Courier New", 24, true, clWhite};
  EXPECT_EQ(MeasureText(big, "Paused!").cx, 98);
  EXPECT_EQ(MeasureText(big, "Game Over!").cx, 140);
  const TFontFile file = FindFontFile("Courier New", true);
  EXPECT_FALSE(file.Path.empty());
}

TEST(MulDivRule, RoundsHalvesAwayFromZero) {
  const int cases[][4] = {
      // the message dialog's metrics
      {5, 11, 4, 14}, {3, 22, 8, 8}, {30, 11, 4, 83}, {8, 22, 8, 22}, {2, 11, 4, 6},
      // halves go away from zero, whichever factor carries the sign
      {7, 1, 2, 4}, {-7, 1, 2, -4}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {5, 1, -2, -3}, {-5, 1, -2, 3},
      {-5, 3, 2, -8}, {5, -3, 2, -8}, {5, 3, -2, -8}, {-5, 3, -2, 8}, {-5, -3, -2, -8},
      // below and above a half
      {1, 1, 3, 0}, {2, 1, 3, 1}, {-2, 1, 3, -1}, {2, 1, -3, -1}, {10, 10, 10, 10},
      // the product needs 64 bits; a result that does not fit 32 bits is -1
      {2147483647, 2, 4, 1073741824}, {65536, 65536, 65536, 65536}, {2147483647, 2, 1, -1},
      {-2147483647 - 1, 1, -1, -1}, {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
      // no divisor
      {1, 1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c[0], c[1], c[2]), c[3]) << c[0] << "*" << c[1] << "/" << c[2];
}

TEST(CanvasRules, FillRectAndLineToLeaveTheirEndOut) {
  TBitmap b(10, 10);
  TCanvas c(b);
  c.Brush.Color = clWhite;
  c.FillRect({2, 2, 5, 4});
  EXPECT_EQ(b.Color(4, 3), clWhite);
  EXPECT_EQ(b.Color(5, 3), clBlack);
  EXPECT_EQ(b.Color(4, 4), clBlack);
  c.Pen = {clLime, 1};
  c.MoveTo(0, 8);
  c.LineTo(9, 8);
  EXPECT_EQ(b.Color(8, 8), clLime);
  EXPECT_EQ(b.Color(9, 8), clBlack);
}

TEST(CanvasRules, ArcRunsCounterClockwiseFromStartRayToEndRay) {
  TBitmap b(40, 40);
  TCanvas c(b);
  c.Pen = {clWhite, 1};
  // From the top (12 o'clock) counter-clockwise to the left (9 o'clock): the top-left quarter only.
  c.Arc(0, 0, 40, 40, 20, 0, 0, 20);
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += b.Color(x, y) == clWhite;
    return n;
  };
  EXPECT_GT(lit(0, 0, 20, 20), 20);
  EXPECT_EQ(lit(21, 0, 40, 40), 0);
  EXPECT_EQ(lit(0, 21, 40, 40), 0);
}

TEST(CanvasText, WordBreakWrapsAtWordsAndNeverSplitsOne) {
  TBitmap b(10, 10);
  TCanvas c(b);
  TRect r{0, 0, 100, 0};
  c.DrawText("abcdefgh ijklmnop", r, DT_CALCRECT | DT_WORDBREAK);  // each word 88 pixels
  EXPECT_EQ(r, (TRect{0, 0, 88, 44}));
  r = {0, 0, 100, 0};
  c.DrawText("abcdefghijklmnopqrstuvwxyz", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r, (TRect{0, 0, 286, 22}));
  r = {0, 0, 446, 0};
  c.DrawText("one\rtwo\r\rfour", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Height(), 88);
  r = {0, 0, 446, 0};
  c.DrawText("Fish && &Chips", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Width(), 12 * 11);
}

TEST(Region, RoundedRectangleOfAHundredByFiftyWindow) {
  const std::vector<TSpan> spans = RoundRectSpans(99, 49, 27);
  ASSERT_EQ(spans.size(), 49u);
  int widest = 0;
  for (const TSpan& s : spans) widest = std::max(widest, s.Right - s.Left);
  EXPECT_EQ(widest, 99);
  EXPECT_GT(spans.front().Left, 3);  // the corners are cut
  EXPECT_EQ(spans.front().Right, 99 - spans.front().Left);
  EXPECT_EQ(spans.back().Left, spans.front().Left);
  EXPECT_EQ(spans[24].Left, 0);
}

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

// Typing goes to a window only while its focus takes text (an edit, a combo
// box) or a list is open on it: the display's input method is needed then only.
TEST(Controls, TextGoesToTheWindowWhoseFocusTakesIt) {
  THeadless stage;
  TTestForm f;
  TCheckBox check(&f, "check");  // takes the focus, not text
  check.SetBounds(10, 200, 100, 22);
  check.TabOrder = 3;
  TForm dialog("fmDialog");  // nothing in it takes text
  dialog.SetBounds(50, 50, 100, 100);
  TCheckBox other(&dialog, "other");
  other.SetBounds(10, 10, 60, 22);
  f.OnKeyDown = [&](TControl&, std::uint16_t& key, TShiftState) {
    if (key == VK_F2) dialog.ShowModal();
  };
  dialog.OnKeyDown = [&](TControl&, std::uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) dialog.ModalResult = mrCancel;
  };
  dialog.KeyPreview = true;
  THarness h(stage);
  h.Start([&] { Application->Run(f); });
  ASSERT_EQ(f.ActiveControl(), &f.combo);
  EXPECT_EQ(stage.Backend.TextWindow, f.WindowId());
  h.Key(VK_TAB);
  ASSERT_EQ(f.ActiveControl(), &f.edit);
  EXPECT_EQ(stage.Backend.TextWindow, f.WindowId());
  h.Type("Ann");
  h.Key(VK_TAB);
  ASSERT_EQ(f.ActiveControl(), &check);
  EXPECT_EQ(stage.Backend.TextWindow, 0);
  h.Type("x");  // nowhere to go
  EXPECT_EQ(f.edit.Text(), "Ann");
  // A dialog over the form takes the typing from it, and gives it back.
  h.Key(VK_TAB);  // the combo box again
  h.Key(VK_F2);
  ASSERT_TRUE(dialog.Showing());
  EXPECT_EQ(stage.Backend.TextWindow, 0);
  h.Key(VK_ESCAPE);
  ASSERT_FALSE(dialog.Showing());
  EXPECT_EQ(stage.Backend.TextWindow, f.WindowId());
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
