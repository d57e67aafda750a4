// The Qt side of the forms' native controls, the dialog frame drawn around dialog forms,
// the pointers, the caption zoom and the system's dialogs.
#pragma once
#include <QCursor>
#include <QPainter>
#include <QPoint>
#include <QTranslator>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include "platform/port/backend.h"
#include "platform/controls.h"

namespace platform::linux_display {

QFont To_QFont(const Font& font);

class Qt_Controls {
 public:
  explicit Qt_Controls(std::function<void()> wake) : wake_(std::move(wake)) {}
  void Install_Font_Substitutes();

  // Native widgets: made with the form's window, kept in step with the layer's state.
  void Create_Peers(Form& form, QWidget& window);
  void Forget(Form& form);
  void Changed(Control& control, int what);
  bool Measure(const Font& font, Text_View text, int& width, int& height);
  // The user's changes wait here until the program pumps.
  void Deliver_Pending();
  bool Has_Pending() const { return !pending_.empty(); }

  // Pointers: the form's custom one, the arrow, the screen-wide override.
  void Update_Pointer(Form& form, QWidget& window, QPoint client_point);
  void Set_Screen_Pointer(int pointer);

  // The dialog frame of forms that have one.
  enum Frame_Part { Frame_Client, Frame_Border, Frame_Caption, Frame_Close };
  static Frame_Part Frame_Hit(const Form& form, QPoint window_point);
  static void Paint_Frame(QPainter& painter, const Form& form, bool close_pressed);
  // On a display that magnifies the form, the artwork's pictures drawn again from their
  // sharp versions wherever they show (the painter works in the window's own pixels).
  static void Paint_Sharp_Artwork(QPainter& painter, const Form& form);

  void Animate_Caption(const Rect& from, const Rect& to);
  int Message_Box(QWidget* owner, Text_View prompt, Text_View title, int buttons);
  bool Browse_For_Folder(QWidget* owner, Text_View title, Text& path);
  bool Open_File_Name(QWidget* owner, Text_View title,
                      const std::vector<Backend::File_Filter>& filters, Text& path);
  bool Open_Address(Text_View address);

 private:
  QWidget* Peer_Of(Control& control);
  void Make_Peer(Control& control, QWidget& window);
  void Sync(Control& control, QWidget& peer, int what);
  void Queue(Control& control, std::function<void()> delivery);
  QCursor Custom_Cursor(const Form& form);

  std::function<void()> wake_;
  std::map<Control*, QWidget*> peers_;
  std::map<const Form*, QCursor> cursors_;
  std::deque<std::pair<Control*, std::function<void()>>> pending_;
  bool wait_pointer_ = false;
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace platform::linux_display
