#pragma once
// The skin: every colour and the pointer of the game's own look in one table,
// and the recipes that put them on a control. A change of look is a change here.
#include "platform/ui/Controls.h"

struct TSkinStyle {
  TColor Text;            // every window's text
  TColor Button;          // the buttons (panels that answer a click)
  TCursor ButtonPointer;  // the pointer over a button
  TColor RowText, RowBack;            // a row of a list
  TColor ChosenText, ChosenBack;      // the chosen row
  TColor PlainBack;                   // the windows' calm background, in place of the waves
  TColor FrameLight, FrameDark;       // the window's rounded frame
  TColor TitleLines;                  // the stripes of the title strip
  int FrameCorner;                    // the rounded corners' diameter
  // The title strip: its stripes are 1 pixel lines, every TitleLineStep
  // pixels from the top, from x = 2 to 3 short of the right edge; the caption
  // is centred over them, and the window's content starts below the strip.
  int TitleLineCount, TitleLineStep;
  int TitleStripHeight;
};

inline constexpr TSkinStyle Skin{
    .Text = clWhite,
    .Button = clMaroon,
    .ButtonPointer = TCursor::crHandPoint,
    .RowText = clWhite,
    .RowBack = clBlack,
    .ChosenText = clLime,
    .ChosenBack = clMaroon,
    .PlainBack = 0x50382A,  // a deep slate blue
    .FrameLight = 0xFFFFFF,
    .FrameDark = 0x999999,
    .TitleLines = 0xCCCCCC,
    .FrameCorner = 27,
    .TitleLineCount = 6,
    .TitleLineStep = 3,
    .TitleStripHeight = 20,
};

// The windows' font, "Courier New" bold at 19 pixels in the skin's text
// colour, and the main window's big one for its notices ("Paused!").
inline const TFont SkinFont{"Courier New", 19, true, Skin.Text};
inline const TFont SkinBigFont{"Courier New", 24, true, Skin.Text};

// The main window's designed size; the message dialog measures itself against
// it while the main window does not exist yet.
inline constexpr TSize MainWindowSize{446, 439};

// Makes a panel one of the skin's buttons: its colour and the hand pointer.
void SkinButton(TPanel& button);

// A button pressed looks pushed in until it is released; the press and release
// handlers of the buttons that do so call these.
void SkinButtonDown(TControl& button);
void SkinButtonUp(TControl& button);

// The background of one owner-drawn list row, chosen or not; the canvas is left
// in the row's font and text colour, ready for its text.
void DrawSkinRow(TCanvas& canvas, const TFont& font, const TRect& rect, bool chosen);
