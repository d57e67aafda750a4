// The one instance of the module Vortan_B's shared state.
#include "vortan_b.h"

namespace vortan {

Vortan_B_Module Vortan_B;

}  // namespace vortan
