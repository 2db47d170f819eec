#pragma once
// The drawing pieces both worksheets (the preset sheet and the history sheet) set their
// pages with: pango layouts in the sheet's font, grey ink, and a rendered picture scaled
// into a box of the page.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "tools/picture.h"
#include "tools/sheet_layout.h"

struct SheetLayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using SheetTextLayout = std::unique_ptr<PangoLayout, SheetLayoutDeleter>;

// A layout of text in DejaVu Sans at size points, bold or not; with width > 0 it wraps at
// the places line breaking allows within that width. Pango shapes the text and fontconfig
// falls back to another installed font for characters DejaVu has no glyph for.
SheetTextLayout sheet_text_layout(cairo_t* cr, const std::string& text, double size, bool bold, double width = 0);

void grey(cairo_t* cr, double level);

// The picture's pixels scaled to fill b.
void draw_picture(cairo_t* cr, const Box& b, const Picture& p);
