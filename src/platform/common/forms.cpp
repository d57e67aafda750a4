// Forms and their controls: loading, showing, composing onto the surface, input routing.
// Containers compose their children inside their inner area; input finds the deepest one.
#include "platform/forms.h"
#include <algorithm>
#include "platform/port/backend.h"
#include "platform/errors.h"
#include "platform/pump.h"
#include "platform/runtime.h"
#include "session.h"

namespace platform {

// ---- Control ----

Control::Control(Form& form) : form_(form) { form.Add_Control(*this); }

Control::Control(Form& form, Picture_Box& container) : form_(form), container_(&container) {
  // Contained controls join the form's one flat list as well. Painting and hit testing tell them
  // apart by Container().
  form.Add_Control(*this);
}

void Control::Move(int left, int top, int width, int height) {
  // Both places need repainting: the old area is marked before the fields change and the new one
  // after. Negative sizes become 0.
  Invalidate();
  left_ = left, top_ = top, width_ = std::max(width, 0), height_ = std::max(height, 0);
  Invalidate();
  Peer_Changed(Peer_Geometry);
}

void Control::Set_Visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // The form is called directly because Control::Invalidate skips hidden controls, and a control
  // that has just been hidden must still have its area repainted.
  form_.Invalidate(Form_Area());
  Peer_Changed(Peer_State);
}

void Control::Set_Enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
  Peer_Changed(Peer_State);
}

void Control::Set_Mouse_Pointer(int pointer) {
  mouse_pointer_ = pointer;
  Peer_Changed(Peer_State);
}

Rect Control::Form_Area() const {
  int x = left_, y = top_;
  // Each container on the way out adds its position and its border. A control at 5,5 in a box at
  // 10,20 with a border of 2 lies at 17,27 on the form.
  for (const Picture_Box* box = container_; box; box = box->Container())
    x += box->Left() + box->Border_Width(), y += box->Top() + box->Border_Width();
  return {x, y, x + width_, y + height_};
}

void Control::Invalidate() {
  if (visible_) form_.Invalidate(Form_Area());
}

void Control::Peer_Changed(int what) {
  // A change reaches the backend only for a native control on a form whose window exists. Until
  // then it stays in the control's own fields.
  if (Is_Native() && form_.Handle_If_Made()) Current_Backend().Peers().Control_Changed(*this, what);
}

// ---- Picture_Box ----

Picture_Box::Picture_Box(Form& form, Pixel back_colour) : Control(form), back_(back_colour) {}

Picture_Box::Picture_Box(Form& form, Picture_Box& container, Pixel back_colour)
    : Control(form, container), back_(back_colour) {}

void Picture_Box::Set_Border_Style(int style) {
  border_ = style != 0;
  Rebuild_Backing();
}

void Picture_Box::Move(int left, int top, int width, int height) {
  // This must be compared before Control::Move overwrites the old size.
  bool resized = width != width_ || height != height_;
  Control::Move(left, top, width, height);
  if (resized && auto_redraw_) {
    // Despite its name the new surface may also be smaller. What was drawn is carried over from
    // the top left corner, and any area gained shows the back colour.
    Surface larger(Scale_Width(), Scale_Height(), back_);
    Copy_Top_Left(backing_, larger);
    backing_ = std::move(larger);
  }
}

void Picture_Box::Set_Auto_Redraw(bool on) {
  // Setting the present value again must not rebuild the backing, as that would wipe what has been
  // drawn on it.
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
  // With auto-size the box takes the picture's size plus its borders. Control::Move is called
  // directly, since carrying the old pixels over would be wasted before the rebuild below.
  picture_ = std::move(picture);
  if (auto_size_ && picture_)
    Control::Move(left_, top_, picture_->Width() + 2 * Border_Width(),
                  picture_->Height() + 2 * Border_Width());
  Rebuild_Backing();
}

// Whatever the program drew on the backing is lost here; the back colour and the picture are what
// come back. Without auto-redraw there is no backing, and the area is merely marked for painting.
void Picture_Box::Rebuild_Backing() {
  bool covers = picture_ && picture_->Width() == Scale_Width() && picture_->Height() == Scale_Height();
  if (auto_redraw_ && covers) {
    backing_ = *picture_;  // the same pixels, until either side draws
  } else if (auto_redraw_) {
    backing_ = Surface();  // the old pixels go before the new ones are made
    backing_ = Surface(Scale_Width(), Scale_Height(), back_);
    if (picture_) {
      Device_Context to{&backing_, 0, 0, backing_.Bounds()};
      // The cast is needed because a Device_Context takes a writable surface; here the picture
      // serves solely as the source of the copy.
      Device_Context from{const_cast<Surface*>(picture_.get()), 0, 0, picture_->Bounds()};
      BitBlt(&to, 0, 0, picture_->Width(), picture_->Height(), &from, 0, 0, SRCCOPY);
    }
  }
  Invalidate();
}

Picture Picture_Box::Image() const {
  // With auto-redraw the image includes what was drawn on the box. Without it the result is the
  // picture itself or a blank surface, and drawings made through hDC are not in it.
  if (auto_redraw_) return Snapshot(backing_);
  return picture_ ? picture_ : Snapshot(Surface(Scale_Width(), Scale_Height(), back_));
}

HDC Picture_Box::hDC() {
  // The handle points to the member dc_, which is set anew at each call. Call again after moving
  // or resizing the box, since origin and clip are fixed at the call. Drawing on the backing marks
  // nothing for painting, so Refresh must follow for it to show.
  if (auto_redraw_) {
    dc_ = Device_Context{&backing_, 0, 0, backing_.Bounds()};
  } else {
    Device_Context window = form_.Window_Dc();
    dc_ = window;
    Rect place = Form_Area();
    dc_.origin_x += place.left + Border_Width(), dc_.origin_y += place.top + Border_Width();
    Rect area{dc_.origin_x, dc_.origin_y, dc_.origin_x + Scale_Width(), dc_.origin_y + Scale_Height()};
    // Without a backing the drawing goes straight to the form's surface, cut to both the form's
    // client area and the inside of the border.
    dc_.clip = Intersect(window.clip, area);
  }
  return &dc_;
}

void Picture_Box::Refresh() { Invalidate(); }

void Picture_Box::Paint(Device_Context& form_dc) {
  Device_Context outer = form_dc;
  // Clips are in surface coordinates, so the origin is added to the box's own position.
  outer.clip = Intersect(form_dc.clip, {form_dc.origin_x + left_, form_dc.origin_y + top_,
                                        form_dc.origin_x + left_ + width_,
                                        form_dc.origin_y + top_ + height_});
  Fill_Rect(&outer, Area(), back_);
  if (border_) Draw_Sunken_Border(outer, Area());
  // The inner area: the look, then the contained controls, clipped to it.
  Device_Context inner = form_dc;
  // The origin moves to the inner corner, from which contained controls count their positions.
  // They paint with this context, and a box among them repeats the same steps one level deeper.
  inner.origin_x += left_ + Border_Width(), inner.origin_y += top_ + Border_Width();
  inner.clip = Intersect(form_dc.clip, {inner.origin_x, inner.origin_y,
                                        inner.origin_x + Scale_Width(), inner.origin_y + Scale_Height()});
  // The backing already contains the picture, so one or the other is copied, not both.
  const Surface* look = auto_redraw_ ? &backing_ : picture_.get();
  if (look) {
    Device_Context from{const_cast<Surface*>(look), 0, 0, look->Bounds()};
    BitBlt(&inner, 0, 0, look->Width(), look->Height(), &from, 0, 0, SRCCOPY);
  }
  for (bool windows : {false, true})
    for (Control* control : form_.Controls())
      if (control->Container() == this && control->Visible() && control->Is_Window() == windows)
        control->Paint(inner);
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
  // The control's own area cuts the picture: one that is not stretched loses whatever is larger
  // than the control.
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
  // The session keeps the form's address from construction on, so a form must not change its place
  // in memory. The destructor takes it out of both lists.
  Current_Session().forms.push_back(this);
}

Form::~Form() {
  auto& session = Current_Session();
  std::erase(session.forms, this);
  std::erase(session.loaded_forms, this);
}

void Form::Load() {
  if (loaded_) return;
  // Set before Form_Load runs, so that a handler calling Load or Show does not load the form a
  // second time.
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
  // The backend's window must exist before it can be shown.
  hWnd();
  Current_Backend().Show_Window(*this);
  Invalidate_All();
  // The first painting happens at once rather than at a later pump.
  Paint_Pending();
}

void Form::Show_Modal() {
  Show();
  Session& session = Current_Session();
  // The loop ends when an unload goes through. One that is cancelled leaves loaded_ set, and the
  // form stays modal.
  while (loaded_) {
    Do_Events();
    // An event just delivered may have unloaded the form; without this test the call would first
    // wait once more.
    if (!loaded_) break;
    // The wait is at most 50 ms and no longer than the shortest interval of an enabled timer, with
    // 1 ms as the least. Timers of 200 and 30 give 30.
    int wait = 50;
    for (Timer* timer : session.timers)
      if (timer->Enabled()) wait = std::clamp(timer->Interval(), 1, wait);
    Current_Backend().Wait_For_Events(wait);
  }
}

// The mode tells Form_Query_Unload who asks: 1 for the program, 0 for the closing of the window.
void Form::Unload() { Unload_From(1); }

void Form::Deliver_Close() { Unload_From(0); }

void Form::Unload_From(int unload_mode) {
  // The unloading_ flag stops a handler that itself calls Unload from starting over.
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  int cancel = 0;
  Form_Query_Unload(cancel, unload_mode);
  // Either handler can cancel by setting the argument, and the second is asked only if the first
  // agreed. The flag is cleared before the cancel is looked at, so a later attempt is possible.
  if (!cancel) Form_Unload(cancel);
  unloading_ = false;
  if (cancel) return;
  Record_Call([&] { return "Unload " + To_Utf8(caption_); });
  loaded_ = shown_ = false;
  auto& session = Current_Session();
  std::erase(session.loaded_forms, this);
  if (hwnd_) Current_Backend().Destroy_Window(*this);
  // The next hWnd() then creates a new window. The captured control is dropped too, so that a late
  // release does not go to it.
  hwnd_ = 0;
  captured_ = nullptr;
}

void Form::Set_Dialog_Frame(bool on) {
  dialog_frame_ = on;
  Invalidate_All();
}

void Form::Set_Mouse_Icon(std::vector<unsigned char> icon, int hot_x, int hot_y) {
  mouse_icon_ = std::move(icon);
  hot_x_ = hot_x, hot_y_ = hot_y;
}

HWND Form::hWnd() {
  if (!hwnd_) hwnd_ = Current_Backend().Create_Window(*this);
  return hwnd_;
}

void Form::Move_Twips(double left, double top, double width, double height) {
  Screen_Metrics screen = Screen();
  // Fractions of a pixel are cut off: at 15 twips per pixel, 100 twips become 6 pixels, which
  // Width_Twips reports as 90.
  left_ = int(left / screen.twips_per_pixel_x), top_ = int(top / screen.twips_per_pixel_y);
  width_ = std::max(0, int(width / screen.twips_per_pixel_x));
  height_ = std::max(0, int(height / screen.twips_per_pixel_y));
  // An embedded form draws on its own surface, which is replaced by a blank one of the new size,
  // so everything must be painted again.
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

// One rectangle holds all that waits for painting, so two small areas far apart also repaint what
// lies between them.
void Form::Invalidate(const Rect& area) { invalid_ = Union(invalid_, area); }

void Form::Invalidate_All() { invalid_ = {0, 0, Client_Width(), Client_Height()}; }

Device_Context Form::Window_Dc() {
  Rect area = Screen_Area();
  Rect client{area.left + Client_Left(), area.top + Client_Top(),
              area.left + Client_Left() + Client_Width(), area.top + Client_Top() + Client_Height()};
  // The origin is the client area's corner on the target surface, so painting code works in client
  // coordinates and cannot reach the frame.
  Device_Context dc{&Target(), client.left, client.top, client};
  dc.is_screen = !embedded_;
  return dc;
}

void Form::Paint_Pending() {
  if (!shown_ || invalid_.Empty()) return;
  Device_Context dc = Window_Dc();
  dc.clip = Intersect(dc.clip, {dc.origin_x + invalid_.left, dc.origin_y + invalid_.top,
                                dc.origin_x + invalid_.right, dc.origin_y + invalid_.bottom});
  // Cleared before the painting, so that an area marked by a control's Paint is kept for the next
  // round.
  invalid_ = {};
  Fill_Rect(&dc, {0, 0, Client_Width(), Client_Height()}, back_);
  // Graphical controls lie on the form, windowed ones above them, each in creation order;
  // contained controls are painted by their containers.
  for (bool windows : {false, true})
    for (Control* control : controls_)
      if (!control->Container() && control->Visible() && control->Is_Window() == windows)
        control->Paint(dc);
  if (embedded_) Current_Backend().Present(*this, {0, 0, width_, height_});
}

Control* Form::Control_At(int x, int y) { return Hit(nullptr, x, y); }

Control* Form::Hit(Picture_Box* container, int x, int y) {
  // The search runs against the painting order, windowed controls first and the newest first, so
  // the topmost one is found. Hidden and disabled controls are passed over, and the point falls to
  // what lies beneath. The coordinates count from the container's inner corner.
  for (bool windows : {true, false})
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      Control* c = *it;
      Rect a = c->Area();
      if (c->Container() != container || !c->Visible() || !c->Enabled() ||
          c->Is_Window() != windows || x < a.left || x >= a.right || y < a.top || y >= a.bottom)
        continue;
      // Contained controls are cut at the inner area, for the mouse as on the screen.
      if (auto* box = dynamic_cast<Picture_Box*>(c)) {
        // For a box at 10,10 with a border of 2, the point 15,13 becomes 3,1 inside. A point on
        // the border, or on no contained control, belongs to the box itself.
        int b = box->Border_Width(), inner_x = x - a.left - b, inner_y = y - a.top - b;
        if (inner_x >= 0 && inner_x < box->Scale_Width() && inner_y >= 0 && inner_y < box->Scale_Height())
          if (Control* inner = Hit(box, inner_x, inner_y)) return inner;
      }
      return c;
    }
  return nullptr;
}

int Form::Pointer_At(int x, int y) {
  Control* c = Control_At(x, y);
  return c ? c->Mouse_Pointer() : Pointer_Default;
}

void Form::Deliver_Key_Down(int key_code, int shift) {
  int16_t code = int16_t(key_code);
  Form_Key_Down(code, shift);
}

void Form::Deliver_Mouse_Down(int button, int shift, int x, int y) {
  Control* c = Control_At(x, y);
  // The pressed control is remembered so that the release goes to it. A press on the bare form
  // stores null.
  captured_ = c;
  if (!c) {
    Form_Mouse_Down(button, shift, float(x), float(y));
    return;
  }
  // Handlers get the point relative to the control's outer corner, however deeply it is contained.
  Rect a = c->Form_Area();
  if (c->On_Mouse_Down) c->On_Mouse_Down(button, shift, float(x - a.left), float(y - a.top));
}

void Form::Deliver_Mouse_Move(int button, int shift, int x, int y) {
  Control* c = Control_At(x, y);
  if (!c) return;
  Rect a = c->Form_Area();
  if (c->On_Mouse_Move) c->On_Mouse_Move(button, shift, float(x - a.left), float(y - a.top));
}

void Form::Deliver_Mouse_Up(int button, int shift, int x, int y) {
  // The control that took the press gets the release even when the pointer has left it, so the
  // coordinates may be negative or beyond its size.
  Control* c = captured_ ? captured_ : Control_At(x, y);
  captured_ = nullptr;
  // The captured control may have been disabled since the press, a case Control_At does not cover
  // for it.
  if (!c || !c->Enabled()) return;
  Rect a = c->Form_Area();
  if (c->On_Mouse_Up) c->On_Mouse_Up(button, shift, float(x - a.left), float(y - a.top));
}

}  // namespace platform
