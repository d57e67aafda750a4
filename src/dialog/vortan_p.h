// The settings dialog Vortan_P: the skinned window, its label buttons, the picture options,
// the picture folder with its list and preview, the music choice and the home-page link.
#pragma once
#include <cstdint>
#include "platform/arrays.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/pump.h"

namespace vortan {

// The project's home page, shown and opened by the link of the dialog's bottom line.
inline constexpr char16_t Home_Page_Address[] = u"https://vortan.example.com/";
inline constexpr char16_t Credit_Line[] = u"Vortan developers Ver.1.1.0";

class Vortan_P : public platform::Form {
 public:
  Vortan_P();

  // Events.
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void lbl_Button_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void lbl_Button_MouseUp(int Index, int Button, int Shift, float X, float Y);
  void Img_SR_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void lbl_Rdm_Seq_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void Img_Size_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void lbl_Size_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void Img_Kind_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void lbl_Kind_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void Img_BGM_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void lbl_BGM_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void HS_Speed_Change();
  void HS_Speed_Scroll();
  void List_1_Click();
  void lbl_URL_MouseUp(int Button, int Shift, float X, float Y);
  void Timer1_Timer();

  // Procedures.
  void Tile_Skin(platform::Picture_Box& target);
  void Pick_Folder();
  void Find_Files(const platform::Text& pattern, int16_t attr);
  void List_Catalogue();
  void Show_Count(platform::Text count);  // lbl_Kei's caption, in a font that shows all of it
  void Clear_Folder();
  void Pick_BGMFile();
  void Confirm();  // OK: the settings file, then the dialog closes

  // The client area and its panels.
  platform::Picture_Box Pic_C{*this};
  platform::Control_Array<platform::Picture_Box> Pic_1;
  // Skin and marks.
  platform::Control_Array<platform::Image_Control> Img_H, Img_Button, Img_O_button, Img_Opt, Img_Ra;
  platform::Control_Array<platform::Image_Control> Img_SR, Img_Size, Img_Kind, Img_BGM;
  // Captions.
  platform::Control_Array<platform::Label> lbl, lbl_Button, lbl_Rdm_Seq, lbl_Size, lbl_Kind, lbl_BGM;
  // The picture files panel.
  platform::Label* lbl_Kei_ = nullptr;
  platform::List_Box* List_1_ = nullptr;
  platform::Label* Folder_Path_ = nullptr;
  platform::Label* lbl_PreSize_ = nullptr;
  platform::Picture_Box* Pic_K_ = nullptr;
  // The options panel.
  platform::H_Scroll_Bar* HS_Speed_ = nullptr;
  platform::Label* lbl_Speed_ = nullptr;
  // The music panel.
  platform::Combo_Box* BGM_Repeat_ = nullptr;
  platform::Label* lbl_Fname_ = nullptr;
  // The bottom line.
  platform::Label* lbl_URL_ = nullptr;
  // Stores outside the client area.
  platform::Picture_Box Pic_Mbl{*this};
  platform::Picture_Box Pic_F{*this, 0x000000};
  platform::Timer Timer1{50};

  platform::Label& lbl_Kei() { return *lbl_Kei_; }
  platform::List_Box& List_1() { return *List_1_; }
  platform::Label& Folder_Path() { return *Folder_Path_; }
  platform::Label& lbl_PreSize() { return *lbl_PreSize_; }
  platform::Picture_Box& Pic_K() { return *Pic_K_; }
  platform::H_Scroll_Bar& HS_Speed() { return *HS_Speed_; }
  platform::Label& lbl_Speed() { return *lbl_Speed_; }
  platform::Combo_Box& BGM_Repeat() { return *BGM_Repeat_; }
  platform::Label& lbl_Fname() { return *lbl_Fname_; }
  platform::Label& lbl_URL() { return *lbl_URL_; }

  // Form-level state.
  int32_t List_Extent = 0;
  platform::Vb_Array<platform::Text> Found_Files;
  int16_t Found_Count = 0;
  int16_t Link_Red = 0, Link_Green = 0, Link_Blue = 0;
  int16_t Link_Red_Dir = 0, Link_Green_Dir = 0, Link_Blue_Dir = 0;

 private:
  void Build_Controls();
  void Build_Client_Area();
  void Build_Files_Panel(platform::Picture_Box& files);
  void Build_File_List(platform::Picture_Box& files);
  void Build_Preview(platform::Picture_Box& files);
  void Build_Kind_Captions(platform::Picture_Box& files);
  void Build_Options_Panel(platform::Picture_Box& options);
  void Build_Speed_Bar(platform::Picture_Box& options);
  void Build_Music_Panel(platform::Picture_Box& music);
  void Build_Stores();
  void Connect_Handlers();
  using Mouse_Event = std::function<void(int, int, float, float)> platform::Control::*;
  using Indexed_Mouse_Handler = void (Vortan_P::*)(int Index, int Button, int Shift, float X, float Y);
  template <class T>
  void Route_Mouse(platform::Control_Array<T>& array, Mouse_Event event, Indexed_Mouse_Handler handler);
  void Choose_Change(int index);
  void Choose_Size(int index);
  void Switch_Kind(int index);
  void Choose_Music(int index);
  void Show_Speed();
  // The controls the form owns beyond its arrays.
  std::vector<std::unique_ptr<platform::Control>> owned_;
  // A hidden label of the count's text that takes its size: the width a font gives it.
  platform::Label* count_ruler_ = nullptr;
  size_t count_length_ = 0, count_font_ = 0;  // the last count's length and font
  template <class T, class... Args>
  T& Own(Args&&... args);
};

// Shows the dialog modally; returns when it has closed.
void Show_Settings_Dialog();

// The list's entry for a full path: the file's name as the file system spells it, or ""
// when the file is gone.
platform::Text Entry_Name(const platform::Text& path);
// Why a picked folder or file name cannot go into the settings file (or, for music, into a
// multimedia command); "" when it can.
platform::Text Unsafe_Name_Reason(const platform::Text& name, bool music_file);

}  // namespace vortan
