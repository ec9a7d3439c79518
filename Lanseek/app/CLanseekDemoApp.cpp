// Lanseek's program: the main dialog, run modally; the program ends with it.
#include <wx/app.h>

#include "CLanseekDemoDlg.h"

class CLanseekDemoApp : public wxApp {
 public:
  int OnRun() override {
    CLanseekDemoDlg dialog;
    SetTopWindow(&dialog);
    dialog.ShowModal();
    SetTopWindow(nullptr);
    return 0;
  }
};

wxIMPLEMENT_APP(CLanseekDemoApp);
