// Forms and their controls: loading, showing, composing onto the surface, input routing.
#include "../forms.h"
#include <algorithm>
#include "../backend.h"
#include "../errors.h"
#include "../runtime.h"
#include "session.h"

namespace platform {

// ---- Control ----

Control::Control(Form& form) : form_(form) { form.Add_Control(*this); }

void Control::Move(int left, int top, int width, int height) {
  Invalidate();
  left_ = left, top_ = top, width_ = std::max(width, 0), height_ = std::max(height, 0);
  Invalidate();
}

void Control::Set_Visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  form_.Invalidate(Area());
}

void Control::Invalidate() {
  if (visible_) form_.Invalidate(Area());
}

// ---- Picture_Box ----

Picture_Box::Picture_Box(Form& form, Pixel back_colour) : Control(form), back_(back_colour) {}

void Picture_Box::Move(int left, int top, int width, int height) {
  bool resized = width != width_ || height != height_;
  Control::Move(left, top, width, height);
  if (resized && auto_redraw_) {
    Surface larger(width_, height_, back_);
    Device_Context from{&backing_, 0, 0, backing_.Bounds()};
    Device_Context to{&larger, 0, 0, larger.Bounds()};
    Blit_Span span;
    if (Clip_Blit(to, 0, 0, backing_.Width(), backing_.Height(), from, 0, 0, span))
      for (int y = 0; y < span.height; ++y)
        std::copy_n(backing_.Row(y), span.width, larger.Row(y));
    backing_ = std::move(larger);
  }
}

void Picture_Box::Set_Auto_Redraw(bool on) {
  if (on == auto_redraw_) return;
  auto_redraw_ = on;
  if (on) Rebuild_Backing();
  else backing_ = Surface();
}

void Picture_Box::Set_Back_Colour(Pixel pixel) {
  back_ = pixel;
  Rebuild_Backing();
}

void Picture_Box::Set_Picture(Picture picture) {
  picture_ = std::move(picture);
  if (auto_size_ && picture_) Control::Move(left_, top_, picture_->Width(), picture_->Height());
  Rebuild_Backing();
}

void Picture_Box::Rebuild_Backing() {
  if (auto_redraw_) {
    backing_ = Surface(width_, height_, back_);
    if (picture_) {
      Device_Context to{&backing_, 0, 0, backing_.Bounds()};
      Device_Context from{const_cast<Surface*>(picture_.get()), 0, 0, picture_->Bounds()};
      BitBlt(&to, 0, 0, picture_->Width(), picture_->Height(), &from, 0, 0, SRCCOPY);
    }
  }
  Invalidate();
}

Picture Picture_Box::Image() const {
  if (auto_redraw_) return Snapshot(backing_);
  return picture_ ? picture_ : Snapshot(Surface(width_, height_, back_));
}

HDC Picture_Box::hDC() {
  if (auto_redraw_) {
    dc_ = Device_Context{&backing_, 0, 0, backing_.Bounds()};
  } else {
    Device_Context window = form_.Window_Dc();
    dc_ = window;
    dc_.origin_x += left_, dc_.origin_y += top_;
    Rect area{dc_.origin_x, dc_.origin_y, dc_.origin_x + width_, dc_.origin_y + height_};
    dc_.clip = Intersect(window.clip, area);
  }
  return &dc_;
}

void Picture_Box::Refresh() { Invalidate(); }

void Picture_Box::Paint(Device_Context& form_dc) {
  Fill_Rect(&form_dc, Area(), back_);
  const Surface* look = auto_redraw_ ? &backing_ : picture_.get();
  if (!look) return;
  Device_Context from{const_cast<Surface*>(look), 0, 0, look->Bounds()};
  Device_Context to = form_dc;
  to.clip = Intersect(to.clip, {to.origin_x + left_, to.origin_y + top_,
                                to.origin_x + left_ + width_, to.origin_y + top_ + height_});
  BitBlt(&to, left_, top_, look->Width(), look->Height(), &from, 0, 0, SRCCOPY);
}

// ---- Image_Control ----

void Image_Control::Set_Picture(Picture picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Image_Control::Paint(Device_Context& form_dc) {
  if (!picture_) return;
  Device_Context from{const_cast<Surface*>(picture_.get()), 0, 0, picture_->Bounds()};
  Device_Context to = form_dc;
  to.clip = Intersect(to.clip, {to.origin_x + left_, to.origin_y + top_,
                                to.origin_x + left_ + width_, to.origin_y + top_ + height_});
  if (stretch_)
    StretchBlt(&to, left_, top_, width_, height_, &from, 0, 0, picture_->Width(),
               picture_->Height(), SRCCOPY);
  else
    BitBlt(&to, left_, top_, picture_->Width(), picture_->Height(), &from, 0, 0, SRCCOPY);
}

// ---- Form ----

Form::Form(Text caption) : caption_(std::move(caption)) {
  Current_Session().forms.push_back(this);
}

Form::~Form() {
  auto& session = Current_Session();
  std::erase(session.forms, this);
  std::erase(session.loaded_forms, this);
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  Current_Session().loaded_forms.push_back(this);
  Record_Call([&] { return "Load " + To_Utf8(caption_); });
  Form_Load();
}

void Form::Show() {
  Load();
  if (shown_) return;
  shown_ = true;
  Record_Call([&] { return "Show " + To_Utf8(caption_); });
  hWnd();
  Current_Backend().Show_Window(*this);
  Invalidate_All();
  Paint_Pending();
}

void Form::Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  int cancel = 0;
  Form_Query_Unload(cancel, 1);
  if (!cancel) Form_Unload(cancel);
  unloading_ = false;
  if (cancel) return;
  Record_Call([&] { return "Unload " + To_Utf8(caption_); });
  loaded_ = shown_ = false;
  auto& session = Current_Session();
  std::erase(session.loaded_forms, this);
  if (hwnd_) Current_Backend().Destroy_Window(*this);
  hwnd_ = 0;
}

HWND Form::hWnd() {
  if (!hwnd_) hwnd_ = Current_Backend().Create_Window(*this);
  return hwnd_;
}

void Form::Move_Twips(double left, double top, double width, double height) {
  Screen_Metrics screen = Screen();
  left_ = int(left / screen.twips_per_pixel_x), top_ = int(top / screen.twips_per_pixel_y);
  width_ = std::max(0, int(width / screen.twips_per_pixel_x));
  height_ = std::max(0, int(height / screen.twips_per_pixel_y));
  if (embedded_) own_surface_ = Surface(width_, height_, back_);
  Invalidate_All();
}

double Form::Width_Twips() const { return width_ * Screen().twips_per_pixel_x; }
double Form::Height_Twips() const { return height_ * Screen().twips_per_pixel_y; }

Rect Form::Screen_Area() const {
  if (embedded_) return {0, 0, width_, height_};
  return {left_, top_, left_ + width_, top_ + height_};
}

Surface& Form::Target() { return embedded_ ? own_surface_ : Screen_Surface(); }

void Form::Add_Control(Control& control) { controls_.push_back(&control); }

void Form::Invalidate(const Rect& area) { invalid_ = Union(invalid_, area); }

void Form::Invalidate_All() { invalid_ = {0, 0, width_, height_}; }

Device_Context Form::Window_Dc() {
  Rect area = Screen_Area();
  Device_Context dc{&Target(), area.left, area.top, area};
  dc.is_screen = !embedded_;
  return dc;
}

void Form::Paint_Pending() {
  if (!shown_ || invalid_.Empty()) return;
  Device_Context dc = Window_Dc();
  dc.clip = Intersect(dc.clip, {dc.origin_x + invalid_.left, dc.origin_y + invalid_.top,
                                dc.origin_x + invalid_.right, dc.origin_y + invalid_.bottom});
  invalid_ = {};
  Fill_Rect(&dc, {0, 0, width_, height_}, back_);
  // Graphical controls lie on the form, windowed ones above them, each in creation order.
  for (bool windows : {false, true})
    for (Control* control : controls_)
      if (control->Visible() && control->Is_Window() == windows) control->Paint(dc);
  if (embedded_) Current_Backend().Present(*this, {0, 0, width_, height_});
}

Control* Form::Control_At(int x, int y) {
  for (bool windows : {true, false})
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      Control* c = *it;
      Rect a = c->Area();
      if (c->Visible() && c->Is_Window() == windows && x >= a.left && x < a.right && y >= a.top &&
          y < a.bottom)
        return c;
    }
  return nullptr;
}

void Form::Deliver_Key_Down(int key_code, int shift) {
  int16_t code = int16_t(key_code);
  Form_Key_Down(code, shift);
}

void Form::Deliver_Mouse_Down(int button, int shift, int x, int y) {
  Control* c = Control_At(x, y);
  if (c && c->On_Mouse_Down) c->On_Mouse_Down(button, shift, float(x - c->Left()), float(y - c->Top()));
  else if (!c) Form_Mouse_Down(button, shift, float(x), float(y));
}

void Form::Deliver_Mouse_Move(int button, int shift, int x, int y) {
  Control* c = Control_At(x, y);
  if (c && c->On_Mouse_Move) c->On_Mouse_Move(button, shift, float(x - c->Left()), float(y - c->Top()));
}

}  // namespace platform
