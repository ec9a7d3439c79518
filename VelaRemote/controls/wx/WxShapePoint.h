// A point of the toolkit-free controls as wxWidgets takes it, and back.
#pragma once

#include <wx/gdicmn.h>

#include "ShapeGeometry.h"

inline ShapePoint ToShapePoint(const wxPoint& point) { return {point.x, point.y}; }
inline wxPoint ToWxPoint(const ShapePoint& point) { return {point.x, point.y}; }
