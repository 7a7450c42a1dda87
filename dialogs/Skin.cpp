/*
 * Applies the colours, pointer and pressed look of the Skin table to buttons and list rows.
 */
#include "dialogs/Skin.h"

void SkinButton(TPanel& button) {
  button.Color = Skin.Button;
  button.Cursor = Skin.ButtonPointer;
}

// The cast is unchecked: pass only a TPanel.
void SkinButtonDown(TControl& button) { static_cast<TPanel&>(button).SetBevelOuter(TBevelCut::bvLowered); }

void SkinButtonUp(TControl& button) { static_cast<TPanel&>(button).SetBevelOuter(TBevelCut::bvRaised); }

void DrawSkinRow(TCanvas& canvas, const TFont& font, const TRect& rect, bool chosen) {
  canvas.Font = font;
  // Set after the font, whose assignment replaces the colour.
  canvas.Font.Color = chosen ? Skin.ChosenText : Skin.RowText;
  canvas.Brush.Color = chosen ? Skin.ChosenBack : Skin.RowBack;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(rect);
}
