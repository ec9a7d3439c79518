/*
 * Stores and draws a text shape, replacing the line's pen drawing with text output.
 */
#include "HStrokeText.h"

#include "ShapeArchive.h"
#include "ShapeCanvas.h"

const ShapeClass HStrokeText::classHStrokeText{"HStrokeText", &HStrokeLine::classHStrokeLine, 1,
                                                &CreateShape<HStrokeText>};

void HStrokeText::Serialize(ShapeArchive& archive) {
  // The base fields come first and the text last, in both directions; the order is part of the
  // archive format.
  HStrokeLine::Serialize(archive);
  if (archive.IsStoring()) {
    archive.WriteString(m_strText);
  } else {
    m_strText = archive.ReadString();
  }
}

// Bypasses DrawWithPen, so this call neither refreshes the tracker's rectangle nor draws a
// selection frame.
void HStrokeText::Draw(ShapeCanvas& canvas) {
  if (!HasTwoPoints()) return;
  canvas.SetTransparentText();
  const std::uint32_t previousColour = canvas.SetTextColour(m_crPenColor);
  const CanvasFont previousFont = canvas.SelectFont({L"Times New Roman", FontTenths(m_nPenWidth * 100.0)});
  canvas.DrawText(m_strText, DefiningRect(), TextLayout::kTopLeft);
  canvas.SelectFont(previousFont);
  canvas.SetTextColour(previousColour);
}
