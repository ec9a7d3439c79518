/*
 * Draws the grid's fills, lines, texts and images on a wx DC and measures its texts, converting
 * the grid's colours and fonts on the way. Drawing and measuring share LayOut, so a text breaks
 * into the same lines when it is sized as when it is painted at the same width and format. LayOut
 * measures with the font chosen last, so UseFont has to come before it.
 */
#include "CGridCanvasWx.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <optional>
#include <utility>

// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red. WxToGridColour packs
// the bytes the same way, and alpha is not carried.
wxColour GridColourToWx(GridColour colour) {
  return wxColour(static_cast<unsigned char>(colour & 0xFF), static_cast<unsigned char>((colour >> 8) & 0xFF),
                  static_cast<unsigned char>((colour >> 16) & 0xFF));
}

GridColour WxToGridColour(const wxColour& colour) {
  return static_cast<GridColour>(colour.Red()) | (static_cast<GridColour>(colour.Green()) << 8) |
         (static_cast<GridColour>(colour.Blue()) << 16);
}

wxFont GridFontToWx(const GridFont& font) {
  // Fonts are made for every cell painted: the last few are kept.
  static std::vector<std::pair<GridFont, wxFont>> made;
  for (const auto& [description, wx] : made) {
    if (description == font) return wx;
  }
  // A size or weight of 0 or less means unset and becomes 9 points or normal weight.
  wxFontInfo info(static_cast<double>(font.pointSize > 0 ? font.pointSize : 9));
  if (!font.face.empty()) info.FaceName(font.face);
  info.Weight(font.weight > 0 ? font.weight : wxFONTWEIGHT_NORMAL).Italic(font.italic).Underlined(font.underline);
  wxFont wx(info);
  // At 16 fonts the one made first makes room, however recently it was used.
  if (made.size() >= 16) made.erase(made.begin());
  made.emplace_back(font, wx);
  return wx;
}

GridFont WxToGridFont(const wxFont& font) {
  GridFont grid;
  grid.face = font.GetFaceName().ToStdWstring();
  grid.pointSize = static_cast<float>(font.GetFractionalPointSize());
  grid.weight = font.GetNumericWeight();
  grid.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
  grid.underline = font.GetUnderlined();
  return grid;
}

// An absent or empty list counts as 0 by 0; otherwise the first image speaks for the whole list.
GridSize CGridImageListWx::GetImageSize() const {
  int width = 0;
  int height = 0;
  if (images_ && images_->GetImageCount() > 0) images_->GetSize(0, width, height);
  return {width, height};
}

void CGridMeasurerWx::UseFont(const GridFont& font) { dc_.SetFont(GridFontToWx(font)); }

namespace {

// Line feeds counted as characters on a single line, as a blank each.
wxString OneLine(std::wstring_view text) {
  wxString line(text.data(), text.size());
  line.Replace("\r", "");
  line.Replace("\n", " ");
  return line;
}

}  // namespace

std::vector<wxString> CGridMeasurerWx::LayOut(std::wstring_view text, std::uint32_t format, int width) {
  std::vector<wxString> lines;
  if (format & GridFormat::kSingleLine) {
    lines.push_back(OneLine(text));
  } else {
    std::size_t start = 0;
    // The <= lets empty text give one empty line, and "a\n" give two, the second empty.
    while (start <= text.size()) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring_view::npos) end = text.size();
      wxString line(text.data() + start, end - start);
      line.Replace("\r", "");
      if (!(format & GridFormat::kWordBreak)) {
        lines.push_back(line);
      } else {
        // Greedy breaking at blanks; a word wider than the line stands alone.
        wxString current;
        // The '\0' turns off wxSplit's escape character, so backslashes in a text survive. With a
        // width of 50, two words of 30 each do not fit together, and the second starts a new line.
        for (const wxString& word : wxSplit(line, ' ', '\0')) {
          const wxString candidate = current.empty() ? word : current + " " + word;
          if (!current.empty() && dc_.GetTextExtent(candidate).x > width) {
            lines.push_back(current);
            current = word;
          } else {
            current = candidate;
          }
        }
        lines.push_back(current);
      }
      start = end + 1;
    }
  }
  if (format & GridFormat::kEndEllipsis) {
    for (wxString& line : lines) {
      if (dc_.GetTextExtent(line).x > width)
        line = wxControl::Ellipsize(line, dc_, wxELLIPSIZE_END, std::max(width, 0));
    }
  }
  return lines;
}

GridSize CGridMeasurerWx::TextExtent(const GridFont& font, std::wstring_view text) {
  UseFont(font);
  const wxSize size = dc_.GetTextExtent(OneLine(text));
  // The character height is the minimum, so empty text still has the height of a line.
  return {size.x, std::max(size.y, dc_.GetCharHeight())};
}

GridSize CGridMeasurerWx::WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) {
  UseFont(font);
  int widest = 0;
  const std::vector<wxString> lines = LayOut(text, GridFormat::kWordBreak, width);
  for (const wxString& line : lines) widest = std::max(widest, dc_.GetTextExtent(line).x);
  return {widest, static_cast<int>(lines.size()) * dc_.GetCharHeight()};
}

void CGridCanvasWx::FillRect(const GridRect& rect, GridColour colour) {
  if (rect.IsEmpty()) return;
  // Without a pen the rectangle gets no outline, and the fill alone covers it.
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(GridColourToWx(colour)));
  dc_.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void CGridCanvasWx::Line(GridPoint from, GridPoint to, GridColour colour) {
  // Whole pixels, not blended ones: borders and marks keep their colours exactly.
  wxGraphicsContext* context = dc_.GetGraphicsContext();
  const wxAntialiasMode mode = context ? context->GetAntialiasMode() : wxANTIALIAS_NONE;
  if (context) context->SetAntialiasMode(wxANTIALIAS_NONE);
  dc_.SetPen(wxPen(GridColourToWx(colour), 1));
  dc_.DrawLine(from.x, from.y, to.x, to.y);
  if (context) context->SetAntialiasMode(mode);
}

void CGridCanvasWx::DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format, const GridFont& font,
                             GridColour colour) {
  if (text.empty() || rect.IsEmpty()) return;
  std::optional<wxDCClipper> clipper;
  if (clipTexts_) clipper.emplace(dc_, wxRect(rect.left, rect.top, rect.Width(), rect.Height()));
  measurer_.UseFont(font);
  dc_.SetTextForeground(GridColourToWx(colour));
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Escapement is in tenths of a degree, so 900 turns the text by 90 degrees. This path ignores
  // the alignment flags and the ellipsis.
  if (font.escapement != 0) {
    // Text on its side runs up from the bottom-left corner.
    dc_.DrawRotatedText(OneLine(text), rect.left, rect.bottom, font.escapement / 10.0);
    return;
  }
  const std::vector<wxString> lines = measurer_.LayOut(text, format, rect.Width());
  const int lineHeight = dc_.GetCharHeight();
  int y = rect.top;
  // Only a single line is centred or put at the bottom, as on the system the grid comes from.
  if (format & GridFormat::kSingleLine) {
    // In a rectangle 20 high, a line of 14 starts 3 pixels down.
    if (format & GridFormat::kVCenter)
      y = rect.top + (rect.Height() - lineHeight) / 2;
    else if (format & GridFormat::kBottom)
      y = rect.bottom - lineHeight;
  }
  for (const wxString& line : lines) {
    const int width = dc_.GetTextExtent(line).x;
    int x = rect.left;
    if (format & GridFormat::kCenter)
      x = rect.left + (rect.Width() - width) / 2;
    else if (format & GridFormat::kRight)
      x = rect.right - width;
    dc_.DrawText(line, x, y);
    y += lineHeight;
    // The next line would start at or below the bottom edge, so the rest is left out; a line that
    // is partly visible is still drawn.
    if (y >= rect.bottom) break;
  }
}

void CGridCanvasWx::DrawImage(const CGridImageList& images, int index, GridPoint topLeft) {
  // A list of another kind, or an adapter without images, draws nothing.
  const auto* wx = dynamic_cast<const CGridImageListWx*>(&images);
  if (wx && wx->Images()) wx->Images()->Draw(index, dc_, topLeft.x, topLeft.y, wxIMAGELIST_DRAW_TRANSPARENT);
}
