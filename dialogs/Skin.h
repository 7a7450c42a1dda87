#pragma once
// The skin: every colour and the pointer of the game's own look in one table,
// and the recipes that put them on a control. A change of look is a change here.
#include "platform/ui/Controls.h"

struct TSkinStyle {
  TColor Button;          // the buttons (panels that answer a click)
  TCursor ButtonPointer;  // the pointer over a button
  TColor RowText, RowBack;            // a row of a list
  TColor ChosenText, ChosenBack;      // the chosen row
  TColor FrameLight, FrameDark;       // the window's rounded frame
  TColor TitleLines;                  // the stripes of the title strip
  int FrameCorner;                    // the rounded corners' diameter
};

inline constexpr TSkinStyle Skin{
    .Button = clMaroon,
    .ButtonPointer = TCursor::crHandPoint,
    .RowText = clWhite,
    .RowBack = clBlack,
    .ChosenText = clLime,
    .ChosenBack = clMaroon,
    .FrameLight = 0xFFFFFF,
    .FrameDark = 0x999999,
    .TitleLines = 0xCCCCCC,
    .FrameCorner = 27,
};

// Makes a panel one of the skin's buttons: its colour and the hand pointer.
void SkinButton(TPanel& button);

// A button pressed looks pushed in until it is released; the press and release
// handlers of the buttons that do so call these.
void SkinButtonDown(TControl& button);
void SkinButtonUp(TControl& button);

// The background of one owner-drawn list row, chosen or not; the canvas is left
// in the row's font and text colour, ready for its text.
void DrawSkinRow(TCanvas& canvas, const TFont& font, const TRect& rect, bool chosen);
