/*
 * Keeps the installed factory in a function-local static, which exists from its first use on, and
 * turns down empty sizes before calling it.
 */
#include "TextCanvas.h"

namespace {

TextCanvasFactory& Factory() {
  static TextCanvasFactory factory;
  return factory;
}

}  // namespace

void InstallTextCanvasFactory(TextCanvasFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TextCanvas> MakeTextCanvas(int width, int height) {
  if (!Factory() || width <= 0 || height <= 0) return nullptr;
  return Factory()(width, height);
}
