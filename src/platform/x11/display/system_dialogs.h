// The system's dialogs drawn by Qt: the message box, the folder browser, the Open dialog;
// opening an address with the desktop's program, and the caption zoom.
#pragma once
#include <QWidget>
#include <functional>
#include <utility>
#include "platform/port/backend.h"

namespace platform::x11_display {

class Qt_System_Dialogs : public System_Dialogs {
 public:
  // `window_of`: the window of an owner form, null for none.
  explicit Qt_System_Dialogs(std::function<QWidget*(Form*)> window_of) : window_of_(std::move(window_of)) {}

  void Animate_Caption(const Rect& from, const Rect& to) override;
  int Message_Box(Form* owner, Text_View prompt, Text_View title, int buttons) override;
  bool Browse_For_Folder(Form* owner, Text_View title, Text& path) override;
  bool Open_File_Name(Form* owner, Text_View title, const std::vector<File_Filter>& filters,
                      Text& path) override;
  bool Open_Address(Text_View address) override;

 private:
  std::function<QWidget*(Form*)> window_of_;
};

}  // namespace platform::x11_display
