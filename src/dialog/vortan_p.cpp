// The dialog frame: the control tree in pixels, the skin, the loading of every control from
// the shared settings, the label buttons and their actions, OK and Cancel.
#include "vortan_p.h"
#include <vector>
#include "catalogue/catalogue.h"
#include "music/sound_02.h"
#include "platform/dialog_services.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/runtime.h"
#include "platform/window_services.h"
#include "resources/artwork.h"
#include "settings/settings.h"
#include "startup/vortan_b.h"
#include "window_helpers.h"

namespace vortan {

using namespace platform;

namespace {

// The captions of the two upper panels, the OK and Cancel buttons and the bottom line.
Font Dialog_Font() {
  Font font;
  font.size = 9.75;
  return font;
}

// The form's own font, which the music panel keeps.
Font Form_Font() { return Font{}; }

// The fonts the picture count may take, the dialog's first. The count's 33 pixels were laid
// out for the digits of the dialog's font; a substitute font may run wider, and the right-
// aligned count then loses its first digits. A narrow face keeps the count's height where the
// system has one: Arial Narrow (or its metric twin) where it is, else Tahoma, which every
// Windows has; a smaller size of the dialog's font serves where neither fits.
const std::vector<Font>& Count_Fonts() {
  static const std::vector<Font> fonts = [] {
    std::vector<Font> out{Dialog_Font()};
    for (double size : {9.75, 9.0, 8.25})
      for (const char16_t* face : {u"Arial Narrow", u"Tahoma"}) {
        Font narrow = Dialog_Font();
        narrow.name = face;
        narrow.charset = 0;
        narrow.size = size;
        out.push_back(narrow);
      }
    for (double size : {9.0, 8.25, 7.5, 6.75, 6.0}) {
      Font smaller = Dialog_Font();
      smaller.size = size;
      out.push_back(smaller);
    }
    return out;
  }();
  return fonts;
}

// The check marks' rows, shared by the marks and their captions.
const int Kind_Rows[4] = {192, 212, 232, 252};

void Place_Panel(Picture_Box& panel, int x, int y, int w, int h) {
  panel.Set_Auto_Redraw(true);
  panel.Set_Border_Style(1);
  panel.Move(x, y, w, h);
}

Image_Control& Place_Image(Image_Control& image, int x, int y, int w, int h, bool stretch) {
  image.Move(x, y, w, h);
  image.Set_Stretch(stretch);
  return image;
}

// A caption over the skin.
Label& Place_Label(Label& label, int x, int y, int w, int h, const char16_t* text, const Font& font,
                   int alignment = Align_Left) {
  label.Set_Font(font);
  label.Move(x, y, w, h);
  label.Set_Caption(text);
  label.Set_Alignment(alignment);
  label.Set_Transparent(true);
  return label;
}

// A white, bordered field the dialog writes into.
Label& Place_White_Box(Label& label, int x, int y, int w, int h, const Font& font, int alignment) {
  Place_Label(label, x, y, w, h, u"", font, alignment);
  label.Set_Transparent(false);
  label.Set_Back_Colour(Rgb(255, 255, 255));
  label.Set_Border_Style(1);
  return label;
}

// A hidden image holding one piece of the artwork, outside the client area.
template <class Artwork>
void Place_Store(Image_Control& store, int w, int h, Artwork picture) {
  store.Move(560, 40, w, h);
  store.Set_Visible(false);
  Resume_Next([&] { store.Set_Picture(picture()); });
}

}  // namespace

template <class T, class... Args>
T& Vortan_P::Own(Args&&... args) {
  auto control = std::make_unique<T>(std::forward<Args>(args)...);
  T& made = *control;
  owned_.push_back(std::move(control));
  return made;
}

Vortan_P::Vortan_P() : Form(u"Vortanの設定") {
  Set_Dialog_Frame(true);
  Set_Back_Colour(0xD4D0C8);
  Resume_Next([&] { Set_Icon(Window_Icon()); });
  Resume_Next([&] {
    Png_Bytes hand = Hand_Cursor_Png();
    Set_Mouse_Icon(std::vector<unsigned char>(hand.data, hand.data + hand.size),
                   Hand_Cursor_Hotspot.x, Hand_Cursor_Hotspot.y);
  });
  Build_Controls();
}

// The control tree, in the order the form stacks it: the client area with its panels and
// buttons, each panel's contents, the hidden picture stores, then the event handlers.
void Vortan_P::Build_Controls() {
  Build_Client_Area();
  Build_Files_Panel(Pic_1(1));
  Build_Options_Panel(Pic_1(0));
  Build_Music_Panel(Pic_1(2));
  Build_Stores();
  Connect_Handlers();
}

// The whole client area and its three panels, OK and Cancel, the credit line and the link.
void Vortan_P::Build_Client_Area() {
  const Font big = Dialog_Font();
  Place_Panel(Pic_C, 0, 0, 549, 513);
  Place_Panel(Pic_1.Add(1, *this, Pic_C), 12, 12, 313, 341);
  Place_Panel(Pic_1.Add(0, *this, Pic_C), 336, 12, 197, 241);
  Place_Panel(Pic_1.Add(2, *this, Pic_C), 12, 364, 525, 109);
  Place_Image(Img_Button.Add(2, *this, Pic_C), 340, 328, 95, 22, false);
  Place_Image(Img_Button.Add(3, *this, Pic_C), 440, 328, 95, 22, false);
  Place_Label(lbl_Button.Add(2, *this, Pic_C), 340, 332, 93, 17, u"設定", big, Align_Centre);
  Place_Label(lbl_Button.Add(3, *this, Pic_C), 440, 332, 93, 17, u"ｷｬﾝｾﾙ", big, Align_Centre);
  Label& credit = Place_Label(lbl.Add(9, *this, Pic_C), 12, 484, 165, 13, u"", big);
  credit.Set_Auto_Size(true);
  credit.Set_Caption(Credit_Line);
  Font underlined = big;
  underlined.underline = true;
  lbl_URL_ = &Place_Label(Own<Label>(*this, Pic_C), 192, 484, 214, 13, u"", underlined);
  lbl_URL().Set_Auto_Size(true);
  lbl_URL().Set_Caption(Home_Page_Address);
}

// The picture files panel: images first, so that the captions lie on them.
void Vortan_P::Build_Files_Panel(Picture_Box& files) {
  Place_Image(Img_H.Add(3, *this, files), 12, 8, 109, 22, true);
  Place_Image(Img_Button.Add(0, *this, files), 12, 40, 109, 22, true);
  Place_Image(Img_Button.Add(1, *this, files), 196, 272, 95, 22, false);
  Place_Image(Img_H.Add(4, *this, files), 192, 8, 101, 22, true);
  Place_Image(Img_H.Add(7, *this, files), 192, 164, 101, 22, true);
  for (int i = 0; i < 4; ++i) Place_Image(Img_Kind.Add(i, *this, files), 208, Kind_Rows[i], 12, 12, false);
  Build_File_List(files);
  Build_Preview(files);
  Build_Kind_Captions(files);
}

// The list's header, the folder button, the count, the list itself, Clear and the folder.
void Vortan_P::Build_File_List(Picture_Box& files) {
  const Font big = Dialog_Font();
  Place_Label(lbl.Add(12, *this, files), 16, 12, 101, 13, u"画像のﾌｧｲﾙ名", big, Align_Centre);
  Place_Label(lbl_Button.Add(0, *this, files), 16, 44, 101, 17, u"ﾌｫﾙﾀﾞで指定...", big, Align_Centre);
  lbl_Kei_ = &Place_White_Box(Own<Label>(*this, files), 128, 44, 33, 17, big, Align_Right);
  count_ruler_ = &Place_Label(Own<Label>(*this, files), 128, 44, 0, 0, u"", big);
  count_ruler_->Set_Visible(false);
  count_ruler_->Set_Auto_Size(true);
  Place_Label(lbl.Add(8, *this, files), 164, 48, 17, 13, u"枚", big);
  List_1_ = &Own<List_Box>(*this, files);
  List_1().Set_Font(big);
  List_1().Set_Sorted(true);
  List_1().Move(12, 68, 169, 225);
  Place_Label(lbl_Button.Add(1, *this, files), 200, 276, 85, 17, u"ｸﾘｱ", big, Align_Centre);
  Folder_Path_ = &Place_White_Box(Own<Label>(*this, files), 12, 308, 281, 17, big, Align_Left);
}

// The preview's header, its size line and the preview box.
void Vortan_P::Build_Preview(Picture_Box& files) {
  const Font big = Dialog_Font();
  Place_Label(lbl.Add(6, *this, files), 196, 12, 92, 13, u"画像のﾌﾟﾚﾋﾞｭｰ", big, Align_Centre);
  lbl_PreSize_ = &Place_Label(Own<Label>(*this, files), 192, 36, 101, 13, u"9999 * 9999", big, Align_Centre);
  Pic_K_ = &Own<Picture_Box>(*this, files, Colour_To_Pixel(Rgb(224, 224, 224)));
  Pic_K().Set_Auto_Redraw(true);
  Pic_K().Move(192, 52, 100, 100);
}

// The kinds' header and the captions beside their check marks.
void Vortan_P::Build_Kind_Captions(Picture_Box& files) {
  const Font big = Dialog_Font();
  Place_Label(lbl.Add(11, *this, files), 196, 168, 93, 13, u"画像の種類", big, Align_Centre);
  const int widths[4] = {32, 23, 25, 32};
  const char16_t* names[4] = {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf"};
  for (int i = 0; i < 4; ++i)
    Place_Label(lbl_Kind.Add(i, *this, files), 224, Kind_Rows[i], widths[i], 13, names[i], big);
}

// The picture options panel: the order of change, the picture size and the speed.
void Vortan_P::Build_Options_Panel(Picture_Box& options) {
  const Font big = Dialog_Font();
  Place_Image(Img_H.Add(1, *this, options), 12, 8, 109, 22, true);
  Place_Image(Img_SR.Add(0, *this, options), 24, 40, 13, 13, false);
  Place_Image(Img_SR.Add(1, *this, options), 24, 60, 13, 13, false);
  Place_Image(Img_H.Add(2, *this, options), 12, 84, 109, 22, true);
  Place_Image(Img_Size.Add(0, *this, options), 24, 116, 13, 13, false);
  Place_Image(Img_Size.Add(1, *this, options), 24, 136, 13, 13, false);
  Place_Image(Img_H.Add(5, *this, options), 12, 160, 109, 22, true);
  Place_Label(lbl.Add(13, *this, options), 12, 12, 109, 17, u"画像ﾁｪﾝｼﾞ", big, Align_Centre);
  Place_Label(lbl_Rdm_Seq.Add(0, *this, options), 40, 40, 55, 13, u"ｼｰｹﾝｼｬﾙ", big);
  Place_Label(lbl_Rdm_Seq.Add(1, *this, options), 40, 60, 32, 13, u"ﾗﾝﾀﾞﾑ", big);
  Place_Label(lbl.Add(10, *this, options), 12, 88, 109, 17, u"画像のｻｲｽﾞ", big, Align_Centre);
  Place_Label(lbl_Size.Add(0, *this, options), 40, 116, 42, 13, u"ｵﾘｼﾞﾅﾙ", big);
  Place_Label(lbl_Size.Add(1, *this, options), 40, 136, 52, 13, u"ﾌﾙｽｸﾘｰﾝ", big);
  Place_Label(lbl.Add(0, *this, options), 12, 164, 109, 17, u"北上する速さ", big, Align_Centre);
  Place_Label(lbl.Add(3, *this, options), 12, 196, 13, 13, u"遅", big);
  Build_Speed_Bar(options);
  Place_Label(lbl.Add(4, *this, options), 136, 196, 13, 13, u"速", big);
  lbl_Speed_ = &Place_Label(Own<Label>(*this, options), 32, 216, 97, 13, u"100", big, Align_Centre);
}

void Vortan_P::Build_Speed_Bar(Picture_Box& options) {
  HS_Speed_ = &Own<H_Scroll_Bar>(*this, options);
  HS_Speed().Move(32, 192, 97, 17);
  HS_Speed().Set_Range(10, 100);
  HS_Speed().Set_Small_Change(1);
  HS_Speed().Set_Large_Change(10);
  HS_Speed().Set_Value(25);
}

// The music panel, in the form's own font.
void Vortan_P::Build_Music_Panel(Picture_Box& music) {
  const Font small = Form_Font();
  Place_Image(Img_H.Add(6, *this, music), 12, 8, 95, 22, false);
  Place_Image(Img_BGM.Add(1, *this, music), 124, 12, 13, 13, false);
  Place_Image(Img_BGM.Add(0, *this, music), 124, 32, 13, 13, false);
  Place_Image(Img_BGM.Add(2, *this, music), 124, 52, 13, 13, false);
  Place_Image(Img_Button.Add(4, *this, music), 208, 48, 85, 22, true);
  Place_Label(lbl.Add(1, *this, music), 12, 12, 93, 17, u"BGM", small, Align_Centre);
  Place_Label(lbl_BGM.Add(1, *this, music), 140, 12, 43, 13, u"音楽CD", small);
  Place_Label(lbl_BGM.Add(0, *this, music), 140, 32, 23, 13, u"無し", small);
  Place_Label(lbl_BGM.Add(2, *this, music), 140, 52, 60, 13, u"MP3、WAV", small);
  BGM_Repeat_ = &Own<Combo_Box>(*this, music);
  BGM_Repeat().Set_Font(small);
  BGM_Repeat().Move(188, 8, 41, 20);
  Place_Label(lbl.Add(2, *this, music), 236, 12, 66, 13, u"曲目をﾘﾋﾟｰﾄ", small);
  Place_Label(lbl_Button.Add(4, *this, music), 208, 52, 85, 17, u"ﾌｧｲﾙ名", small, Align_Centre);
  lbl_Fname_ = &Place_White_Box(Own<Label>(*this, music), 208, 80, 305, 17, small, Align_Left);
}

// The picture stores, right of the client area, never seen.
void Vortan_P::Build_Stores() {
  Pic_Mbl.Set_Auto_Redraw(true);
  Pic_Mbl.Set_Auto_Size(true);
  Pic_Mbl.Move(560, 0, 555, 20);
  Pic_Mbl.Set_Visible(false);
  Resume_Next([&] { Pic_Mbl.Set_Picture(Texture_Strip()); });
  Place_Store(Img_H.Add(0, *this), 95, 22, [] { return Header_Plate(); });
  Place_Store(Img_O_button.Add(1, *this), 95, 22, [] { return Button_Face(false); });
  Place_Store(Img_O_button.Add(0, *this), 95, 22, [] { return Button_Face(true); });
  Place_Store(Img_Opt.Add(1, *this), 13, 13, [] { return Option_Mark(true); });
  Place_Store(Img_Opt.Add(0, *this), 13, 13, [] { return Option_Mark(false); });
  Place_Store(Img_Ra.Add(1, *this), 12, 12, [] { return Check_Mark(true); });
  Place_Store(Img_Ra.Add(0, *this), 12, 12, [] { return Check_Mark(false); });
  Pic_F.Set_Auto_Redraw(true);
  Pic_F.Set_Auto_Size(true);
  Pic_F.Move(560, 100, 45, 41);
  Pic_F.Set_Visible(false);
}

// One handler per event for each control array.
void Vortan_P::Connect_Handlers() {
  Route_Mouse(lbl_Button, &Control::On_Mouse_Down, &Vortan_P::lbl_Button_MouseDown);
  Route_Mouse(lbl_Button, &Control::On_Mouse_Up, &Vortan_P::lbl_Button_MouseUp);
  Route_Mouse(Img_SR, &Control::On_Mouse_Down, &Vortan_P::Img_SR_MouseDown);
  Route_Mouse(lbl_Rdm_Seq, &Control::On_Mouse_Down, &Vortan_P::lbl_Rdm_Seq_MouseDown);
  Route_Mouse(Img_Size, &Control::On_Mouse_Down, &Vortan_P::Img_Size_MouseDown);
  Route_Mouse(lbl_Size, &Control::On_Mouse_Down, &Vortan_P::lbl_Size_MouseDown);
  Route_Mouse(Img_Kind, &Control::On_Mouse_Down, &Vortan_P::Img_Kind_MouseDown);
  Route_Mouse(lbl_Kind, &Control::On_Mouse_Down, &Vortan_P::lbl_Kind_MouseDown);
  Route_Mouse(Img_BGM, &Control::On_Mouse_Down, &Vortan_P::Img_BGM_MouseDown);
  Route_Mouse(lbl_BGM, &Control::On_Mouse_Down, &Vortan_P::lbl_BGM_MouseDown);
  HS_Speed().On_Change = [this] { HS_Speed_Change(); };
  HS_Speed().On_Scroll = [this] { HS_Speed_Scroll(); };
  List_1().On_Click = [this] { List_1_Click(); };
  lbl_URL().On_Mouse_Up = [this](int b, int s, float x, float y) { lbl_URL_MouseUp(b, s, x, y); };
  Timer1.On_Timer = [this] { Timer1_Timer(); };
}

// Every element's mouse event to the array's handler, told the element's index.
template <class T>
void Vortan_P::Route_Mouse(Control_Array<T>& array, Mouse_Event event, Indexed_Mouse_Handler handler) {
  array.For_Each([&](int i, T& element) {
    element.*event = [this, handler, i](int b, int s, float x, float y) { (this->*handler)(i, b, s, x, y); };
  });
}

void Vortan_P::Tile_Skin(Picture_Box& target) {
  int width = Pic_Mbl.Width(), height = Pic_Mbl.Height();
  // An empty store would never get past its first cell.
  if (width <= 0 || height <= 0) return;
  for (int x = 0;; x += width) {
    for (int y = 0;; y += height) {
      BitBlt(target.hDC(), x, y, width, height, Pic_Mbl.hDC(), 0, 0, SRCCOPY);
      if (y > target.Height()) break;
    }
    if (x > target.Width()) break;
  }
}

void Vortan_P::Form_Load() {
  Resume_Next([&] { Timer1.Set_Enabled(true); });
  Screen_Metrics screen = Screen();
  // 1. Size and centre: fixed allowances for the frame and the title bar.
  Resume_Next([&] {
    Move_Twips(0, 0, (Pic_C.Width() + 8) * screen.twips_per_pixel_x,
               (Pic_C.Height() + 27) * screen.twips_per_pixel_y);
  });
  Resume_Next([&] {
    Move_Twips((screen.width_twips - Width_Twips()) / 2, (screen.height_twips - Height_Twips()) / 2,
               Width_Twips(), Height_Twips());
  });
  // 2. Room for long names.
  Resume_Next([&] { List_Extent = CLng(List_1().Width() / screen.twips_per_pixel_x + 300); });
  Resume_Next([&] { SendMessageA(List_1().hWnd(), LB_SETHORIZONTALEXTENT, List_Extent, 0); });
  // 3. The texture, every panel from its own corner.
  Resume_Next([&] { Tile_Skin(Pic_C); });
  for (int i : {0, 1, 2}) Resume_Next([&] { Tile_Skin(Pic_1(i)); });
  // 4. and 5. Header plates and button faces.
  for (int i = 1; i <= 7; ++i) Resume_Next([&] { Img_H(i).Set_Picture(Img_H(0).Get_Picture()); });
  for (int i = 0; i <= 4; ++i) Resume_Next([&] { Img_Button(i).Set_Picture(Img_O_button(1).Get_Picture()); });
  // 6. and 7. The option groups.
  Resume_Next([&] { Img_SR(Vortan_B.Pic_Change).Set_Picture(Img_Opt(1).Get_Picture()); });
  Resume_Next([&] { Img_SR(Vortan_B.Pic_Change ^ 1).Set_Picture(Img_Opt(0).Get_Picture()); });
  Resume_Next([&] { Img_Size(Vortan_B.Pic_Size).Set_Picture(Img_Opt(1).Get_Picture()); });
  Resume_Next([&] { Img_Size(Vortan_B.Pic_Size ^ 1).Set_Picture(Img_Opt(0).Get_Picture()); });
  // 8. The music source.
  for (int i = 0; i <= 2; ++i) Resume_Next([&] { Img_BGM(i).Set_Picture(Img_Opt(0).Get_Picture()); });
  Resume_Next([&] { lbl_Button(4).Set_Enabled(false); });
  Resume_Next([&] { BGM_Repeat().Set_Enabled(false); });
  Resume_Next([&] { Img_BGM(Sound_02.BGM_Kind).Set_Picture(Img_Opt(1).Get_Picture()); });
  if (Sound_02.BGM_Kind == 1) Resume_Next([&] { BGM_Repeat().Set_Enabled(true); });
  if (Sound_02.BGM_Kind == 2) Resume_Next([&] { lbl_Button(4).Set_Enabled(true); });
  // 9. The repeat track and the music file.
  for (int i = 0; i <= 30; ++i) Resume_Next([&] { BGM_Repeat().Add_Item(Format_Hashes(i)); });
  Resume_Next([&] { lbl_Fname().Set_Caption(Sound_02.BGM_File); });
  Resume_Next([&] { BGM_Repeat().Set_Text(Format_Hashes(Sound_02.BGM_Rpt)); });
  // 10. The pictures of the stored folder.
  Resume_Next([&] { List_1().Clear(); });
  if (Vortan_B.File_Count != 0) {
    List_Catalogue();
    Resume_Next([&] { Show_Count(Decimal(List_1().List_Count())); });
  }
  // 11. The preview's size text serves the layout only.
  Resume_Next([&] { lbl_PreSize().Set_Caption(u""); });
  Resume_Next([&] { Folder_Path().Set_Caption(Vortan_B.Pic_Folder); });
  // 12. The kinds.
  for (int i = 0; i <= 3; ++i)
    Resume_Next([&] { Img_Kind(i).Set_Picture(Img_Ra(Vortan_B.Pic_Kind[i]).Get_Picture()); });
  // 13. The speed: the bar refuses a value outside its range, the caption does not.
  Resume_Next([&] { HS_Speed().Set_Value(Vortan_B.North_Speed); });
  Resume_Next([&] { lbl_Speed().Set_Caption(Decimal(Vortan_B.North_Speed)); });
  // 14. The empty preview.
  Resume_Next([&] { Draw_Bevel(Pic_K(), EDGE_RAISED); });
  // 15. The hand over everything that takes the mouse.
  std::vector<Control*> hands;
  Resume_Next([&] {
    hands = {&Img_SR(0), &Img_SR(1), &lbl_Rdm_Seq(0), &lbl_Rdm_Seq(1), &Img_Size(0), &Img_Size(1),
             &lbl_Size(0), &lbl_Size(1)};
    for (int i = 0; i <= 3; ++i) hands.insert(hands.end(), {&Img_Kind(i), &lbl_Kind(i)});
    for (int i = 0; i <= 4; ++i) hands.push_back(&lbl_Button(i));
    for (int i = 0; i <= 2; ++i) hands.insert(hands.end(), {&Img_BGM(i), &lbl_BGM(i)});
    hands.insert(hands.end(), {&List_1(), &BGM_Repeat(), &lbl_URL(), &HS_Speed()});
  });
  for (Control* control : hands) Resume_Next([&] { control->Set_Mouse_Pointer(Pointer_Custom); });
  // 16. The zoom point.
  Point at;
  if (GetCursorPos(at)) {
    Resume_Next([&] { Vortan_B.Zoom_X = CInt(at.x); });
    Resume_Next([&] { Vortan_B.Zoom_Y = CInt(at.y); });
  } else {
    Vortan_B.Zoom_X = 0, Vortan_B.Zoom_Y = 0;
  }
  // 17. and 18.
  Resume_Next([&] { Zoom_Open(hWnd()); });
  Resume_Next([] { Set_Screen_Mouse_Pointer(Pointer_Default); });
}

void Vortan_P::Form_Unload(int&) { Zoom_Close(hWnd()); }

// The count in the first of its fonts that shows all of it; a count as long as the last keeps
// that one's font while it fits, so that a count running up is measured once a step.
void Vortan_P::Show_Count(Text count) {
  const std::vector<Font>& fonts = Count_Fonts();
  // The backends keep the text a pixel off the border.
  int room = lbl_Kei().Width() - 2 * (lbl_Kei().Border_Width() + 1);
  auto fits = [&](size_t font) {
    count_ruler_->Set_Font(fonts[font]);
    count_ruler_->Set_Caption(count);
    return count_ruler_->Width() <= room;
  };
  size_t shown = count_font_;
  if (count.size() != count_length_ || !fits(count_font_)) {
    count_font_ = 0;
    while (count_font_ + 1 < fonts.size() && !fits(count_font_)) ++count_font_;
  }
  count_length_ = count.size();
  if (count_font_ != shown) lbl_Kei().Set_Font(fonts[count_font_]);
  lbl_Kei().Set_Caption(std::move(count));
}

// ---- the label buttons ----

void Vortan_P::lbl_Button_MouseDown(int Index, int, int, float, float) {
  Img_Button(Index).Set_Picture(Img_O_button(0).Get_Picture());
}

void Vortan_P::lbl_Button_MouseUp(int Index, int, int, float, float) {
  Img_Button(Index).Set_Picture(Img_O_button(1).Get_Picture());
  Do_Events();
  switch (Index) {
    case 0: Pick_Folder(); break;
    case 1: Clear_Folder(); break;
    case 2: Confirm(); break;
    case 3: Unload(); break;
    case 4: Pick_BGMFile(); break;
  }
}

void Vortan_P::Confirm() {
  // The file is the only place the settings live: when it cannot take them, the user must
  // know, and the dialog stays for another try or Cancel.
  if (!Save_Settings(Folder_Path().Caption(), BGM_Repeat().Get_Text(), HS_Speed().Value())) {
    Text file;
    Resume_Next([&] { file = Settings_File(); });
    MsgBox(u"設定を保存できませんでした。\n\n設定ファイル「" + file +
               u"」に書き込めません。フォルダが書き込み禁止か、ディスクがいっぱいか、"
               u"保存できない文字が含まれています。\n\n設定はまだ保存されていません。",
           vbExclamation, u"Vortan");
    return;
  }
  Unload();
}

// ---- the modal run ----

void Show_Settings_Dialog() {
  Vortan_P dialog;
  dialog.Show_Modal();
}

Text Entry_Name(const Text& path) {
  Dir_Search search;
  return search.First(path, Attr_Normal);
}

// Each entry of the catalogue into List_1 by its Entry_Name: the name the catalogue's own
// listing read where that is the entry, the other paths told by one listing of the folder;
// should that fail, each is asked on its own.
void Vortan_P::List_Catalogue() {
  std::vector<const Text*> listed = Listed_Names();
  std::vector<Text> paths;  // those the listing does not tell, in their order
  std::vector<int> entries;  // the j of each entry: its name in `listed`, or else the next of `paths`
  for (int j = 1; j <= Vortan_B.File_Count; ++j)
    Resume_Next([&] {
      if (!listed[size_t(j - 1)]) paths.push_back(Vortan_B.File_List(j));
      entries.push_back(j);
    });
  std::vector<Text> names;
  bool told = paths.empty() || Leave_On_Error([&] { names = First_Names(paths, Attr_Normal); });
  size_t next = 0;
  for (int j : entries) {
    const Text* name = listed[size_t(j - 1)];
    size_t at = name ? 0 : next++;
    Resume_Next([&] { List_1().Add_Item(name ? *name : told ? names[at] : Entry_Name(paths[at])); });
  }
}

}  // namespace vortan
