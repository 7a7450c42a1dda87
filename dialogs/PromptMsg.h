#pragma once
// InputPrompt: one line of text in a small skinned window.
#include <string>

#include "dialogs/BaseForm.h"

// The longest text the prompt's field takes.
inline constexpr int PromptMaxLength = 12;

// Shows the prompt with `text` filled in, caret at its end; writes the field's
// final text back into `text` whatever the answer; true on OK.
bool InputPrompt(TForm* owner, const std::string& prompt, std::string& text);

class TfmPromptMsg : public TfmBaseForm {
 public:
  TfmPromptMsg();
  void pOKClick(TControl& sender);
  void pCancelClick(TControl& sender);
  void FormKeyDown(TControl& sender, std::uint16_t& key, TShiftState shift);
  void FormCloseQuery(TControl& sender, bool& canClose);

  TPanel pCancel{this, "pCancel"};
  TPanel pOK{this, "pOK"};
  TLabel lMessage{this, "lMessage"};
  TEdit eInput{this, "eInput"};
};
