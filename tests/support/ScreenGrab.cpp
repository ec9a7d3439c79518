// Kept apart from WxTestSupport.h so that Xlib's macros (None, Status, Bool)
// never meet the code under test.
#include "WxTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vela_test {

wxImage GrabScreen(const wxRect& rect) {
  wxImage image(rect.width, rect.height);  // black
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return image;
  const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                      DisplayHeight(display, DefaultScreen(display)));
  // XGetImage fails with BadMatch when the rectangle leaves the root window, so only the part on
  // the screen is asked for; the rest of the image stays black.
  const wxRect shown = rect.Intersect(screen);
  if (!shown.IsEmpty()) {
    XImage* pixels =
        XGetImage(display, DefaultRootWindow(display), shown.x, shown.y, static_cast<unsigned>(shown.width),
                  static_cast<unsigned>(shown.height), AllPlanes, ZPixmap);
    if (pixels != nullptr) {
      for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
          const unsigned long pixel = XGetPixel(pixels, x, y);
          // Screen columns become image columns: with rect.x at -10 and shown.x at 0, the first
          // pixel read lands in column 10. The shifts expect red in bits 16 to 23, green in 8 to
          // 15 and blue in 0 to 7, so 0x102030 gives 16, 32, 48.
          image.SetRGB(shown.x - rect.x + x, shown.y - rect.y + y, static_cast<unsigned char>(pixel >> 16),
                       static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel));
        }
      }
      XDestroyImage(pixels);
    }
  }
  XCloseDisplay(display);
  return image;
}

}  // namespace vela_test
