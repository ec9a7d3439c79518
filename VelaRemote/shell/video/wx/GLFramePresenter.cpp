// Copies each frame into a texture and draws it as one textured rectangle on a child canvas laid
// over the owner. Create makes the canvas and its context, but the shader program and the texture
// wait for DrawFrame, because the context can be made current only on a shown canvas. DrawFrame
// notes the frame's size and placement in last_, and Draw paints from that and the texture alone,
// so a paint event or ReadBack repeats the picture without the frame's bytes. Both ask presented_
// first, which Hide and Release clear. The define must come before the GL headers, which declare
// functions such as glCreateShader only with it.
#define GL_GLEXT_PROTOTYPES 1
#include "GLFramePresenter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>

namespace {

// Positions arrive in clip space, -1 to 1: the viewport set in Draw, not a matrix, puts the
// picture in its place.
const char* const kVertexShader = R"(#version 120
attribute vec2 position;
attribute vec2 frameCoord;
varying vec2 texel;
void main() {
  texel = frameCoord;
  gl_Position = vec4(position, 0.0, 1.0);
})";

// Samples are kept between the centres of the frame's outer texels, so linear
// filtering never mixes in a texel outside the frame.
const char* const kFragmentShader = R"(#version 120
uniform sampler2D frame;
uniform vec2 lowest;
uniform vec2 highest;
varying vec2 texel;
void main() {
  gl_FragColor = vec4(texture2D(frame, clamp(texel, lowest, highest)).rgb, 1.0);
})";

// Bytes B, G, R, A in memory, as one 32-bit word each.
constexpr GLenum kFramePixelType = GL_UNSIGNED_INT_8_8_8_8_REV;

// PrepareProgram binds these slots to the shader's names before it links, so Draw can use them
// without a lookup.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kFrameCoordAttribute = 1;

// Returns 0 when the source does not compile, with the shader already deleted; OpenGL never gives
// 0 as a shader's name. Otherwise the caller deletes it.
GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The canvas hands its input to the owner, as if the owner had received it.
class ForwardingCanvas : public wxGLCanvas {
 public:
  ForwardingCanvas(wxWindow* owner, const wxGLAttributes& attributes, const wxSize& size)
      : wxGLCanvas(owner, attributes, wxID_ANY, wxPoint(0, 0), size, wxFULL_REPAINT_ON_RESIZE) {
    // wx then leaves the background alone before a paint event, so the picture does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
          wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN, wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK,
          wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_ENTER_WINDOW,
          wxEVT_LEAVE_WINDOW}) {
      Bind(type, &ForwardingCanvas::ForwardMouse, this);
    }
    for (const wxEventTypeTag<wxKeyEvent>& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR}) {
      Bind(type, &ForwardingCanvas::ForwardKey, this);
    }
  }

 private:
  void ForwardMouse(wxMouseEvent& event) {
    wxMouseEvent copy(event);
    // From canvas to owner coordinates. The canvas sits at (0, 0), so this adds nothing as long as
    // Create and UpdateWindowSize keep it there.
    copy.SetPosition(event.GetPosition() + GetPosition());
    Forward(copy);
  }
  void ForwardKey(wxKeyEvent& event) {
    wxKeyEvent copy(event);
    Forward(copy);
  }
  // Takes a copy because the sender is rewritten: handlers that look at the event's object or id
  // find the owner there. ProcessEvent runs them before it returns, so a copy on the caller's
  // stack lives long enough.
  void Forward(wxEvent& copy) {
    wxWindow* owner = GetParent();
    copy.SetEventObject(owner);
    copy.SetId(owner->GetId());
    owner->GetEventHandler()->ProcessEvent(copy);
  }
};

}  // namespace

GLFramePresenter::GLFramePresenter() = default;

GLFramePresenter::~GLFramePresenter() { Release(); }

bool GLFramePresenter::DisplayHasGlx() {
  wxDisplayInfo display = wxGetDisplayInfo();
  // The pointer is an Xlib Display only under X11; on another backend, such as Wayland, the cast
  // below would be wrong.
  if (display.type != wxDisplayX11 || display.dpy == nullptr) return false;
  int errorBase = 0, eventBase = 0;
  return glXQueryExtension(static_cast<Display*>(display.dpy), &errorBase, &eventBase);
}

bool GLFramePresenter::Create(wxWindow* owner, int width, int height) {
  Release();
  if (owner == nullptr || !DisplayHasGlx()) return false;
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
  if (!wxGLCanvas::IsDisplaySupported(attributes)) return false;
  // The owner, as parent, deletes the canvas with itself. An owner not laid out yet may give 0 ×
  // 0, which becomes 1 × 1.
  canvas_ = new ForwardingCanvas(owner, attributes, wxSize(std::max(width, 1), std::max(height, 1)));
  canvas_->Hide();
  canvas_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    // Unused, but a paint handler must make one: it marks the area as painted, and without it the
    // system may keep asking for a repaint.
    wxPaintDC validate(canvas_);
    Redraw();
  });
  // The owner may be destroyed first, and its children with it.
  canvas_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == canvas_) {
      canvas_ = nullptr;
      context_.reset();
      // Only forgotten, not deleted through OpenGL: the texture and the program go with their
      // context.
      program_ = texture_ = 0;
      textureSide_ = 0;
      presented_ = false;
    }
    event.Skip();
  });
  context_ = std::make_unique<wxGLContext>(canvas_);
  if (!context_->IsOK()) {
    Release();
    return false;
  }
  return true;
}

// A size without area is refused, and the canvas keeps the one it had.
bool GLFramePresenter::UpdateWindowSize(int width, int height) {
  if (canvas_ == nullptr || width <= 0 || height <= 0) return false;
  canvas_->SetSize(0, 0, width, height);
  return true;
}

void GLFramePresenter::GetSize(int& width, int& height) const {
  width = height = 0;
  if (canvas_ != nullptr) canvas_->GetClientSize(&width, &height);
}

void GLFramePresenter::Hide() {
  if (canvas_ != nullptr) canvas_->Hide();
  // Paint events and ReadBack now draw nothing. The context, program and texture stay, ready for
  // the next DrawFrame.
  presented_ = false;
}

void GLFramePresenter::Release() {
  // On a hidden canvas MakeCurrent fails and the deletions are skipped; destroying the context
  // below frees both objects anyway.
  if (context_ != nullptr && MakeCurrent()) {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    if (program_ != 0) glDeleteProgram(program_);
  }
  texture_ = program_ = 0;
  textureSide_ = 0;
  presented_ = false;
  context_.reset();
  if (canvas_ != nullptr) {
    wxGLCanvas* canvas = canvas_;
    // Cleared before Destroy, so that the destroy handler bound in Create finds no match and
    // leaves the members alone.
    canvas_ = nullptr;
    canvas->Destroy();
  }
}

bool GLFramePresenter::MakeCurrent() {
  // GLX needs the canvas's X window, which exists once the canvas was shown.
  return canvas_ != nullptr && context_ != nullptr && canvas_->IsShown() && canvas_->GetXWindow() != 0 &&
         canvas_->SetCurrent(*context_);
}

// Needs the context current. After a failure program_ is 0, so the next DrawFrame tries again.
bool GLFramePresenter::PrepareProgram() {
  if (program_ != 0) return true;
  GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vertex != 0 && fragment != 0) {
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glBindAttribLocation(program_, kPositionAttribute, "position");
    glBindAttribLocation(program_, kFrameCoordAttribute, "frameCoord");
    glLinkProgram(program_);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // Also reached when only one of the two compiled. Shaders attached to a linked program live on
  // until the program is deleted.
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
  return program_ != 0;
}

bool GLFramePresenter::PrepareTexture(int side) {
  // 1920 × 1080 and 1080 × 1920 both need side 1920 and share a texture; 1280 × 720 needs 1280, so
  // a new one is made.
  if (texture_ != 0 && textureSide_ == side) return true;
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  texture_ = 0;
  textureSide_ = 0;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (side > largest) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Unsized, so that the driver keeps the frames' own byte order and copies
  // them in as they are (a sized RGBA8 makes Mesa swap every pixel's bytes).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_BGRA, kFramePixelType, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture_);
    texture_ = 0;
    return false;
  }
  textureSide_ = side;
  ++texturesMade_;
  return true;
}

bool GLFramePresenter::DrawFrame(const std::uint8_t* bits, std::size_t bytes, int frameWidth, int frameHeight,
                                 const FrameRect& target, int rotation, bool fit) {
  if (canvas_ == nullptr || context_ == nullptr || bits == nullptr || frameWidth <= 0 || frameHeight <= 0) return false;
  // Divides instead of multiplying, so large sizes cannot overflow. For 1920 × 1080, 8294400 bytes
  // give 2073600 pixels and 1080 rows, which passes; one byte less gives 1079 rows and is refused.
  if (bytes / 4 / static_cast<std::size_t>(frameWidth) < static_cast<std::size_t>(frameHeight)) return false;
  if (rotation < 0 || rotation > 3) rotation = 0;
  // Has to come before MakeCurrent, which refuses a hidden canvas.
  if (!canvas_->IsShown()) canvas_->Show();
  if (!MakeCurrent() || !PrepareProgram() || !PrepareTexture(std::max(frameWidth, frameHeight))) return false;

  // PrepareTexture returns early, without binding, when it keeps the texture it has.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frameWidth, frameHeight, GL_BGRA, kFramePixelType, bits);
  last_ = {frameWidth, frameHeight, target, rotation, fit};
  presented_ = true;
  Draw(last_, true);
  return true;
}

void GLFramePresenter::Redraw() {
  if (presented_ && MakeCurrent()) Draw(last_, true);
}

bool GLFramePresenter::ReadBack(const FrameRect& rect, std::vector<std::uint8_t>& bgra) {
  if (!presented_ || !MakeCurrent() || rect.Width() <= 0 || rect.Height() <= 0) return false;
  // Not swapped: after a swap the back buffer's content is undefined, and it is the back buffer
  // that is read below.
  Draw(last_, false);
  int canvasWidth = 0, canvasHeight = 0;
  GetSize(canvasWidth, canvasHeight);
  bgra.assign(static_cast<std::size_t>(rect.Width()) * rect.Height() * 4, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // OpenGL counts rows from the bottom.
  for (int row = 0; row < rect.Height(); ++row) {
    // On a canvas 100 high with rect.top 10, row 0 is read at 89 and row 1 at 88. Reading row by
    // row puts the top row first in bgra.
    glReadPixels(rect.left, canvasHeight - 1 - (rect.top + row), rect.Width(), 1, GL_BGRA, GL_UNSIGNED_BYTE,
                 bgra.data() + static_cast<std::size_t>(row) * rect.Width() * 4);
  }
  return glGetError() == GL_NO_ERROR;
}

// Expects the context to be current. The clear covers the whole canvas whatever the viewport, so
// what the picture leaves free is black; a place without area leaves only black.
void GLFramePresenter::Draw(const Presentation& presentation, bool present) {
  int canvasWidth = 0, canvasHeight = 0;
  GetSize(canvasWidth, canvasHeight);
  glViewport(0, 0, canvasWidth, canvasHeight);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  const FrameSize turned = RotatedSize({presentation.frameWidth, presentation.frameHeight}, presentation.rotation);
  const FrameRect place =
      presentation.fit ? FitRect(presentation.target, turned.width, turned.height) : presentation.target;
  if (place.Width() > 0 && place.Height() > 0) {
    // The viewport counts rows from the bottom of the canvas.
    glViewport(place.left, canvasHeight - place.bottom, place.Width(), place.Height());
    const float side = static_cast<float>(textureSide_);
    // The share of the square texture that the frame fills: 1920 × 1080 in side 1920 gives 1 and
    // 0.5625. The corners below are scaled by it.
    const float usedX = presentation.frameWidth / side, usedY = presentation.frameHeight / side;
    const std::array<FramePoint, 4> corners = RotatedCorners(presentation.rotation);
    // Top-left, top-right, bottom-right, bottom-left of the picture on screen.
    const GLfloat positions[] = {-1, 1, 1, 1, 1, -1, -1, -1};
    GLfloat frameCoords[8];
    for (int corner = 0; corner < 4; ++corner) {
      frameCoords[corner * 2] = corners[corner].x * usedX;
      frameCoords[corner * 2 + 1] = corners[corner].y * usedY;
    }
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A frame shown at its own size samples every texel at its centre, where
    // linear filtering gives the texel itself: nearest gives the same pixels
    // for less of a software rasterizer's time (a preview decoded at the pane's size).
    const bool oneToOne = place.Width() == turned.width && place.Height() == turned.height;
    const GLint filter = oneToOne ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glUniform1i(glGetUniformLocation(program_, "frame"), 0);
    // Half a texel inside each edge. For 1080 rows in side 1920, the vertical limits are 0.5 /
    // 1920 and 1079.5 / 1920.
    glUniform2f(glGetUniformLocation(program_, "lowest"), 0.5f / side, 0.5f / side);
    glUniform2f(glGetUniformLocation(program_, "highest"), (presentation.frameWidth - 0.5f) / side,
                (presentation.frameHeight - 0.5f) / side);
    // With a buffer bound, the two pointers below would be taken as offsets into it. The arrays
    // are on the stack, which is enough because glDrawArrays reads them before it returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(kFrameCoordAttribute, 2, GL_FLOAT, GL_FALSE, 0, frameCoords);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kFrameCoordAttribute);
    // The corners run around the edge, so the fan makes the triangles 0-1-2 and 0-2-3, which
    // together fill the viewport.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kFrameCoordAttribute);
    glUseProgram(0);
  }
  if (present) canvas_->SwapBuffers();
}
