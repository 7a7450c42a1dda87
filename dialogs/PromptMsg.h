#pragma once
// InputPrompt: one line of text in a small skinned window.
#include <string>

#include "dialogs/BaseForm.h"

// The longest text the prompt's field takes.
inline constexpr int PromptMaxLength = 12;

// Shows the prompt with `text` filled in, caret at its end; writes the field's
// final text back into `text` whatever the answer; true on OK.
bool InputPrompt(TForm* owner, const std::string& prompt, std::string& text);

class TfmPromptMsg : public TfmOkCancelDialog {
 public:
  TfmPromptMsg();
  void pOKClick(TControl& sender) override;
  void pCancelClick(TControl& sender) override;
  // FormKeyDown and FormCloseQuery are TfmOkCancelDialog's.

  TPanel pCancel{this, "pCancel"};
  TPanel pOK{this, "pOK"};
  TLabel lMessage{this, "lMessage"};
  TEdit eInput{this, "eInput"};
};
