/*
 * Asks for one line of text in a modal window. InputPrompt fills the label and the field, shows
 * the dialog and reads the field back; the click handlers just set ModalResult, which the base
 * class's FormCloseQuery checks.
 */
#include "dialogs/PromptMsg.h"

#include "dialogs/Skin.h"
#include "platform/ui/Layout.h"

namespace {
const TLayoutRow PromptLayout[] = {
    {"lMessage", 8, 28, 88, 22, "lMessage"},
    {"eInput", 8, 52, 220, 30, nullptr},
    {"pOK", 26, 89, 85, 23, "OK"},
    {"pCancel", 126, 89, 85, 23, "Cancel"},
};
}  // namespace

TfmPromptMsg::TfmPromptMsg() : TfmOkCancelDialog("fmPromptMsg") {
  SetClientSize(234, 122);
  SetCaption("Prompt");
  ApplyLayout(*this, PromptLayout);
  eInput.Color = clBlack;
  eInput.MaxLength = PromptMaxLength;
  eInput.AutoSelect = false;  // the caret goes after the name, nothing selected
  eInput.TabOrder = 0;
  for (TPanel* p : {&pOK, &pCancel}) SkinButton(*p);
  pOK.OnClick = [this](TControl& s) { pOKClick(s); };
  pCancel.OnClick = [this](TControl& s) { pCancelClick(s); };
}

void TfmPromptMsg::pOKClick(TControl&) { ModalResult = mrOk; }
void TfmPromptMsg::pCancelClick(TControl&) { ModalResult = mrCancel; }

bool InputPrompt(TForm* owner, const std::string& prompt, std::string& text) {
  auto dlg = std::make_unique<TfmPromptMsg>();
  dlg->DoCreate();
  dlg->lMessage.SetCaption(prompt);
  dlg->eInput.SetText(text);
  // The length is taken from the field, so the caret matches what it really holds.
  dlg->eInput.SetSelStart(int(dlg->eInput.Text().size()));
  if (owner) PlaceOver(*dlg, owner->BoundsRect());
  const int result = dlg->ShowModal();
  // Happens on Cancel too: a caller that needs the old text must keep a copy.
  text = dlg->eInput.Text();
  return result == mrOk;
}
