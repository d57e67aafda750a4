// The settings dialog Vortan_P.
#pragma once

namespace vortan {

// Shows the dialog modally; returns when it has closed.
void Show_Settings_Dialog();

}  // namespace vortan
