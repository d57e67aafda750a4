// Main: refuses a second instance, reads the role from the command line and starts it.
#include "vortan_b.h"
#include "catalogue/catalogue.h"
#include "dialog/vortan_p.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/pump.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/window_services.h"
#include "saver/vortan_s.h"
#include "settings/settings.h"
#include "vortan_r.h"

namespace vortan {

using namespace platform;

// Turns the command line into one run of the program. Main checks for an open window of the
// program first, then branches on the mode letter: P builds the preview and returns before any
// settings are read, A and C do their work after loading them, and S or an empty command line
// starts the saver. The saver or preview is stored in the caller's Program_Forms.
Program_Forms::Program_Forms() = default;
// Defined here because the unique_ptr members need Vortan_S and Vortan_R complete to delete them;
// the header only declares them.
Program_Forms::~Program_Forms() = default;

namespace {

void Change_Password(const Text& command_line) {
  if (Is_WinNT()) return;
  // The handle text is the host's window; a missing or broken one gives no parent.
  HWND parent = 0;
  Resume_Next([&] {
    std::optional<double> number = Read_Number(Mid_Chars(command_line, 4));
    if (number) parent = CLng(*number);
  });
  Resume_Next([&] { PwdChangePasswordA("SCRSAVE", parent, 0, 0); });
}

void Start_Saver(Program_Forms& forms, const Text& mode) {
  if (Vortan_B.File_Count != 0) {
    Vortan_B.Play_Order.ReDim(Vortan_B.File_Count);
    Make_Order();
  }
  // An empty command line also gets here, but leaves the cursor shown and Cursor_Count empty.
  if (mode == u"S") Vortan_B.Cursor_Count = ShowCursor(false);
  forms.saver = std::make_unique<Vortan_S>();
  forms.saver->Load();
}

}  // namespace

void Main(Program_Forms& forms) {
  if (FindWindowA(nullptr, u"Vortan_Main") != 0 || FindWindowA(nullptr, u"Vortanの設定") != 0)
    End_Program();
  Text command_line = Command_Line();
  Text mode = Mode_Letter(command_line);
  if (mode == u"P") {
    forms.preview = std::make_unique<Vortan_R>();
    Show_Preview(*forms.preview, Handle_Number(command_line));
    return;
  }
  Load_Settings();
  if (mode == u"A") {
    Change_Password(command_line);
    End_Program();
  }
  if (mode == u"C") {
    Show_Settings_Dialog();
    End_Program();
  }
  if (!command_line.empty() && mode != u"S") End_Program();
  Start_Saver(forms, mode);
}

}  // namespace vortan
