// Stand-ins for the Windows controls, pictures and multimedia until their real files
// arrive: no native controls, no picture decoding, no sound devices.
#include "../errors.h"
#include "../pictures.h"
#include "win32_controls.h"
#include "win32_multimedia.h"

namespace platform {

// Answers the picture, multimedia and control calls with fixed results and does no work behind
// them. Both picture loaders raise Err_Invalid_Picture, so their callers must be ready for an
// error instead of a picture, while Save_Picture reports false. Start returns a null pointer,
// which has to be tested before use. The control methods do nothing or return a constant, and they
// share no data.
Picture Load_Picture(Text_View) { Raise(Err_Invalid_Picture); }
Picture Load_Picture_Bytes(const unsigned char*, size_t) { Raise(Err_Invalid_Picture); }
bool Save_Picture(const Surface&, const std::vector<unsigned char>&, Text_View, const char*) { return false; }

}  // namespace platform

namespace platform::win32_multimedia {

std::unique_ptr<Multimedia_Backend> Start() { return nullptr; }

}  // namespace platform::win32_multimedia

namespace platform::win32_backend {

// Has no members, but must be defined before the constructor, because make_unique needs the
// complete type.
struct Win32_Controls::State {};

Win32_Controls::Win32_Controls(std::function<void()>) : state_(std::make_unique<State>()) {}
Win32_Controls::~Win32_Controls() = default;
void Win32_Controls::Create_Peers(Form&, void*) {}
void Win32_Controls::Forget(Form&) {}
void Win32_Controls::Changed(Control&, int) {}
// Leaves both int references unwritten, so their values mean nothing after false.
bool Win32_Controls::Measure(const Font&, Text_View, int&, int&) { return false; }
void Win32_Controls::Deliver_Pending() {}
bool Win32_Controls::Has_Pending() const { return false; }
bool Win32_Controls::Handle_Message(void*, unsigned, uintptr_t, intptr_t, intptr_t&) { return false; }
void Win32_Controls::Set_Screen_Pointer(int) {}
void Win32_Controls::Animate_Caption(const Rect&, const Rect&) {}
int Win32_Controls::Message_Box(void*, Text_View, Text_View, int) { return 1; }
bool Win32_Controls::Browse_For_Folder(void*, Text_View, Text&) { return false; }
bool Win32_Controls::Open_File_Name(void*, Text_View, const std::vector<Backend::File_Filter>&, Text&) {
  return false;
}
bool Win32_Controls::Open_Address(Text_View) { return false; }

}  // namespace platform::win32_backend
