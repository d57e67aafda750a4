// The forms runtime's text and value controls: labels, the sorted list box, the editable
// combo box and the horizontal scroll bar, and control arrays. The layer keeps their state;
// a backend shows them as native widgets and hands the user's changes back.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "errors.h"
#include "forms.h"
#include "text.h"

namespace platform {

constexpr int Err_Control_Array_Element = 340;
constexpr int Err_Invalid_Property_Value = 380;
constexpr int Err_Invalid_Property_Array_Index = 381;

// What changed in a control, for its native widget.
enum Peer_Change : int {
  Peer_Geometry = 1,  // place or size
  Peer_State = 2,     // visible, enabled, pointer
  Peer_Look = 4,      // font, colours, alignment, border
  Peer_Text = 8,      // caption or edit text
  Peer_Items = 16,    // the list's entries, all of them
  Peer_Item_Added = 32,
  Peer_Value = 64,    // scroll range and value, list selection
  Peer_All = 127,
};

struct Font {
  Text name = u"ＭＳ Ｐゴシック";
  double size = 9;  // points
  bool bold = false, italic = false, underline = false;
  int charset = 128;  // Shift-JIS
};

enum Alignment : int { Align_Left = 0, Align_Right = 1, Align_Centre = 2 };

// A control that shows text in a font.
class Text_Control : public Control {
 public:
  using Control::Control;
  const Font& Get_Font() const { return font_; }
  void Set_Font(const Font& font);
  bool Is_Native() const override { return true; }

 protected:
  virtual void Font_Changed() {}
  Font font_;
};

class Label : public Text_Control {
 public:
  using Text_Control::Text_Control;
  const Text& Caption() const { return caption_; }
  void Set_Caption(Text caption);
  int Alignment() const { return alignment_; }
  void Set_Alignment(int alignment);
  void Set_Auto_Size(bool on);
  bool Transparent() const { return transparent_; }
  void Set_Transparent(bool on);     // BackStyle 0: the container shows through
  uint32_t Back_Colour() const { return back_colour_; }  // colour values, red in the low byte
  void Set_Back_Colour(uint32_t colour);
  uint32_t Fore_Colour() const { return fore_colour_; }
  void Set_Fore_Colour(uint32_t colour);
  void Set_Border_Style(int style);  // 1: the single sunken border
  int Border_Width() const { return border_style_ ? 2 : 0; }

  void Paint(Device_Context& dc) override;  // background and border; the text is the widget's

 private:
  void Font_Changed() override { Fit(); }
  void Fit();  // AutoSize: the label takes the size of its text
  Text caption_;
  int alignment_ = Align_Left;
  bool auto_size_ = false, transparent_ = false;
  uint32_t back_colour_ = 0xC0C0C0, fore_colour_ = 0x000000;
  int border_style_ = 0;
};

// A list box; with Sorted on, each entry goes to its place in the list's order.
class List_Box : public Text_Control {
 public:
  using Text_Control::Text_Control;
  void Set_Sorted(bool on) { sorted_ = on; }
  int Add_Item(Text item);  // answers the entry's index
  void Clear();
  int List_Count() const { return int(items_.size()); }
  const Text& List(int index) const;  // Err_Invalid_Property_Array_Index outside the entries
  int List_Index() const { return index_; }
  void Set_List_Index(int index);     // -1: none; a change runs Click
  int Last_Added() const { return last_added_; }
  uint32_t Back_Colour() const { return back_colour_; }
  void Set_Back_Colour(uint32_t colour);
  int Horizontal_Extent() const { return extent_; }
  void Set_Horizontal_Extent(int pixels);
  HWND hWnd() const { return HWND(reinterpret_cast<std::intptr_t>(this)); }

  std::function<void()> On_Click;
  void Deliver_Select(int index);  // the user moved the selection (mouse or keys)

  void Paint(Device_Context& dc) override;
  bool Is_Window() const override { return true; }

 private:
  std::vector<Text> items_;
  bool sorted_ = false;
  int index_ = -1, last_added_ = -1, extent_ = 0;
  uint32_t back_colour_ = 0xFFFFFF;
};

// An editable combo box: a text field with a drop-down list.
class Combo_Box : public Text_Control {
 public:
  using Text_Control::Text_Control;
  int Add_Item(Text item);
  void Clear();
  int List_Count() const { return int(items_.size()); }
  const Text& List(int index) const;
  const std::vector<Text>& Items() const { return items_; }
  const Text& Get_Text() const { return text_; }
  void Set_Text(Text text);

  std::function<void()> On_Change;
  void Deliver_Text(Text text);  // the user typed or picked an entry

  void Paint(Device_Context& dc) override;
  bool Is_Window() const override { return true; }

 private:
  std::vector<Text> items_;
  Text text_;
};

class H_Scroll_Bar : public Control {
 public:
  using Control::Control;
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Small_Change() const { return small_; }
  int Large_Change() const { return large_; }
  int Value() const { return value_; }
  void Set_Range(int min, int max);
  void Set_Small_Change(int change);
  void Set_Large_Change(int change);
  // Err_Invalid_Property_Value outside Min..Max; a new value runs Change.
  void Set_Value(int value);

  std::function<void()> On_Change;  // the value has changed
  std::function<void()> On_Scroll;  // the thumb is being dragged
  void Deliver_Scroll(int value);
  void Deliver_Change(int value);

  void Paint(Device_Context& dc) override;
  bool Is_Window() const override { return true; }
  bool Is_Native() const override { return true; }

 private:
  int min_ = 0, max_ = 32767, small_ = 1, large_ = 1, value_ = 0;
};

// A control array: one name, elements by index, gaps allowed.
template <class T>
class Control_Array {
 public:
  template <class... Args>
  T& Add(int index, Args&&... args) {
    auto& slot = items_[index];
    slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
  }
  T& operator()(int index) {
    auto it = items_.find(index);
    if (it == items_.end()) Raise(Err_Control_Array_Element);
    return *it->second;
  }
  template <class Each>
  void For_Each(Each&& each) {
    for (auto& [index, item] : items_) each(index, *item);
  }

 private:
  std::map<int, std::unique_ptr<T>> items_;
};

}  // namespace platform
