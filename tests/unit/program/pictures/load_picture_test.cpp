// The picture loader: the four formats at their right sizes, and every kind of bad file
// turned into a load failure without hanging, crashing or swelling.
#include <cstring>
#include "support/picture_files.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/error_of.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using platform::Picture;

class Loader : public Fake_Program {
 protected:
  Picture Load(const std::string& name, const Bytes& bytes) {
    return platform::Load_Picture(platform::From_Utf8(folder.Write(name, bytes)));
  }
  // The error number a load raises, 0 when it loads.
  int Failure(const std::string& name, const Bytes& bytes) {
    return Error_Of([&] { Load(name, bytes); });
  }
  Temp_Folder folder;
};

Pixel Quadrant_Colour(int x, int y) {
  static const Pixel colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  return colours[(x >= 8) + 2 * (y >= 6)];
}

std::vector<Pixel> Quadrant_Palette() { return {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}; }

Bytes Quadrant_Gif() {
  return Gif_File(16, 12, Quadrant_Palette(),
                  {{0, 0, 16, 12, [](int x, int y) { return uint8_t(1 + (x >= 8) + 2 * (y >= 6)); }}});
}

// Each colour within a JPEG's error of the one drawn.
bool Near(Pixel a, Pixel b, int tolerance = Jpeg_Fixture_Error) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(Loader, EachFormatLoadsAtItsOwnSizeWithItsPixels) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool exact;
  } cases[] = {
      {"quadrants.bmp", Bmp_File(16, 12, Quadrant_Colour), true},
      {"quadrants.gif", Quadrant_Gif(), true},
      {"quadrants.jpg", Pixbuf_File(16, 12, Quadrant_Colour, "jpeg"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = Load(c.name, c.bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 16);
    ASSERT_EQ(picture->Height(), 12);
    for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 9}, {13, 9}}) {
      if (c.exact) EXPECT_EQ(picture->At(x, y), Quadrant_Colour(x, y)) << x << "," << y;
      else EXPECT_TRUE(Near(picture->At(x, y), Quadrant_Colour(x, y))) << x << "," << y;
    }
  }
}

TEST_F(Loader, FormatIsKnownByContentNotByName) {
  Picture picture = Load("really_a_jpeg.bmp", Pixbuf_File(30, 20, Quadrant_Colour, "jpeg"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 30);
  Picture gif = Load("really_a_gif.wmf", Quadrant_Gif());
  EXPECT_EQ(gif->At(13, 9), 0xFFFF00u);
}

TEST_F(Loader, AnimatedGifGivesItsFirstFrameOnItsLogicalScreen) {
  auto solid = [](uint8_t index) { return [index](int, int) { return index; }; };
  // A small first frame in the middle of a larger screen, then a full frame of another colour.
  Bytes gif = Gif_File(20, 10, Quadrant_Palette(), {{5, 2, 10, 6, solid(1)}, {0, 0, 20, 10, solid(3)}});
  Picture picture = Load("animation.gif", gif);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->Height(), 10);
  EXPECT_EQ(picture->At(10, 5), 0xFF0000u);
  EXPECT_EQ(picture->At(1, 1), 0x000000u);  // outside the first frame: transparent, shown black
}

// A placeable metafile is its frame in inches times the screen's pixels per inch, and
// its drawing lands where Windows would put it, not stretched to fill the picture.
TEST_F(Loader, PlaceableMetafileMeasuresItsFrameAtTheScreensResolution) {
  struct Case {
    int right, bottom, inch;
    double twips_per_pixel;
    int width, height;
  } cases[] = {
      {1440, 720, 1440, 15, 96, 48},  // 1 x 0.5 inch at 96 per inch
      {720, 360, 720, 15, 96, 48},    // the same in half the units
      {1440, 720, 1440, 12, 120, 60}, // a 120-per-inch screen
      {1000, 1000, 576, 15, 167, 167},// 166.67 rounds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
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
    EXPECT_EQ(picture->At(c.width / 4, c.height / 2), 0xFF0000u);
    EXPECT_EQ(picture->At(c.width * 3 / 4, c.height / 2), 0x0000FFu);
  }
}

TEST_F(Loader, MetafileDrawingKeepsItsPlaceInTheFrame) {
  // A 1-inch square frame with a red square in its middle third, on the white page.
  Metafile wmf;
  wmf.left = 100, wmf.top = 100, wmf.right = 1540, wmf.bottom = 1540;
  wmf.Window(100, 100, 1440, 1440);
  wmf.Box(580, 580, 1060, 1060, 0xFF0000, 0);
  Picture picture = Load("middle.wmf", wmf.File());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 96);
  EXPECT_EQ(picture->At(48, 48), 0xFF0000u);
  EXPECT_EQ(picture->At(10, 10), 0xFFFFFFu);
  EXPECT_EQ(picture->At(85, 85), 0xFFFFFFu);
  EXPECT_EQ(picture->At(34, 48), 0xFF0000u);
  EXPECT_EQ(picture->At(29, 48), 0xFFFFFFu);
  EXPECT_EQ(picture->At(62, 48), 0xFF0000u);
  EXPECT_EQ(picture->At(67, 48), 0xFFFFFFu);
  // A window twice the frame's extent shows the same drawing at half the scale.
  Metafile wide;
  wide.right = 1440, wide.bottom = 1440;
  wide.Window(0, 0, 2880, 2880);
  wide.Box(0, 0, 1440, 1440, 0x00FF00, 0);
  Picture quarter = Load("quarter.wmf", wide.File());
  EXPECT_EQ(quarter->At(20, 20), 0x00FF00u);
  EXPECT_EQ(quarter->At(44, 20), 0x00FF00u);
  EXPECT_EQ(quarter->At(53, 20), 0xFFFFFFu);
  EXPECT_EQ(quarter->At(70, 70), 0xFFFFFFu);
}

TEST_F(Loader, ArtworkBytesLoadInProcess) {
  Bytes png = Pixbuf_File(5, 4, Quadrant_Colour, "png");
  Picture picture = platform::Load_Picture_Bytes(png.data(), png.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 5);
  EXPECT_EQ(picture->At(0, 0), 0xFF0000u);
  Bytes junk(100, 0x42);
  EXPECT_THROW(platform::Load_Picture_Bytes(junk.data(), junk.size()), platform::Run_Time_Error);
  EXPECT_THROW(platform::Load_Picture_Bytes(nullptr, 0), platform::Run_Time_Error);
}

// Sets the width and height a JPEG's frame header announces.
Bytes With_Jpeg_Size(Bytes jpeg, int width, int height) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      break;
    }
  return jpeg;
}

Bytes Cut(Bytes bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// A metafile whose bitmap record announces a huge bitmap: libwmf would allocate for it.
Bytes Metafile_With_Huge_Bitmap() {
  Metafile wmf;
  wmf.Window(0, 0, 1440, 720);
  std::vector<int> record = {0x0020, 0x00CC, 0, 30000, 30000, 0, 0, 720, 1440, 0, 0};
  for (int v : {40, 0, 30000, 0, 30000, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) record.push_back(v);
  for (int i = 0; i < 16; ++i) record.push_back(0x7777);
  wmf.Record(0x0F43, record);
  return wmf.File();
}

TEST_F(Loader, DamagedTruncatedEmptyAndHostileFilesFailToLoad) {
  Bytes jpeg = Pixbuf_File(400, 300, Position_Colour, "jpeg");
  Bytes bmp = Bmp_File(64, 48, Position_Colour);
  Bytes gif = Quadrant_Gif();
  Bytes huge_bmp = Bmp_File(2, 2, Position_Colour);
  for (int i : {18, 22}) huge_bmp[size_t(i)] = 0x60, huge_bmp[size_t(i) + 1] = 0xEA;  // 60000 x 60000
  Bytes rle_bomb = huge_bmp;
  rle_bomb[28] = 8, rle_bomb[30] = 1;  // 8-bit run-length: a few bytes would fill 3.6 gigapixels
  Bytes huge_gif = Gif_File(60000, 60000, Quadrant_Palette(), {{0, 0, 4, 4, [](int, int) { return uint8_t(1); }}});
  Bytes zero_gif = Gif_File(0, 0, Quadrant_Palette(), {});
  Metafile no_inch;
  no_inch.inch = 0;
  Metafile vast;  // 32767 units at 1 per inch: 3 million pixels a side
  vast.right = 32767, vast.bottom = 32767, vast.inch = 1;
  Bytes tiff = Pixbuf_File(8, 8, Quadrant_Colour, "tiff");
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty.jpg", {}},
      {"text.jpg", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
      {"zeros.bmp", Bytes(4096, 0)},
      {"cut.jpg", Cut(jpeg, jpeg.size() * 3 / 5)},  // libjpeg would finish it in grey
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
      {"tagged.jpg", tiff},  // a format the picture boxes do not take
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Failure(c.name, c.bytes), platform::Err_Invalid_Picture);
  }
  // A metafile's broken bitmap record is skipped like any other record libwmf cannot play.
  Picture rest = Load("huge_bitmap.wmf", Metafile_With_Huge_Bitmap());
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->Width(), 96);
}

}  // namespace
}  // namespace vortan::testing
