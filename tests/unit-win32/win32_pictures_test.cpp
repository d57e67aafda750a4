// The picture loader over Windows' picture services: the formats at their right sizes, and
// every kind of bad file, folder, device or pipe turned into a load failure.
#include "pictures/picture_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/fake_program.h"
#include <windows.h>

namespace vortan::testing {
namespace {

using platform::Picture;

// Checks that picture files load at the right size and colours, and that bad input raises the
// expected error number. The tests build most files as bytes in memory, some of them then damaged
// on purpose; the fixture writes them to its temporary folder and passes the path to Load_Picture.
// Load lets an error escape, for tests that want a picture, while Failure and Failure_Of turn it
// into a number to compare.
class Win32_Loader : public Fake_Program {
 protected:
  Picture Load(const std::string& name, const Bytes& bytes) {
    return platform::Load_Picture(platform::From_Utf8(folder.Write(name, bytes)));
  }
  // The error number a load raises, 0 when it loads.
  static int Failure_Of(const platform::Text& path) {
    // Only a Run_Time_Error becomes a number; an exception of another type passes through and
    // fails the test.
    try {
      platform::Load_Picture(path);
    } catch (const platform::Run_Time_Error& error) {
      return error.Number();
    }
    return 0;
  }
  int Failure(const std::string& name, const Bytes& bytes) {
    return Failure_Of(platform::From_Utf8(folder.Write(name, bytes)));
  }
  Temp_Folder folder;
};

// Splits a 16 by 12 picture at x 8 and y 6, red and green above, blue and yellow below: (13, 2)
// gives index 1, green.
Pixel Quadrant_Colour(int x, int y) {
  static const Pixel colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  return colours[(x >= 8) + 2 * (y >= 6)];
}

std::vector<Pixel> Quadrant_Palette() { return {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}; }

// Palette entry 0 is black, so each index is one more than in Quadrant_Colour: (13, 9) gives 1 + 1
// + 2 = 4, yellow.
Bytes Quadrant_Gif() {
  return Gif_File(16, 12, Quadrant_Palette(),
                  {{0, 0, 16, 12, [](int x, int y) { return uint8_t(1 + (x >= 8) + 2 * (y >= 6)); }}});
}

// Each colour within a JPEG's error of the one drawn; the system's encoder may keep to its
// own quality whatever it is asked for.
bool Near(Pixel a, Pixel b, int tolerance = 40) {
  // The channels are compared one by one: 0xFF0000 and 0xF01020 differ by 15, 16 and 32, all
  // within 40.
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(Win32_Loader, EachFormatLoadsAtItsOwnSizeWithItsPixelsWhateverItsName) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool exact;
  } cases[] = {
      {"quadrants.bmp", Bmp_File(16, 12, Quadrant_Colour), true},
      {"quadrants.gif", Quadrant_Gif(), true},
      {"quadrants.jpg", Pixbuf_File(16, 12, Quadrant_Colour, "jpeg"), false},
      {"really_a_jpeg.bmp", Pixbuf_File(16, 12, Quadrant_Colour, "jpeg"), false},
      {"really_a_gif.wmf", Quadrant_Gif(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An encoder that gave no bytes is caught here, so that it is not taken for a loader failure.
    ASSERT_FALSE(c.bytes.empty());
    Picture picture = Load(c.name, c.bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 16);
    ASSERT_EQ(picture->Height(), 12);
    // One point well inside each quadrant, away from the seams where JPEG compression mixes the
    // colours.
    for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 9}, {13, 9}}) {
      if (c.exact) EXPECT_EQ(picture->At(x, y), Quadrant_Colour(x, y)) << x << "," << y;
      else EXPECT_TRUE(Near(picture->At(x, y), Quadrant_Colour(x, y))) << x << "," << y;
    }
  }
}

TEST_F(Win32_Loader, AnimatedGifGivesItsFirstFrameOnItsLogicalScreen) {
  auto solid = [](uint8_t index) { return [index](int, int) { return index; }; };
  // The first frame is red and covers x 5 to 14 and y 2 to 7; the second would paint the whole
  // screen blue, so a blend or a wrong frame shows at the points below.
  Bytes gif = Gif_File(20, 10, Quadrant_Palette(), {{5, 2, 10, 6, solid(1)}, {0, 0, 20, 10, solid(3)}});
  Picture picture = Load("animation.gif", gif);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->Height(), 10);
  EXPECT_EQ(picture->At(10, 5), 0xFF0000u);
  EXPECT_EQ(picture->At(5, 2), 0xFF0000u);
  EXPECT_EQ(picture->At(14, 7), 0xFF0000u);
  EXPECT_EQ(picture->At(1, 1), 0x000000u);  // outside the first frame: black
  EXPECT_EQ(picture->At(15, 8), 0x000000u);
}

TEST_F(Win32_Loader, PlaceableMetafileMeasuresItsFrameAtTheScreensResolution) {
  // The expected side is extent / inch * 1440 / twips_per_pixel: 1440 / 1440 * 1440 / 12 = 120,
  // and 1000 / 576 * 1440 / 15 = 166.67.
  struct Case {
    int right, bottom, inch;
    double twips_per_pixel;
    int width, height;
  } cases[] = {
      {1440, 720, 1440, 15, 96, 48},
      {720, 360, 720, 15, 96, 48},
      {1440, 720, 1440, 12, 120, 60},
      {1000, 1000, 576, 15, 167, 167},  // 166.67 rounds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Must be set before the load, which takes the screen's resolution from it: 15 twips are 96
    // pixels to the inch, 12 are 120.
    fake.twips_per_pixel = c.twips_per_pixel;
    Metafile wmf;
    wmf.right = c.right, wmf.bottom = c.bottom, wmf.inch = c.inch;
    wmf.Window(0, 0, c.right, c.bottom);
    wmf.Box(0, 0, c.right / 2, c.bottom, 0xFF0000, 0);
    wmf.Box(c.right / 2, 0, c.right, c.bottom, 0x0000FF, 2);
    Picture picture = Load("halves.wmf", wmf.File());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    // The middle of each half is read, so rounding at the seam does not matter.
    EXPECT_EQ(picture->At(c.width / 4, c.height / 2), 0xFF0000u);
    EXPECT_EQ(picture->At(c.width * 3 / 4, c.height / 2), 0x0000FFu);
  }
}

// The records' window maps onto the frame: a drawing keeps its place, and a window twice
// the frame's extent shows it at half the scale, on the white page.
TEST_F(Win32_Loader, MetafileDrawingKeepsItsPlaceInTheFrame) {
  Metafile wmf;
  wmf.left = 100, wmf.top = 100, wmf.right = 1540, wmf.bottom = 1540;
  wmf.Window(100, 100, 1440, 1440);
  // At 15 units to the pixel the box runs from (580 - 100) / 15 = 32 to (1060 - 100) / 15 = 64;
  // the points below lie two or three pixels either side of those edges.
  wmf.Box(580, 580, 1060, 1060, 0xFF0000, 0);
  Picture picture = Load("middle.wmf", wmf.File());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 96);
  for (auto [x, colour] : {std::pair{10, 0xFFFFFFu}, {29, 0xFFFFFFu}, {34, 0xFF0000u}, {48, 0xFF0000u},
                           {62, 0xFF0000u}, {67, 0xFFFFFFu}, {85, 0xFFFFFFu}})
    EXPECT_EQ(picture->At(x, 48), colour) << x;
  Metafile wide;
  wide.right = 1440, wide.bottom = 1440;
  // 2880 units over 96 pixels make 30 to the pixel, so the box of 1440 ends at pixel 48, between
  // the points 44 and 53.
  wide.Window(0, 0, 2880, 2880);
  wide.Box(0, 0, 1440, 1440, 0x00FF00, 0);
  Picture quarter = Load("quarter.wmf", wide.File());
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->At(20, 20), 0x00FF00u);
  EXPECT_EQ(quarter->At(44, 20), 0x00FF00u);
  EXPECT_EQ(quarter->At(53, 20), 0xFFFFFFu);
  EXPECT_EQ(quarter->At(70, 70), 0xFFFFFFu);
}

TEST_F(Win32_Loader, ArtworkBytesLoadInProcess) {
  // At 5 by 4 the whole picture lies in the first quadrant and is red.
  Bytes png = Pixbuf_File(5, 4, Quadrant_Colour, "png");
  Picture picture = platform::Load_Picture_Bytes(png.data(), png.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 5);
  EXPECT_EQ(picture->At(0, 0), 0xFF0000u);
  Bytes junk(100, 0x42);
  EXPECT_THROW(platform::Load_Picture_Bytes(junk.data(), junk.size()), platform::Run_Time_Error);
  EXPECT_THROW(platform::Load_Picture_Bytes(nullptr, 0), platform::Run_Time_Error);
}

Bytes With_Jpeg_Size(Bytes jpeg, int width, int height) {
  // Looks for the first frame header, baseline (0xC0) or progressive (0xC2). After the marker, the
  // length and the precision byte come height and then width, high byte first. Without such a
  // header the bytes come back unchanged.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      break;
    }
  return jpeg;
}

Bytes Cut(Bytes bytes, size_t keep) {
  // Without the minimum, resize would pad a shorter file with zeros.
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// A metafile record whose size word says more than the file holds.
Bytes Metafile_With_Overlong_Record() {
  Metafile wmf;
  wmf.Window(0, 0, 1440, 720);
  wmf.Record(0x041B, {720, 1440, 0, 0});
  Bytes file = wmf.File();
  size_t record = 22 + 18 + 10 + 10;  // after the header and the two window records
  // The size is little-endian and counts 16-bit words, so these three bytes claim 0xFFFFF words,
  // about 2 MB.
  file[record] = 0xFF, file[record + 1] = 0xFF, file[record + 2] = 0x0F;
  return file;
}

// A metafile whose header claims far more words than the file has.
Bytes Metafile_With_Overlong_Header() {
  Bytes file = Metafile().File();
  // The file's size in words stands 6 bytes into the standard header, which follows the 22 bytes
  // of the placeable one.
  for (int i = 0; i < 4; ++i) file[22 + 6 + size_t(i)] = 0x7F;
  return file;
}

TEST_F(Win32_Loader, DamagedTruncatedEmptyAndHostileFilesFailToLoad) {
  Bytes jpeg = Pixbuf_File(400, 300, Position_Colour, "jpeg");
  Bytes bmp = Bmp_File(64, 48, Position_Colour);
  Bytes gif = Quadrant_Gif();
  Bytes huge_bmp = Bmp_File(2, 2, Position_Colour);
  // Offsets 18 and 22 hold width and height, low byte first, and 0xEA60 is 60000; the pixel data
  // is still that of a 2 by 2 picture.
  for (int i : {18, 22}) huge_bmp[size_t(i)] = 0x60, huge_bmp[size_t(i) + 1] = 0xEA;  // 60000 x 60000
  Bytes rle_bomb = huge_bmp;
  // Sets 8 bits per pixel and run-length compression. Such data may rightly be far shorter than
  // the picture, so the file's length alone does not contradict the size.
  rle_bomb[28] = 8, rle_bomb[30] = 1;
  Bytes huge_gif = Gif_File(60000, 60000, Quadrant_Palette(), {{0, 0, 4, 4, [](int, int) { return uint8_t(1); }}});
  Bytes zero_gif = Gif_File(0, 0, Quadrant_Palette(), {});
  Metafile no_inch;
  no_inch.inch = 0;
  Metafile vast;
  // One unit to the inch makes the frame 32767 inches a side, over three million pixels at 96 to
  // the inch.
  vast.right = 32767, vast.bottom = 32767, vast.inch = 1;
  Bytes unplaced = Metafile().File();
  unplaced.erase(unplaced.begin(), unplaced.begin() + 22);  // no placeable header: no size of its own
  // A little-endian TIFF header whose directory, at offset 8, has no entries.
  Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty.jpg", {}},
      {"text.jpg", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
      {"zeros.bmp", Bytes(4096, 0)},
      {"cut.jpg", Cut(jpeg, jpeg.size() * 3 / 5)},
      {"header_only.jpg", Cut(jpeg, 200)},
      {"half.bmp", Cut(bmp, bmp.size() / 2)},
      {"half.gif", Cut(gif, gif.size() / 2)},
      {"huge.bmp", huge_bmp},
      {"bomb.bmp", rle_bomb},
      {"huge.gif", huge_gif},
      {"zero.gif", zero_gif},
      {"huge.jpg", With_Jpeg_Size(jpeg, 60000, 60000)},
      {"just_over.jpg", With_Jpeg_Size(jpeg, 9000, 9000)},
      {"no_inch.wmf", no_inch.File()},
      {"vast.wmf", vast.File()},
      {"half.wmf", Cut(Metafile().File(), 30)},
      {"overlong_record.wmf", Metafile_With_Overlong_Record()},
      {"unplaced.wmf", unplaced},
      {"tagged.jpg", tiff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The number must match exactly: a file that loads gives 0 and fails here, as does one refused
    // with another error.
    EXPECT_EQ(Failure(c.name, c.bytes), platform::Err_Invalid_Picture);
  }
  // The player reads no further than the records go, whatever the header claims.
  Picture claimed = Load("overlong_header.wmf", Metafile_With_Overlong_Header());
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Width(), 96);
}

TEST_F(Win32_Loader, MissingFilesFoldersAndDevicesAreNotPictures) {
  using platform::From_Utf8;
  EXPECT_EQ(Failure_Of(From_Utf8(folder.Path_Of("missing.jpg"))), platform::Err_File_Not_Found);
  EXPECT_EQ(Failure_Of(u""), platform::Err_File_Not_Found);
  // The explicit length keeps the NUL inside the text; a plain literal would end after the "a".
  EXPECT_EQ(Failure_Of(platform::Text(u"a\0b.jpg", 7)), platform::Err_Bad_File_Name);
  // The folder exists, so the answer is an invalid picture and not a missing file.
  EXPECT_EQ(Failure_Of(From_Utf8(folder.Folder("folder.jpg"))), platform::Err_Invalid_Picture);
  for (const char16_t* device : {u"NUL", u"CON", u"\\\\.\\NUL"}) {
    SCOPED_TRACE(platform::To_Utf8(device));
    int error = Failure_Of(device);
    // Either error will do for a device name, but loading it, which gives 0, will not.
    EXPECT_TRUE(error == platform::Err_Invalid_Picture || error == platform::Err_File_Not_Found) << error;
  }
}

// A pipe's server would see a client the moment the loader opened the name.
TEST_F(Win32_Loader, PipeNamedLikeAPictureIsNeverOpened) {
  const wchar_t* name = L"\\\\.\\pipe\\vortan-picture-test.jpg";
  // PIPE_NOWAIT lets ConnectNamedPipe below answer at once; a blocking pipe would wait there for a
  // client and hang the test.
  HANDLE pipe = CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  EXPECT_NE(Failure_Of(reinterpret_cast<const char16_t*>(name)), 0);
  // The call fails with or without a client, so the error code decides: a connected client would
  // give ERROR_PIPE_CONNECTED, and one that had come and gone ERROR_NO_DATA.
  EXPECT_FALSE(ConnectNamedPipe(pipe, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_LISTENING));  // no client ever came
  CloseHandle(pipe);
}

}  // namespace
}  // namespace vortan::testing
