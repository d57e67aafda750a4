// The picture options: the order of change and the picture size (two option groups), the
// picture kinds with a fresh listing of the dialog's folder, and the speed bar.
#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "startup/vortan_b.h"
#include "vortan_p.h"

namespace vortan {

using namespace platform;

// Writes the order, size and kind choices straight into Vortan_B as they are clicked; a mark and
// its caption lead to the same method. The two groups move a mark between two options, while
// Switch_Kind toggles one kind and rebuilds the catalogue and List_1. The speed differs:
// Show_Speed only updates the caption, and Confirm reads the bar itself.
void Vortan_P::Img_SR_MouseDown(int Index, int, int, float, float) { Choose_Change(Index); }
void Vortan_P::lbl_Rdm_Seq_MouseDown(int Index, int, int, float, float) { Choose_Change(Index); }
void Vortan_P::Img_Size_MouseDown(int Index, int, int, float, float) { Choose_Size(Index); }
void Vortan_P::lbl_Size_MouseDown(int Index, int, int, float, float) { Choose_Size(Index); }
void Vortan_P::Img_Kind_MouseDown(int Index, int, int, float, float) { Switch_Kind(Index); }
void Vortan_P::lbl_Kind_MouseDown(int Index, int, int, float, float) { Switch_Kind(Index); }

void Vortan_P::Choose_Change(int index) {
  Resume_Next([&] { Img_SR(index).Set_Picture(Img_Opt(1).Get_Picture()); });
  // The index is 0 or 1, and ^ 1 gives the other option of the pair.
  Resume_Next([&] { Img_SR(index ^ 1).Set_Picture(Img_Opt(0).Get_Picture()); });
  Vortan_B.Pic_Change = int16_t(index);
}

void Vortan_P::Choose_Size(int index) {
  Resume_Next([&] { Img_Size(index).Set_Picture(Img_Opt(1).Get_Picture()); });
  Resume_Next([&] { Img_Size(index ^ 1).Set_Picture(Img_Opt(0).Get_Picture()); });
  Vortan_B.Pic_Size = int16_t(index);
}

void Vortan_P::Switch_Kind(int index) {
  // The mask keeps the index within the four flags, and the reference lets the toggle below change
  // the shared setting.
  int16_t& kind = Vortan_B.Pic_Kind[index & 3];
  Resume_Next([&] { kind = int16_t(kind ^ 1); });
  Resume_Next([&] { Img_Kind(index).Set_Picture(Img_Ra(kind).Get_Picture()); });
  // The new mark shows before a large folder is listed.
  Resume_Next([] { Do_Events(); });
  Resume_Next([&] { Vortan_B.Pic_Folder = Folder_Path().Caption(); });
  // Without a usable folder the toggled kind stands, and the list and count stay as they were.
  if (Vortan_B.Pic_Folder.empty() || !Folder_Check(Vortan_B.Pic_Folder)) return;
  Resume_Next([&] { Show_Count(u""); });
  Resume_Next([&] { Make_FileList(Vortan_B.Pic_Folder); });
  Resume_Next([&] { List_1().Clear(); });
  // With no pictures the list is already empty and the count stays blank instead of showing 0.
  if (Vortan_B.File_Count == 0) return;
  List_Catalogue();
  Resume_Next([&] { Show_Count(Decimal(List_1().List_Count())); });
}

void Vortan_P::Show_Speed() { lbl_Speed().Set_Caption(Decimal(HS_Speed().Value())); }
void Vortan_P::HS_Speed_Change() { Show_Speed(); }
void Vortan_P::HS_Speed_Scroll() { Show_Speed(); }

}  // namespace vortan
