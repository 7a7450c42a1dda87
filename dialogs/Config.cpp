/*
 * Lets the player choose keys and options in a modal dialog that works on copies. EditKeys creates
 * the dialog, copies the caller's values into FKeys and FOptions, and only then fills the controls
 * from them. A preset writes straight into FKeys and refills the lists, while a choice made in a
 * key list stays in that list until OK. pOKClick checks the lists, reads all controls back into
 * the copies and sets mrOk, upon which EditKeys hands the copies to the caller.
 */
#include "dialogs/Config.h"

#include "dialogs/MessageDlg.h"
#include "dialogs/Skin.h"
#include "platform/ui/Layout.h"

// clang-format off
const std::array<TKey, 67> KeyNames = {{
    {"<NO KEY>", 0},
    {"BACKSPACE", 8}, {"TAB", 9}, {"ENTER", 13}, {"ESC", 27}, {"SPACE", 32}, {"PAGE-UP", 33},
    {"PAGE-DOWN", 34}, {"END", 35}, {"HOME", 36}, {"CRSR-LEFT", 37}, {"CRSR-UP", 38}, {"CRSR-RIGHT", 39},
    {"CRSR-DOWN", 40}, {"INSERT", 45}, {"DELETE", 46},
    {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52}, {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71}, {"H", 72}, {"I", 73},
    {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78}, {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82},
    {"S", 83}, {"T", 84}, {"U", 85}, {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"NUMPAD 0", 96}, {"NUMPAD 1", 97}, {"NUMPAD 2", 98}, {"NUMPAD 3", 99}, {"NUMPAD 4", 100},
    {"NUMPAD 5", 101}, {"NUMPAD 6", 102}, {"NUMPAD 7", 103}, {"NUMPAD 8", 104}, {"NUMPAD 9", 105},
    {"NUMPAD *", 106}, {"NUMPAD +", 107}, {"NUMPAD -", 109}, {"NUMPAD .", 110}, {"NUMPAD /", 111},
}};

// The first row, all zeros, changes no binding; it is also what the preset list shows once a key
// has been chosen by hand.
const std::array<TPreset, 6> KeyPresets = {{
    {"--------",   {0, 0, 0, 0, 0, 0}},
    {"CURSOR 1",   {VK_LEFT, VK_UP, 0, VK_RIGHT, VK_DOWN, VK_SPACE}},
    {"CURSOR 2",   {VK_LEFT, VK_DOWN, 0, VK_RIGHT, VK_RETURN, VK_SPACE}},
    {"Wendrik(c)", {VK_LEFT, VK_UP, 0, VK_RIGHT, VK_SPACE, VK_DOWN}},
    {"NUMPAD",     {VK_NUMPAD0 + 4, VK_NUMPAD0 + 5, 0, VK_NUMPAD0 + 6, VK_NUMPAD0 + 2, VK_NUMPAD0}},
    {"ALFA",       {'J', 'K', 0, 'L', 'I', VK_SPACE}},
}};
// clang-format on

namespace {

// Each row bears the name of a control declared in TfmConfig, so a renamed control needs its row
// renamed too. The key rows are 32 pixels apart, with each list 2 pixels above its label.
const TLayoutRow ConfigLayout[] = {
    {"lPreset", 8, 26, 66, 22, "Preset"},
    {"cbPreset", 124, 24, 137, 28, nullptr},
    {"lLeft", 8, 58, 44, 22, "Left"},
    {"cbLeft", 124, 56, 137, 28, nullptr},
    {"lRotate", 8, 90, 99, 22, "Rotate CW"},
    {"cbRotateCW", 124, 88, 137, 28, nullptr},
    {"Label1", 8, 122, 110, 22, "Rotate CCW"},
    {"cbRotateCCW", 124, 120, 137, 28, nullptr},
    {"lRight", 8, 154, 55, 22, "Right"},
    {"cbRight", 124, 152, 137, 28, nullptr},
    {"lFastDown", 8, 186, 99, 22, "Fast down"},
    {"cbFastDown", 124, 184, 137, 28, nullptr},
    {"lDrop", 8, 218, 44, 22, "Drop"},
    {"cbDrop", 124, 216, 137, 28, nullptr},
    {"lGameType", 8, 250, 99, 22, "Game type"},
    {"rbPlumbo", 128, 256, 89, 17, "Plumbo"},
    {"rbSixtile", 128, 280, 105, 17, "Sixtile"},
    {"lBackground", 8, 306, 110, 22, "Background"},
    {"cbBackground", 128, 310, 13, 13, "cbBackground"},
    {"lMuzax", 8, 340, 55, 22, "Muzax"},
    {"cbMuzax", 128, 342, 13, 13, "cbMuzax"},
    {"lSoundFX", 8, 370, 88, 22, "Sound FX"},
    {"cbSoundFX", 128, 374, 13, 13, "cbSoundFX"},
    {"Bevel1", 7, 392, 258, 2, nullptr},
    {"pOK", 78, 405, 85, 22, "OK"},
    {"pCancel", 172, 405, 85, 22, "Cancel"},
};

// The rows of a key list carry the code; a binding with no row leaves the list
// without a selection, which reads back as a code no key produces.
constexpr std::uint16_t NoRowCode = 65535;

}  // namespace

// Ties each list to the binding it edits, so that filling, reading back and wiring up can loop
// over the six. The order is that of the window, not that of TPreset::Codes, and the
// counterclockwise list belongs to the binding called plain Rotate. The pointers lead into this
// dialog and are valid only as long as it lives.
std::array<TfmConfig::TKeyList, 6> TfmConfig::KeyLists() {
  return {{{&cbLeft, &TKeyBindings::Left},
           {&cbRotateCW, &TKeyBindings::RotateCW},
           {&cbRotateCCW, &TKeyBindings::Rotate},
           {&cbRight, &TKeyBindings::Right},
           {&cbFastDown, &TKeyBindings::FastDown},
           {&cbDrop, &TKeyBindings::Drop}}};
}

TfmConfig::TfmConfig() : TfmOkCancelDialog("fmConfig") {
  SetClientSize(273, 432);
  SetCaption("config");
  ApplyLayout(*this, ConfigLayout);
  // Shows the default options for now; EditKeys calls this again once the caller's options are in
  // FOptions.
  ShowOptions();
  // Tag -1: the lists the check for a key used twice passes over (the clockwise
  // list takes part only when it holds a key).
  cbPreset.Tag = -1;
  cbRotateCW.Tag = -1;

  // Follows the window from top to bottom, which the order of the member declarations does not:
  // cbRotateCW, for one, is declared long after cbRotateCCW.
  const std::pair<TControl*, int> tabOrder[] = {
      {&cbPreset, 0},  {&cbLeft, 1},    {&cbRotateCW, 2},   {&cbRotateCCW, 3}, {&cbRight, 4},
      {&cbFastDown, 5}, {&cbDrop, 6},   {&rbPlumbo, 7},     {&rbSixtile, 8},   {&cbBackground, 9},
      {&cbMuzax, 10},  {&cbSoundFX, 11}, {&pOK, 12},        {&pCancel, 13}};
  for (auto [c, order] : tabOrder) c->TabOrder = order;

  auto draw = [this](TControl& c, int i, const TRect& r, TOwnerDrawState s) { cbLeftDrawItem(c, i, r, s); };
  cbPreset.OnDrawItem = draw;
  cbPreset.OnChange = [this](TControl& s) { cbPresetChange(s); };
  cbPreset.Color = Color;
  for (const TKeyList& k : KeyLists()) {
    k.List->OnDrawItem = draw;
    k.List->OnChange = [this](TControl& s) { cbLeftChange(s); };
    k.List->Color = Color;
  }
  for (TPanel* p : {&pOK, &pCancel}) {
    SkinButton(*p);
    p->OnMouseDown = [this](TControl& s, TMouseButton b, TShiftState sh, int x, int y) { pOKMouseDown(s, b, sh, x, y); };
    p->OnMouseUp = [this](TControl& s, TMouseButton b, TShiftState sh, int x, int y) { pOKMouseUp(s, b, sh, x, y); };
  }
  pOK.OnClick = [this](TControl& s) { pOKClick(s); };
  pCancel.OnClick = [this](TControl& s) { pCancelClick(s); };

  // Takes the place of the base class's handler, so FormCreate below starts by calling the base
  // step itself.
  OnCreate = [this](TControl& s) { FormCreate(s); };
}

void TfmConfig::FormCreate(TControl& sender) {
  TfmBaseForm::FormCreate(sender);
  for (const TPreset& p : KeyPresets) cbPreset.Items.Add(p.Name);
  cbPreset.SetItemIndex(0);
}

// Rebuilds the six lists from KeyNames and selects the rows that match FKeys. Rows are added in
// table order, so a row number is also an index into KeyNames: with Left at 37, the loop selects
// row 10, "CRSR-LEFT". The lists are emptied first because every preset change comes through here
// again, and choices made by hand but not yet confirmed are replaced by what FKeys holds.
void TfmConfig::FillKeyLists() {
  const auto lists = KeyLists();
  for (const TKeyList& k : lists) k.List->ClearItems();
  for (int i = 0; i < int(KeyNames.size()); ++i) {
    const TKey& key = KeyNames[std::size_t(i)];
    for (const TKeyList& k : lists) {
      k.List->Items.AddObject(key.Name, key.Code);
      if (key.Code == FKeys.*k.Binding) k.List->SetItemIndex(i);
    }
  }
}

void TfmConfig::ShowOptions() {
  rbPlumbo.Checked = FOptions.GameType == TGameType::Plumbo;
  rbSixtile.Checked = FOptions.GameType == TGameType::Sixtile;
  cbBackground.Checked = FOptions.Background;
  cbMuzax.Checked = FOptions.Muzax;
  cbSoundFX.Checked = FOptions.SoundFX;
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (TControl* c : {static_cast<TControl*>(&rbPlumbo), static_cast<TControl*>(&rbSixtile),
                      static_cast<TControl*>(&cbBackground), static_cast<TControl*>(&cbMuzax),
                      static_cast<TControl*>(&cbSoundFX)})
    c->Invalidate();
}

// Compares row numbers instead of codes, which works because all key lists have the same rows. It
// looks through the child controls, so a combo box added to the dialog takes part unless its Tag
// is -1. Two lists without a selection both give -1 and count as equal, as do two on row 0 when
// neither is the clockwise one.
bool TfmConfig::HasDuplicateKeys() {
  std::vector<int> rows;
  for (TControl* c : Children())
    if (auto* combo = dynamic_cast<TComboBox*>(c); combo && combo->Tag != -1) rows.push_back(combo->ItemIndex());
  // Row 0 is "<NO KEY>": the clockwise turn without a key shares it with nobody.
  if (cbRotateCW.ItemIndex() != 0) rows.push_back(cbRotateCW.ItemIndex());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (rows[i] == rows[j]) return true;
  return false;
}

void TfmConfig::cbPresetChange(TControl&) {
  // No selection is -1, which would index outside the table; it is taken as row 0, the preset that
  // changes nothing.
  const TPreset& p = KeyPresets[std::size_t(std::max(cbPreset.ItemIndex(), 0))];
  // Codes in preset order; a 0 (every preset's RotateCW) leaves the binding as it is.
  std::uint16_t TKeyBindings::* const order[] = {&TKeyBindings::Left, &TKeyBindings::Rotate,
                                                &TKeyBindings::RotateCW, &TKeyBindings::Right,
                                                &TKeyBindings::FastDown, &TKeyBindings::Drop};
  // order[i] names the binding for Codes[i], so both must keep the same sequence. With "CURSOR 1",
  // i = 1 puts VK_UP into Rotate, and i = 2 is skipped for its 0. Writing to FKeys here does not
  // reach the caller if the dialog is cancelled.
  for (std::size_t i = 0; i < p.Codes.size(); ++i)
    if (p.Codes[i] != 0) FKeys.*order[i] = p.Codes[i];
  FillKeyLists();
}

// A key picked by hand means the bindings may no longer be those of the preset shown, so the
// preset list goes back to "--------".
void TfmConfig::cbLeftChange(TControl&) { cbPreset.SetItemIndex(0); }

void TfmConfig::cbLeftDrawItem(TControl& control, int index, const TRect& rect, TOwnerDrawState state) {
  auto& list = static_cast<TComboBox&>(control);
  TCanvas& canvas = list.Canvas();
  // Has to come first: it fills the whole row and sets the font and colour that the text needs.
  // The focus rectangle goes last, on top of both.
  DrawSkinRow(canvas, list.Font, rect, state.Selected);
  canvas.TextOut(rect.Left + 2, rect.Top, list.Items[index]);
  if (state.Focused) canvas.DrawFocusRect(rect);
}

void TfmConfig::pOKClick(TControl&) {
  if (HasDuplicateKeys()) {
    SkinMessageDlg("information", "You can't assign two or more actions to the same key! Please reconfigure.", mbOK);
    // ModalResult is not set on this path, so the dialog stays open, with FKeys and FOptions
    // unchanged.
    return;
  }
  for (const TKeyList& k : KeyLists()) {
    // The row's object is the key code stored by FillKeyLists: row 10 gives 37. Without a
    // selection the row is -1 and must not be looked up.
    const int row = k.List->ItemIndex();
    FKeys.*k.Binding = row >= 0 ? std::uint16_t(k.List->Items.Objects(row)) : NoRowCode;
  }
  FOptions.GameType = rbSixtile.Checked ? TGameType::Sixtile : TGameType::Plumbo;
  FOptions.Background = cbBackground.Checked;
  FOptions.Muzax = cbMuzax.Checked;
  FOptions.SoundFX = cbSoundFX.Checked;
  ModalResult = mrOk;
}

void TfmConfig::pCancelClick(TControl&) { ModalResult = mrCancel; }

void TfmConfig::pOKMouseDown(TControl& sender, TMouseButton, TShiftState, int, int) { SkinButtonDown(sender); }

void TfmConfig::pOKMouseUp(TControl& sender, TMouseButton, TShiftState, int, int) { SkinButtonUp(sender); }

bool EditKeys(TForm* owner, TKeyBindings& keys, TOptions& options) {
  auto dlg = std::make_unique<TfmConfig>();
  // Runs FormCreate, which fills the preset list and provides the background, before the dialog is
  // given its values and shown.
  dlg->DoCreate();
  dlg->FKeys = keys;
  dlg->FOptions = options;
  dlg->FillKeyLists();
  dlg->ShowOptions();
  if (owner) PlaceOver(*dlg, owner->BoundsRect());
  const bool ok = dlg->ShowModal() == mrOk;
  // On any other answer the caller's keys and options have not been touched, as all changes went
  // to the dialog's copies.
  if (ok) {
    keys = dlg->FKeys;
    options = dlg->FOptions;
  }
  return ok;
}

bool EditKeys(TForm* owner, TKeyBindings& keys) {
  TOptions options;
  return EditKeys(owner, keys, options);
}
