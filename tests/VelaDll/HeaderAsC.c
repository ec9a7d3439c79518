/* VelaDll.h is a C interface first: compiling it here as strict C keeps it one.
 * The size checks inside the header run in this translation unit too. */
#include "VelaDll.h"
