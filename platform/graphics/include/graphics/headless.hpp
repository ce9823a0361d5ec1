// Graphics in memory for tests: page pixels, PNG snapshots, a pressed close button.
#pragma once
#include <string>

// Graphics without a window, for tests: the pages stay in memory.
namespace gfx {

// Every later start uses the in-memory presenter (call before start).
void use_headless();

// What the window's close button does: an Esc key, noted as a close.
void press_close_button();

// Colour index at screen coordinates of any page; -1 when there is no such
// pixel or graphics are off.
int page_pixel(int page, int x, int y);

// Writes a page as an RGB PNG in the colours it shows as; false when
// graphics are off, the page does not exist or the file cannot be written.
bool save_page_png(int page, const std::string& path);

}  // namespace gfx
