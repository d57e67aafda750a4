// The settings dialog (placeholder until the dialog lands): closes at once.
#include "vortan_p.h"

namespace vortan {

void Show_Settings_Dialog() {}

}  // namespace vortan
