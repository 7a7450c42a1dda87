#pragma once
// EditKeys: the key configuration dialog. The keys of the six actions are
// chosen from 67 keys or six presets; a key used for two actions is refused.
// Below the keys: the game type, the background and the two sound switches.
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/BaseForm.h"
#include "storage/KeyBindings.h"
#include "storage/Options.h"

struct TKey {
  const char* Name;
  std::uint16_t Code;
};
extern const std::array<TKey, 67> KeyNames;

// Codes in the order Left, Rotate, RotateCW, Right, FastDown, Drop; 0 leaves
// that binding as it is.
struct TPreset {
  const char* Name;
  std::array<std::uint16_t, 6> Codes;
};
extern const std::array<TPreset, 6> KeyPresets;

// Shows the dialog over owner (if given) with a copy of keys and options; only
// OK with no key used twice writes the copies back. True on OK.
bool EditKeys(TForm* owner, TKeyBindings& keys, TOptions& options);
// The same with the options left at their defaults and not handed back.
bool EditKeys(TForm* owner, TKeyBindings& keys);

class TfmConfig : public TfmOkCancelDialog {
 public:
  TfmConfig();

  void FormCreate(TControl& sender);
  void FillKeyLists();
  // The controls of the options show FOptions; OK reads them back into it.
  void ShowOptions();
  bool HasDuplicateKeys();
  void cbPresetChange(TControl& sender);
  // The handlers of every key list, named after the first; cbLeftDrawItem also
  // draws the preset list's rows.
  void cbLeftChange(TControl& sender);
  void cbLeftDrawItem(TControl& control, int index, const TRect& rect, TOwnerDrawState state);
  void pOKClick(TControl& sender) override;
  void pCancelClick(TControl& sender) override;
  // FormKeyDown and FormCloseQuery are TfmOkCancelDialog's.
  // The press look of both buttons, OK and Cancel (down and up).
  void pOKMouseDown(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);
  void pOKMouseUp(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);

  TPanel pOK{this, "pOK"};
  TPanel pCancel{this, "pCancel"};
  TLabel lLeft{this, "lLeft"};
  TComboBox cbRotateCCW{this, "cbRotateCCW"};
  TLabel lRotate{this, "lRotate"};
  TComboBox cbRight{this, "cbRight"};
  TComboBox cbFastDown{this, "cbFastDown"};
  TComboBox cbDrop{this, "cbDrop"};
  TLabel lRight{this, "lRight"};
  TLabel lFastDown{this, "lFastDown"};
  TLabel lDrop{this, "lDrop"};
  TComboBox cbLeft{this, "cbLeft"};
  TLabel lPreset{this, "lPreset"};
  TComboBox cbPreset{this, "cbPreset"};
  TLabel lGameType{this, "lGameType"};
  TLabel lBackground{this, "lBackground"};
  TCheckBox cbBackground{this, "cbBackground"};
  TRadioButton rbPlumbo{this, "rbPlumbo"};
  TRadioButton rbSixtile{this, "rbSixtile"};
  TBevel Bevel1{this, "Bevel1"};
  TLabel lMuzax{this, "lMuzax"};
  TCheckBox cbMuzax{this, "cbMuzax"};
  TLabel lSoundFX{this, "lSoundFX"};
  TCheckBox cbSoundFX{this, "cbSoundFX"};
  TComboBox cbRotateCW{this, "cbRotateCW"};
  TLabel Label1{this, "Label1"};
  TKeyBindings FKeys;
  TOptions FOptions;

 private:
  struct TKeyList {
    TComboBox* List;
    std::uint16_t TKeyBindings::*Binding;
  };
  std::array<TKeyList, 6> KeyLists();
};
