/*
 * Builds Pango layouts, sets grey ink and paints RGB pictures on the caller's Cairo context.
 * Nothing is kept between calls: the font description and image surface are released before
 * returning, and a layout passes to the caller in its smart pointer.
 */
#include "tools/sheet_cairo.h"

#include <cstddef>
#include <cstdint>

SheetTextLayout sheet_text_layout(cairo_t* cr, const std::string& text, double size, bool bold, double width) {
  SheetTextLayout layout(pango_cairo_create_layout(cr));
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size bypasses Pango's font resolution, so size 10 gives 10 user units, which are
  // points on a PDF page.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

void grey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

void draw_picture(cairo_t* cr, const Box& b, const Picture& p) {
  if (p.width <= 0 || p.height <= 0) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < p.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      // An RGB24 pixel is a native 32-bit word with red in bits 16 to 23, so (255, 128, 0) becomes
      // 0xFF8000 on either byte order.
      row[x] = (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_translate(cr, b.x, b.y);
  // Each axis has its own scale: 800 pixels across a box 200 wide give 0.25.
  cairo_scale(cr, b.width / p.width, b.height / p.height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}
