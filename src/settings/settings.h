// The settings file Vortan.ini beside the program: reading it into the shared state at
// start, writing it when the dialog is confirmed.
#pragma once
#include "../platform/text.h"

namespace vortan {

void Load_Settings();

}  // namespace vortan
