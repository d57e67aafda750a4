// The picture loader on Windows' own services: the metafile records checked before the
// system plays them, and devices and pipes named like pictures never opened.
#include "support/picture_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/error_of.h"
#include "support/fake_program.h"
#include <windows.h>

namespace vortan::testing {
namespace {

using platform::Picture;

class Win32Loader : public Fake_Program {
 protected:
  Picture Load(const std::string& name, const Bytes& bytes) {
    return platform::Load_Picture(platform::From_Utf8(folder.Write(name, bytes)));
  }
  // The error number a load raises, 0 when it loads.
  static int Failure_Of(const platform::Text& path) {
    return Error_Of([&] { platform::Load_Picture(path); });
  }
  int Failure(const std::string& name, const Bytes& bytes) {
    return Failure_Of(platform::From_Utf8(folder.Write(name, bytes)));
  }
  Temp_Folder folder;
};

// A metafile record whose size word says more than the file holds.
Bytes Metafile_With_Overlong_Record() {
  Metafile wmf;
  wmf.Window(0, 0, 1440, 720);
  wmf.Record(0x041B, {720, 1440, 0, 0});
  Bytes file = wmf.File();
  size_t record = 22 + 18 + 10 + 10;  // after the headers and the two window records
  file[record] = 0xFF, file[record + 1] = 0xFF, file[record + 2] = 0x0F;
  return file;
}

// A metafile whose header claims far more words than the file has.
Bytes Metafile_With_Overlong_Header() {
  Bytes file = Metafile().File();
  for (int i = 0; i < 4; ++i) file[22 + 6 + size_t(i)] = 0x7F;
  return file;
}

// A bitmap record whose info header claims 24 bytes (a decoder that trusts it loops).
Bytes Metafile_With_Short_Bitmap_Header() {
  Metafile wmf;
  std::vector<int> record = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 300, 300, 400, 400};
  for (int v : {24, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}) record.push_back(v);
  for (int v : {0xFF00, 0x00FF, 0xFF00, 0, 0x00FF, 0xFF00, 0xFFFF, 0}) record.push_back(v);
  wmf.Record(0x0F43, record);
  return wmf.File();
}

// The system's metafile player reads no further than the records really go: a record that
// runs past the end is a damaged file; a header that claims too much, or a record the
// player cannot draw, still gives the picture at its frame's size. A metafile without the
// placeable header has no size, and the system's picture object refuses it.
TEST_F(Win32Loader, MetafileRecordsAreCheckedBeforeTheSystemPlaysThem) {
  Bytes unplaced = Metafile().File();
  unplaced.erase(unplaced.begin(), unplaced.begin() + 22);
  EXPECT_EQ(Failure("overlong_record.wmf", Metafile_With_Overlong_Record()), platform::Err_Invalid_Picture);
  EXPECT_EQ(Failure("unplaced.wmf", unplaced), platform::Err_Invalid_Picture);
  for (auto [name, bytes] : {std::pair{"overlong_header.wmf", Metafile_With_Overlong_Header()},
                             {"short_bitmap_header.wmf", Metafile_With_Short_Bitmap_Header()}}) {
    SCOPED_TRACE(name);
    Picture picture = Load(name, bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 96);
    EXPECT_EQ(picture->Height(), 48);
  }
}

TEST_F(Win32Loader, MissingFilesFoldersAndDevicesAreNotPictures) {
  using platform::From_Utf8;
  EXPECT_EQ(Failure_Of(From_Utf8(folder.Path_Of("missing.jpg"))), platform::Err_File_Not_Found);
  EXPECT_EQ(Failure_Of(u""), platform::Err_File_Not_Found);
  EXPECT_EQ(Failure_Of(platform::Text(u"a\0b.jpg", 7)), platform::Err_Bad_File_Name);
  EXPECT_EQ(Failure_Of(From_Utf8(folder.Folder("folder.jpg"))), platform::Err_Invalid_Picture);
  for (const char16_t* device : {u"NUL", u"CON", u"\\\\.\\NUL", u"C:\\COM1.jpg", u"//./NUL"}) {
    SCOPED_TRACE(platform::To_Utf8(device));
    EXPECT_EQ(Failure_Of(device), platform::Err_Invalid_Picture);
  }
}

// A pipe's server would see a client the moment the loader opened the name.
TEST_F(Win32Loader, PipeNamedLikeAPictureIsNeverOpened) {
  const wchar_t* name = L"\\\\.\\pipe\\vortan-picture-test.jpg";
  HANDLE pipe = CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  EXPECT_NE(Failure_Of(reinterpret_cast<const char16_t*>(name)), 0);
  EXPECT_FALSE(ConnectNamedPipe(pipe, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_LISTENING));  // no client ever came
  CloseHandle(pipe);
}

}  // namespace
}  // namespace vortan::testing
