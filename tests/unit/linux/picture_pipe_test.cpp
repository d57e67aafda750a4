// The picture loader and named pipes, which only POSIX file systems hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/fake_program.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

class PicturePipe : public Fake_Program {
 protected:
  Temp_Folder folder;
};

// A writer waiting on the pipe would be let through the moment anyone opened it to read.
TEST_F(PicturePipe, PipeNamedLikeAPictureIsNeverOpened) {
  std::string fifo = folder.Path_Of("pipe.jpg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto writer = std::async(std::launch::async, [&] {
    int fd = open(fifo.c_str(), O_WRONLY);
    if (fd >= 0) close(fd);
  });
  EXPECT_THROW(platform::Load_Picture(platform::From_Utf8(fifo)), platform::Run_Time_Error);
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer go
  writer.wait();
  close(reader);
}

}  // namespace
}  // namespace vortan::testing
