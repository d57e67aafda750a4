// The Linux picture loader's own guards: its decoder's processor-time limit, and the devices a
// POSIX file system names like pictures.
#include <sys/resource.h>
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

// The processor time of this process's children that have ended, in seconds.
double Children_Processor_Seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// libwmf loops for good on a bitmap record whose info header claims 24 bytes. The load
// gives up once the decoder has used its processor time, however long a busy machine took
// to give it that; the saver then goes on with the next picture.
TEST_F(LinuxLoader, DecoderThatNeverFinishesIsAFailedLoadAtItsProcessorTimeLimit) {
  Metafile wmf;
  std::vector<int> record = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 300, 300, 400, 400};
  for (int v : {24, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}) record.push_back(v);
  for (int v : {0xFF00, 0x00FF, 0xFF00, 0, 0x00FF, 0xFF00, 0xFFFF, 0}) record.push_back(v);
  wmf.Record(0x0F43, record);
  double before = Children_Processor_Seconds();
  EXPECT_EQ(Failure("endless.wmf", wmf.File()), platform::Err_Invalid_Picture);
  EXPECT_LE(Children_Processor_Seconds() - before, platform::Picture_Decode_Seconds + 1);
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
