#pragma once
// A window's layout as one declarative table: each row names a control and
// gives its place, size and caption.
#include <span>
#include <stdexcept>
#include <string>

#include "platform/Controls.h"

struct TLayoutRow {
  const char* Name;
  int Left, Top, Width, Height;
  const char* Caption;  // null: the control has none
};

// Applies each row to the control of that name under root; a row naming no
// control is a programming error.
inline void ApplyLayout(TControl& root, std::span<const TLayoutRow> rows) {
  auto find = [](auto& self, TControl& c, const std::string& name) -> TControl* {
    if (c.Name == name) return &c;
    for (TControl* k : c.Children())
      if (TControl* f = self(self, *k, name)) return f;
    return nullptr;
  };
  for (const TLayoutRow& row : rows) {
    TControl* c = find(find, root, row.Name);
    if (!c) throw std::logic_error(std::string("layout names no control ") + row.Name);
    if (row.Caption) c->SetCaption(row.Caption);
    c->SetBounds(row.Left, row.Top, row.Width, row.Height);
  }
}
