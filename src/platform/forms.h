// The forms runtime: forms, picture boxes with a persistent backing image, image controls.
// Forms compose onto the screen surface; the backend only shows what lies under its windows.
// Picture boxes also contain controls, placed in their inner area's pixels.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include "surface.h"
#include "text.h"

namespace platform {

using HWND = std::intptr_t;
class Form;
class Picture_Box;

enum Mouse_Button : int { Left_Button = 1, Right_Button = 2, Middle_Button = 4 };

// MousePointer values: the default, the hourglass, the form's own MouseIcon.
enum Mouse_Pointer_Kind : int { Pointer_Default = 0, Pointer_Hourglass = 11, Pointer_Custom = 99 };

// Controls place themselves in their container's pixels: the form's client area, or the
// inner area of the picture box that contains them.
class Control {
 public:
  explicit Control(Form& form);
  Control(Form& form, Picture_Box& container);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Area() const { return {left_, top_, left_ + width_, top_ + height_}; }
  virtual void Move(int left, int top, int width, int height);
  void Move(int left, int top) { Move(left, top, width_, height_); }
  bool Visible() const { return visible_; }
  void Set_Visible(bool visible);
  bool Enabled() const { return enabled_; }
  void Set_Enabled(bool enabled);  // a disabled control takes no mouse input
  int Mouse_Pointer() const { return mouse_pointer_; }
  void Set_Mouse_Pointer(int pointer);
  Picture_Box* Container() const { return container_; }
  Form& Owner() const { return form_; }
  Rect Form_Area() const;  // the control's place in its form's client pixels

  std::function<void(int button, int shift, float x, float y)> On_Mouse_Down;
  std::function<void(int button, int shift, float x, float y)> On_Mouse_Move;
  std::function<void(int button, int shift, float x, float y)> On_Mouse_Up;

  // Puts the control's look onto its form's surface; `dc` is its container's surface view.
  virtual void Paint(Device_Context& form_dc) = 0;
  virtual bool Is_Window() const { return false; }  // windowed controls lie above graphical ones
  virtual bool Is_Native() const { return false; }  // shown by a native widget of the backend

 protected:
  void Invalidate();
  void Peer_Changed(int what);  // tells the backend's native widget what changed
  Form& form_;
  Picture_Box* container_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  int mouse_pointer_ = Pointer_Default;
};

class Picture_Box : public Control {
 public:
  explicit Picture_Box(Form& form, Pixel back_colour = 0xC0C0C0);
  Picture_Box(Form& form, Picture_Box& container, Pixel back_colour = 0xC0C0C0);
  void Move(int left, int top, int width, int height) override;

  // BorderStyle: 0 none, 1 the standard sunken 3D border, two pixels wide.
  void Set_Border_Style(int style);
  int Border_Width() const { return border_ ? 2 : 0; }
  int Scale_Width() const { return width_ - 2 * Border_Width(); }   // the inner area
  int Scale_Height() const { return height_ - 2 * Border_Width(); }

  void Set_Auto_Redraw(bool on);
  void Set_Auto_Size(bool on) { auto_size_ = on; }
  void Set_Back_Colour(Pixel pixel);  // clears the drawing, as the runtime does
  const Picture& Get_Picture() const { return picture_; }
  void Set_Picture(Picture picture);  // rebuilds the backing image; sizes the box with AutoSize
  Picture Image() const;              // a snapshot of what the box shows
  HDC hDC();                          // backing image, or the window with AutoRedraw off
  void Refresh();                     // repaints the box from its backing image

  void Paint(Device_Context& form_dc) override;
  bool Is_Window() const override { return true; }
  const Surface& Backing() const { return backing_; }

 private:
  void Rebuild_Backing();
  bool auto_redraw_ = false, auto_size_ = false, border_ = false;
  Pixel back_ = 0xC0C0C0;
  Picture picture_;
  Surface backing_;
  Device_Context dc_;
};

class Image_Control : public Control {
 public:
  using Control::Control;
  void Set_Picture(Picture picture);
  const Picture& Get_Picture() const { return picture_; }
  void Set_Stretch(bool on) { stretch_ = on; Invalidate(); }
  bool Stretch() const { return stretch_; }
  void Paint(Device_Context& form_dc) override;

 private:
  Picture picture_;
  bool stretch_ = false;
};

// A form: a top-level window whose client area is composed from its back colour and controls.
class Form {
 public:
  explicit Form(Text caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Handlers a form may provide; each runs nested in a pump, like the runtime's events.
  virtual void Form_Load() {}
  virtual void Form_Query_Unload(int& cancel, int unload_mode) { (void)cancel; (void)unload_mode; }
  virtual void Form_Unload(int& cancel) { (void)cancel; }
  virtual void Form_Key_Down(int16_t& key_code, int shift) { (void)key_code; (void)shift; }
  virtual void Form_Mouse_Down(int button, int shift, float x, float y) {
    (void)button; (void)shift; (void)x; (void)y;
  }

  void Load();    // runs Form_Load once
  void Show();    // loads first when needed, then maps the window
  void Show_Modal();  // shows the form and pumps until it has unloaded
  void Unload();  // Query_Unload, Unload, the window goes away
  bool Loaded() const { return loaded_; }
  bool Shown() const { return shown_; }
  HWND hWnd();    // the native window, made on first use
  HWND Handle_If_Made() const { return hwnd_; }

  const Text& Caption() const { return caption_; }
  void Set_Back_Colour(Pixel pixel) { back_ = pixel; Invalidate_All(); }
  Pixel Back_Colour() const { return back_; }
  // Placement in twips, as the runtime measures forms.
  void Move_Twips(double left, double top, double width, double height);
  double Width_Twips() const;
  double Height_Twips() const;
  Rect Screen_Area() const;  // pixels on the surface the form composes onto

  // A dialog frame: caption bar with icon and close box, no maximise box, not in the task
  // bar. The frame takes a fixed 8 pixels of the width and 27 of the height.
  void Set_Dialog_Frame(bool on);
  bool Dialog_Frame() const { return dialog_frame_; }
  int Client_Left() const { return dialog_frame_ ? 4 : 0; }  // client area within the window
  int Client_Top() const { return dialog_frame_ ? 23 : 0; }
  int Client_Width() const { return dialog_frame_ ? std::max(width_ - 8, 0) : width_; }
  int Client_Height() const { return dialog_frame_ ? std::max(height_ - 27, 0) : height_; }
  void Set_Icon(Picture icon) { icon_ = std::move(icon); }
  const Picture& Icon() const { return icon_; }
  // MouseIcon: the image file (PNG bytes, with transparency) of the custom pointer and
  // its hot spot.
  void Set_Mouse_Icon(std::vector<unsigned char> image_file, int hot_x, int hot_y);
  const std::vector<unsigned char>& Mouse_Icon() const { return mouse_icon_; }
  int Mouse_Icon_Hot_X() const { return hot_x_; }
  int Mouse_Icon_Hot_Y() const { return hot_y_; }
  const std::vector<Control*>& Controls() const { return controls_; }

  // The layer's side: composition, input delivery, invalidation.
  void Add_Control(Control& control);
  void Invalidate(const Rect& area);
  void Invalidate_All();
  void Paint_Pending();
  Device_Context Window_Dc();  // draws straight onto the form's window
  void Deliver_Key_Down(int key_code, int shift);
  void Deliver_Mouse_Down(int button, int shift, int x, int y);
  void Deliver_Mouse_Move(int button, int shift, int x, int y);
  // The release goes to the control that took the press, wherever the pointer is.
  void Deliver_Mouse_Up(int button, int shift, int x, int y);
  void Deliver_Close();  // the close box: unloads as from the control menu
  // The control under a client point (the deepest, topmost enabled one), or none.
  Control* Control_At(int x, int y);
  int Pointer_At(int x, int y);  // the MousePointer of what lies under a client point
  void Embed_In_Foreign_Window() { embedded_ = true; }
  bool Embedded() const { return embedded_; }
  Surface& Target();  // the screen surface, or the form's own when embedded in another window

 private:
  Control* Hit(Picture_Box* container, int x, int y);
  void Unload_From(int unload_mode);
  Text caption_;
  Pixel back_ = 0;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // pixels
  bool loaded_ = false, shown_ = false, embedded_ = false, unloading_ = false;
  bool dialog_frame_ = false;
  Picture icon_;
  std::vector<unsigned char> mouse_icon_;
  int hot_x_ = 0, hot_y_ = 0;
  Control* captured_ = nullptr;
  HWND hwnd_ = 0;
  Rect invalid_;
  Surface own_surface_;
  std::vector<Control*> controls_;
};

}  // namespace platform
