/*
 * Range checks come before the cast, keeping it defined: 104.9 gives 104.
 */
#include "ShapeCanvas.h"

#include <cmath>

int FontTenths(double tenths) {
  if (!(tenths >= 1.0)) return 1;  // also NaN
  if (tenths >= 100000.0) return 100000;
  return static_cast<int>(std::trunc(tenths));
}
