// The text and value controls' state and rules: auto-size, the sorted list's order, the
// scroll bar's range checks and its Change and Scroll events.
#include "platform/controls.h"
#include <algorithm>
#include "platform/port/backend.h"

namespace platform {
namespace {



// The list's order: without regard to case first, then by code unit, as sorted lists show.
bool Sorts_Before(const Text& a, const Text& b) {
  // Only the ASCII letters a to z are folded, so 'b' (98) counts as 'B' (66). Other characters,
  // accented or Japanese ones among them, compare by their code unit as they stand.
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x < y;
  }
  // Here one text is the beginning of the other, case aside, and the shorter goes first: "ab"
  // before "ABC".
  if (a.size() != b.size()) return a.size() < b.size();
  // Texts that differ in case alone still get a fixed order, "AB" before "ab". Two items therefore
  // tie only when they are identical.
  return a < b;
}

}  // namespace

// ---- Text_Control ----

void Text_Control::Set_Font(const Font& font) {
  // The font is stored first, so that Font_Changed already works with the new one, and the peer
  // hears of it last.
  font_ = font;
  Font_Changed();
  Peer_Changed(Peer_Look);
}

// ---- Label ----

void Label::Set_Caption(Text caption) {
  caption_ = std::move(caption);
  Fit();
  Peer_Changed(Peer_Text);
}

void Label::Set_Alignment(int alignment) {
  alignment_ = alignment;
  Peer_Changed(Peer_Look);
}

// Switching it off keeps the present size, since Fit then returns at once.
void Label::Set_Auto_Size(bool on) {
  auto_size_ = on;
  Fit();
}

void Label::Set_Transparent(bool on) {
  transparent_ = on;
  Invalidate();
  Peer_Changed(Peer_Look);
}

void Label::Set_Back_Colour(uint32_t colour) {
  back_colour_ = colour;
  Invalidate();
  Peer_Changed(Peer_Look);
}

void Label::Set_Fore_Colour(uint32_t colour) {
  fore_colour_ = colour;
  Peer_Changed(Peer_Look);
}

void Label::Set_Border_Style(int style) {
  border_style_ = style;
  Fit();
  Invalidate();
  Peer_Changed(Peer_Look);
}

void Label::Fit() {
  if (!auto_size_) return;
  int width = 0, height = 0;
  // When the backend cannot measure the text, the label keeps the size it has.
  if (!Current_Backend().Peers().Measure_Text(font_, caption_, width, height)) return;
  // The top left corner stays and the border counts on both sides: a text of 40 by 12 with a
  // border of 1 gives 42 by 14. Move also repaints and tells the peer the new geometry.
  Move(left_, top_, width + 2 * Border_Width(), height + 2 * Border_Width());
}

void Label::Paint(Device_Context& dc) {
  Device_Context own = Clipped_To(dc, Area());
  if (!transparent_) Fill_Rect(&own, Area(), Colour_To_Pixel(back_colour_));
  if (border_style_) Draw_Sunken_Border(own, Area());
}

// ---- List_Box ----

int List_Box::Add_Item(Text item) {
  size_t at = items_.size();
  if (sorted_)
    at = size_t(std::upper_bound(items_.begin(), items_.end(), item, Sorts_Before) - items_.begin());
  // In a sorted list upper_bound has put the item after any identical ones; otherwise it goes to
  // the end.
  items_.insert(items_.begin() + long(at), std::move(item));
  last_added_ = int(at);
  // An item inserted at or before the selected one pushes it down, so the index follows: with 2
  // selected and an insertion at 1 it becomes 3. The same item stays selected, hence no On_Click.
  // With no selection, -1 stays -1.
  if (index_ >= int(at)) ++index_;
  Peer_Changed(Peer_Item_Added);
  return int(at);
}

void List_Box::Clear() {
  items_.clear();
  index_ = -1, last_added_ = -1;
  Peer_Changed(Peer_Items);
}

const Text& List_Box::List(int index) const {
  if (index < 0 || size_t(index) >= items_.size()) Raise(Err_Invalid_Property_Array_Index);
  return items_[size_t(index)];
}

void List_Box::Set_List_Index(int index) {
  // -1 is allowed and clears the selection. The check comes before any change, so a refused index
  // leaves the list as it was.
  if (index < -1 || index >= List_Count()) Raise(Err_Invalid_Property_Value);
  if (index == index_) return;
  index_ = index;
  Peer_Changed(Peer_Value);
  if (On_Click) On_Click();
}

void List_Box::Deliver_Select(int index) {
  // The user's choice may have waited in the queue while the program changed the list, so an index
  // that no longer fits is dropped rather than raised. The peer is not told, as the change came
  // from there.
  if (index < -1 || index >= List_Count() || index == index_) return;
  index_ = index;
  if (On_Click) On_Click();
}

void List_Box::Set_Back_Colour(uint32_t colour) {
  back_colour_ = colour;
  Invalidate();
  Peer_Changed(Peer_Look);
}

void List_Box::Set_Horizontal_Extent(int pixels) {
  extent_ = std::max(pixels, 0);
  Peer_Changed(Peer_Look);
}

void List_Box::Paint(Device_Context& dc) {
  Device_Context own = Clipped_To(dc, Area());
  Fill_Rect(&own, Area(), Colour_To_Pixel(back_colour_));
  Draw_Sunken_Border(own, Area());
}

// ---- Combo_Box ----

int Combo_Box::Add_Item(Text item) {
  items_.push_back(std::move(item));
  Peer_Changed(Peer_Item_Added);
  return int(items_.size()) - 1;
}

void Combo_Box::Clear() {
  // Both the items and the text go, in one message to the peer and without On_Change.
  items_.clear();
  text_.clear();
  Peer_Changed(Peer_Items | Peer_Text);
}

const Text& Combo_Box::List(int index) const {
  if (index < 0 || size_t(index) >= items_.size()) Raise(Err_Invalid_Property_Array_Index);
  return items_[size_t(index)];
}

void Combo_Box::Set_Text(Text text) {
  // An unchanged text raises no event, which also lets an On_Change handler set the same text
  // again without calling itself endlessly.
  if (text == text_) return;
  text_ = std::move(text);
  Peer_Changed(Peer_Text);
  if (On_Change) On_Change();
}

void Combo_Box::Deliver_Text(Text text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (On_Change) On_Change();
}

void Combo_Box::Paint(Device_Context& dc) {
  Device_Context own = Clipped_To(dc, Area());
  Fill_Rect(&own, Area(), enabled_ ? 0xFFFFFF : 0xD4D0C8);
  Draw_Sunken_Border(own, Area());
}

// ---- H_Scroll_Bar ----

void H_Scroll_Bar::Set_Range(int min, int max) {
  min_ = min, max_ = max;
  // The minimum may be the larger of the two, and std::clamp needs its bounds in order, hence min
  // and max around them. A value of 80 under a new range of 0 to 50, or 50 to 0, becomes 50,
  // without On_Change.
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  Peer_Changed(Peer_Value);
}

void H_Scroll_Bar::Set_Small_Change(int change) {
  if (change < 1) Raise(Err_Invalid_Property_Value);
  small_ = change;
  Peer_Changed(Peer_Value);
}

void H_Scroll_Bar::Set_Large_Change(int change) {
  if (change < 1) Raise(Err_Invalid_Property_Value);
  large_ = change;
  Peer_Changed(Peer_Value);
}

void H_Scroll_Bar::Set_Value(int value) {
  // The program's own value is refused when out of range, while the values delivered from the peer
  // below are clamped.
  if (value < std::min(min_, max_) || value > std::max(min_, max_)) Raise(Err_Invalid_Property_Value);
  if (value == value_) return;
  value_ = value;
  Peer_Changed(Peer_Value);
  if (On_Change) On_Change();
}

void H_Scroll_Bar::Deliver_Scroll(int value) {
  value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (On_Scroll) On_Scroll();
}

void H_Scroll_Bar::Deliver_Change(int value) {
  // There is no test for an unchanged value here: Deliver_Scroll may already have stored the same
  // one, and On_Change must still follow.
  value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (On_Change) On_Change();
}

void H_Scroll_Bar::Paint(Device_Context& dc) {
  Device_Context own = Clipped_To(dc, Area());
  Fill_Rect(&own, Area(), 0xD4D0C8);
}

}  // namespace platform
