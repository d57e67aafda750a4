// The picture catalogue (placeholder until the folder listing lands): no folder is listed,
// the order runs in sequence.
#include "catalogue.h"
#include "../startup/vortan_b.h"

namespace vortan {

using platform::Text;

int16_t Folder_Check(const Text&) { return False; }
int16_t File_Check(const Text&) { return False; }
void Make_FileList(const Text&) { Vortan_B.File_Count = 0; }
void Collect_Files(const Text&, int16_t) {}
Text Dir_Part(const Text&) { return Text(); }
void Sort_FileList() {}
void Make_Order() {
  for (int16_t i = 1; i <= Vortan_B.File_Count; ++i) Vortan_B.Play_Order(i) = i;
}

}  // namespace vortan
