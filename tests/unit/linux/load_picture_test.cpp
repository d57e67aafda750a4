// The Linux picture loader's own guards: its decoding deadline, and the devices a POSIX
// file system names like pictures.
#include <chrono>
#include <filesystem>
#include <vector>
#include "support/picture_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/fake_program.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using platform::Picture;

class LinuxLoader : public Fake_Program {
 protected:
  int Failure(const std::string& name, const Bytes& bytes) {
    return Error_Of([&] { platform::Load_Picture(platform::From_Utf8(folder.Write(name, bytes))); });
  }
  Temp_Folder folder;
};

// libwmf loops for good on a bitmap record whose info header claims 24 bytes. The load
// gives up at its deadline; the saver then goes on with the next picture.
TEST_F(LinuxLoader, DecoderThatNeverFinishesIsAFailedLoadAtTheDeadline) {
  Metafile wmf;
  std::vector<int> record = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 300, 300, 400, 400};
  for (int v : {24, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}) record.push_back(v);
  for (int v : {0xFF00, 0x00FF, 0xFF00, 0, 0x00FF, 0xFF00, 0xFFFF, 0}) record.push_back(v);
  wmf.Record(0x0F43, record);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Failure("endless.wmf", wmf.File()), platform::Err_Invalid_Picture);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(platform::Picture_Decode_Seconds + 3));
}

TEST_F(LinuxLoader, MissingFilesFoldersAndDevicesAreNotPictures) {
  auto error_of = [](const std::string& path) {
    return Error_Of([&] { platform::Load_Picture(platform::From_Utf8(path)); });
  };
  EXPECT_EQ(error_of(folder.Path_Of("missing.jpg")), platform::Err_File_Not_Found);
  EXPECT_EQ(error_of(""), platform::Err_File_Not_Found);
  std::filesystem::create_directory(folder.Path_Of("folder.jpg"));
  EXPECT_EQ(error_of(folder.Path_Of("folder.jpg")), platform::Err_Invalid_Picture);
  std::filesystem::create_symlink("/dev/zero", folder.Path_Of("zero.bmp"));
  EXPECT_EQ(error_of(folder.Path_Of("zero.bmp")), platform::Err_Invalid_Picture);
}

}  // namespace
}  // namespace vortan::testing
