#pragma once
// A window's layout as one declarative table: each row names a control and
// gives its place, size and caption.
#include <span>
#include <stdexcept>
#include <string>

#include "platform/ui/Control.h"

struct TLayoutRow {
  const char* Name;
  int Left, Top, Width, Height;
  const char* Caption;  // null: the control has none
};

// Applies each row to the control of that name under root; a row naming no
// control is a programming error.
inline void ApplyLayout(TControl& root, std::span<const TLayoutRow> rows) {
  for (const TLayoutRow& row : rows) {
    TControl* c = root.FindControl(row.Name);
    if (!c) throw std::logic_error(std::string("layout names no control ") + row.Name);
    if (row.Caption) c->SetCaption(row.Caption);
    c->SetBounds(row.Left, row.Top, row.Width, row.Height);
  }
}
