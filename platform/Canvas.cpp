// Work in progress: bodies to come.
#include "platform/Bitmap.h"

namespace morcel {

void Canvas::FillRect(const Rect&) {}
void Canvas::Rectangle(int, int, int, int) {}
void Canvas::MoveTo(int x, int y) { pen_ = {x, y}; }
void Canvas::LineTo(int x, int y) { pen_ = {x, y}; }
void Canvas::PolyBezier(const Point*, int) {}
void Canvas::FloodFill(int, int, TColor, FillStyle) {}
void Canvas::Draw(int, int, const Bitmap&) {}
void Canvas::StretchDraw(const Rect&, const Bitmap&) {}
void Canvas::CopyRect(const Rect&, const Canvas&, const Rect&) {}
void Canvas::BrushCopy(const Rect&, const Bitmap&, const Rect&, TColor) {}

}  // namespace morcel
