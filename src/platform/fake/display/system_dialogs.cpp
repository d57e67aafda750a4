// The recording backend as its own system dialogs and control peers: scripted answers,
// fixed text metrics (seven pixels a character, thirteen high), every call kept for the tests.
#include "backend.h"

namespace platform::fake {

bool Fake_Backend::Measure_Text(const Font& font, Text_View text, int& width, int& height) {
  width = int(text.size()) * 7;
  height = font.size > 9.5 ? 13 : 12;
  return true;
}

bool Fake_Backend::Cursor_Position(int& x, int& y) {
  if (!cursor_known) return false;
  x = cursor_x, y = cursor_y;
  return true;
}

int Fake_Backend::Message_Box(Form*, Text_View prompt, Text_View, int) {
  message_boxes.emplace_back(prompt);
  return 1;
}

bool Fake_Backend::Browse_For_Folder(Form*, Text_View, Text& path) {
  if (folder_answers.empty()) return false;
  path = folder_answers.front();
  folder_answers.erase(folder_answers.begin());
  return true;
}

bool Fake_Backend::Open_File_Name(Form*, Text_View, const std::vector<File_Filter>& filters, Text& path) {
  last_file_filters = filters;
  if (open_file_answers.empty()) return false;
  path = open_file_answers.front();
  open_file_answers.erase(open_file_answers.begin());
  return true;
}

bool Fake_Backend::Open_Address(Text_View address) {
  opened_addresses.emplace_back(address);
  return address_opens;
}

}  // namespace platform::fake
