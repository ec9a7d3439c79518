// Shows 32-bit frames (bytes B, G, R, A) in a window through OpenGL: a child
// canvas over the whole owner, shown only while frames are presented, that
// hands every mouse and key event on to the owner, so that the owner keeps
// its input while video covers it.
//
// One square texture, of the larger side of the frame, stays between frames
// and is made again only when that side changes; the frame is copied into its
// top-left corner once per presentation, unturned, and the turn (quarter
// turns clockwise) is in the texture coordinates. The texture is sampled with
// linear filtering, never outside the frame (so nothing of a larger earlier
// frame shows at the edges), and drawn opaque whatever the alpha bytes say.
//
// Without GLX on the display, or without an OpenGL context, Create fails and
// the owner shows no video; everything else works. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameGeometry.h"

class wxGLCanvas;
class wxGLContext;
class wxWindow;

class GLFramePresenter {
 public:
  GLFramePresenter();
  ~GLFramePresenter();
  GLFramePresenter(const GLFramePresenter&) = delete;
  GLFramePresenter& operator=(const GLFramePresenter&) = delete;

  // Makes the canvas (hidden) over `owner` at width × height, with its
  // context. False, with nothing made, when the display has no GLX or no
  // context can be made.
  bool Create(wxWindow* owner, int width, int height);
  // Gives the canvas the owner's new size; false without a canvas.
  bool UpdateWindowSize(int width, int height);
  // Presents the frame (rows of width × 4 bytes; `bytes` must hold them) in
  // `target` (canvas pixels), turned by `rotation` quarter turns (outside 0-3:
  // none), fitted to its proportions when `fit` is set; the rest of the canvas
  // is black. Shows the canvas. True when the frame was presented.
  bool DrawFrame(const std::uint8_t* bits, std::size_t bytes, int frameWidth, int frameHeight, const FrameRect& target,
                 int rotation, bool fit);
  // Hides the canvas: the owner's own drawing shows again.
  void Hide();
  // The picture of the last presentation in `rect` (canvas pixels), drawn
  // again and read back from OpenGL as B, G, R, A rows from the top; false
  // when nothing is presented.
  bool ReadBack(const FrameRect& rect, std::vector<std::uint8_t>& bgra);
  // The canvas size.
  void GetSize(int& width, int& height) const;
  // Destroys the texture, the context and the canvas.
  void Release();

  bool IsReady() const { return context_ != nullptr; }
  wxGLCanvas* Canvas() const { return canvas_; }
  wxGLContext* Context() const { return context_.get(); }
  // The side of the texture now held (0: none), and how often one was made.
  int TextureSide() const { return textureSide_; }
  int TexturesMade() const { return texturesMade_; }

  // Whether the display speaks GLX; wx would assert on a canvas without it.
  static bool DisplayHasGlx();

 private:
  struct Presentation {
    int frameWidth = 0;
    int frameHeight = 0;
    FrameRect target;
    int rotation = 0;
    bool fit = false;
  };

  bool MakeCurrent();
  bool PrepareProgram();
  bool PrepareTexture(int side);
  // Draws into the back buffer; `present` swaps it onto the screen.
  void Draw(const Presentation& presentation, bool present);
  void Redraw();

  wxGLCanvas* canvas_ = nullptr;  // a child of the owner, destroyed with it or by Release
  std::unique_ptr<wxGLContext> context_;
  unsigned program_ = 0;
  unsigned texture_ = 0;
  int textureSide_ = 0;
  int texturesMade_ = 0;
  bool presented_ = false;  // the texture holds the last presented frame
  Presentation last_;
};
