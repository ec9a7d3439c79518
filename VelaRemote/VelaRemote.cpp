// The VelaRemote program.
#include "CVelaRemoteApp.h"

wxIMPLEMENT_APP(CVelaRemoteApp);
