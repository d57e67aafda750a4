// The picture stage's Next_Picture: the layout on Master at own size and fitted, the walk
// through the play order, and a saver that goes on past pictures that cannot be loaded.
#include <algorithm>
#include <set>
#include "catalogue/catalogue.h"
#include "support/picture_files.h"
#include "platform/pump.h"
#include "saver/vortan_s.h"
#include "support/fake_program.h"
#include "support/quiet_saver.h"

namespace vortan::testing {
namespace {

using platform::Surface;

constexpr Pixel Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00, White = 0xFFFFFF;

class NextPictureTest : public Fake_Program {
 protected:
  // The catalogue in sequence: File_List(i) is the i-th path.
  void Catalogue(const std::vector<std::string>& paths) {
    Vortan_B.File_Count = int16_t(paths.size());
    Vortan_B.File_List.ReDim(long(paths.size()));
    Vortan_B.Play_Order.ReDim(long(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) {
      Vortan_B.File_List(long(i + 1)) = platform::From_Utf8(paths[i]);
      Vortan_B.Play_Order(long(i + 1)) = int16_t(i + 1);
    }
  }
  std::string Solid(const std::string& name, Pixel colour) {
    return folder.Write(name, Bmp_File(8, 8, [colour](int, int) { return colour; }));
  }
  static Pixel Centre(const Surface& s) { return s.At(s.Width() / 2, s.Height() / 2); }
  Temp_Folder folder;
};

TEST_F(NextPictureTest, OwnSizeIsCentredAndCutEquallyWhenLarger) {
  struct Case {
    int w, h, x, y;
  } cases[] = {{640, 480, 192, 144}, {641, 481, 192, 144}, {643, 483, 190, 142}, {1100, 800, -38, -16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetUp();
    Quiet_Saver saver;  // Master white: the last picture's leftovers
    Catalogue({folder.Write("numbered.bmp", Bmp_File(c.w, c.h, Position_Colour))});
    Vortan_B.Pic_Size = 0;
    saver.Next_Picture();
    const Surface& master = saver.Master.Backing();
    // Where the picture's pixel (px, py) lands, or black beside it.
    auto at = [&](int px, int py) { return master.At(c.x + px, c.y + py); };
    int left = std::max(0, -c.x), top = std::max(0, -c.y);
    EXPECT_EQ(at(left, top), Position_Colour(left, top));
    EXPECT_EQ(at(c.w - 1 - left, c.h - 1 - top), Position_Colour(c.w - 1 - left, c.h - 1 - top));
    if (c.x > 0) {
      EXPECT_EQ(at(-1, 0), 0u);
      EXPECT_EQ(at(c.w, c.h - 1), 0u);
      EXPECT_EQ(at(0, -1), 0u);
      EXPECT_EQ(master.At(0, 0), 0u);
    }
  }
}

TEST_F(NextPictureTest, FittedFollowsThePicturesOwnOrientationInsideABlackFrame) {
  struct Case {
    int w, h, x, y, fw, fh;
  } cases[] = {{640, 480, 4, 4, 1016, 760},
               {480, 640, 228, 4, 568, 760},
               {500, 500, 132, 4, 760, 760},
               {1000, 900, 4, -73, 1016, 914}};  // F_h = 921.6: taller than the screen, cut
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetUp();
    Quiet_Saver saver;  // Master white: the last picture's leftovers
    Catalogue({folder.Write("numbered.bmp", Bmp_File(c.w, c.h, Position_Colour))});
    Vortan_B.Pic_Size = 1;
    saver.Next_Picture();
    EXPECT_TRUE(Logged("SetStretchBltMode 3"));
    EXPECT_TRUE(Logged("StretchBlt " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                       std::to_string(c.fw) + "x" + std::to_string(c.fh) + " from 0,0 " +
                       std::to_string(c.w) + "x" + std::to_string(c.h)));
    const Surface& master = saver.Master.Backing();
    // Master pixel (mx, my) inside the stretched box shows the picture's pixel under its centre.
    auto shows = [&](int mx, int my) {
      return Position_Colour(Under_Centre(mx - c.x, c.w, c.fw), Under_Centre(my - c.y, c.h, c.fh));
    };
    int top = std::max(c.y, 0), bottom = std::min(c.y + c.fh, 768) - 1;
    int right = c.x + c.fw - 1;
    EXPECT_EQ(master.At(c.x, top), shows(c.x, top));
    EXPECT_EQ(master.At(right, bottom), shows(right, bottom));
    EXPECT_EQ(master.At(c.x + c.fw / 3, (top + bottom) / 2), shows(c.x + c.fw / 3, (top + bottom) / 2));
    for (int frame_x : {c.x - 4, c.x - 1, right + 1, right + 4}) EXPECT_EQ(master.At(frame_x, top), 0u);
    if (c.y > 0) {
      EXPECT_EQ(master.At(c.x, c.y - 1), 0u);
    }
  }
}

TEST_F(NextPictureTest, TwoPicturesInSequenceAlternate) {
  Quiet_Saver saver;
  Catalogue({Solid("a.bmp", Red), Solid("b.bmp", Blue)});
  Pixel shown[] = {Red, Blue, Red, Blue, Red};
  int16_t index_after[] = {1, 0, 1, 0, 1};
  for (int call = 0; call < 5; ++call) {
    saver.Next_Picture();
    EXPECT_EQ(Centre(saver.Master.Backing()), shown[call]) << call;
    EXPECT_EQ(saver.Pic_Index, index_after[call]) << call;
  }
}

TEST_F(NextPictureTest, RandomOrderShowsEveryPictureOnceBeforeANewOrder) {
  Quiet_Saver saver;
  const Pixel colours[] = {Red, Blue, Green, White, 0x808080};
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) paths.push_back(Solid("p" + std::to_string(i) + ".bmp", colours[i]));
  Catalogue(paths);
  Vortan_B.Pic_Change = 1;
  Make_Order();
  for (int round = 0; round < 4; ++round) {
    std::set<Pixel> seen;
    for (int call = 0; call < 5; ++call) {
      saver.Next_Picture();
      seen.insert(Centre(saver.Master.Backing()));
    }
    EXPECT_EQ(seen.size(), 5u) << round;
    EXPECT_EQ(saver.Pic_Index, 0) << round;
  }
}

TEST_F(NextPictureTest, PictureThatCannotBeLoadedLeavesMasterBlackAndPassesTheError) {
  Quiet_Saver saver;
  Catalogue({folder.Write("broken.jpg", Bytes(300, 0x5A)), Solid("good.bmp", Red)});
  EXPECT_THROW(saver.Next_Picture(), platform::Run_Time_Error);
  EXPECT_EQ(saver.Pic_Index, 1);
  EXPECT_EQ(Centre(saver.Master.Backing()), 0u);
  EXPECT_EQ(saver.Master.Backing().At(0, 0), 0u);
  saver.Next_Picture();
  EXPECT_EQ(Centre(saver.Master.Backing()), Red);
}

// Layouts of good (G) and damaged (B) files: each turn shows its own picture, a damaged one
// black, and the order goes on past the last file wherever the damaged ones stand.
TEST_F(NextPictureTest, DamagedFilesAreBlackForTheirOwnTurnOnlyInEitherOrder) {
  const Pixel colours[] = {Red, Blue, Green};
  for (const char* layout : {"BGG", "GBG", "GGB", "GB", "BG", "BBB"}) {
    for (int16_t order : {0, 1}) {
      SCOPED_TRACE(std::string(layout) + (order ? " random" : " sequential"));
      SetUp();
      Quiet_Saver saver;
      std::vector<std::string> paths;
      std::multiset<Pixel> round_shows;
      for (size_t i = 0; layout[i]; ++i) {
        std::string name = "p" + std::to_string(i);
        bool good = layout[i] == 'G';
        paths.push_back(good ? Solid(name + ".bmp", colours[i]) : folder.Write(name + ".jpg", Bytes(64, 0x5A)));
        round_shows.insert(good ? colours[i] : 0u);
      }
      Catalogue(paths);
      Vortan_B.Pic_Change = order;
      Make_Order();
      for (int round = 0; round < 3; ++round) {
        std::multiset<Pixel> shown;
        for (size_t turn = 0; turn < paths.size(); ++turn) {
          platform::Resume_Next([&] { saver.Next_Picture(); });
          Pixel centre = Centre(saver.Master.Backing());
          if (order == 0) {
            EXPECT_EQ(centre, layout[turn] == 'G' ? colours[turn] : 0u) << round << "/" << turn;
          }
          shown.insert(centre);
        }
        EXPECT_EQ(shown, round_shows) << round;
        EXPECT_EQ(saver.Pic_Index, 0) << round;
      }
    }
  }
}

// The whole saver on a small screen with the fastest storms: each storm is 48 passes and a
// 630-pump reveal. A key ends it after `storms` storm ends.
class SaverRun : public NextPictureTest {
 protected:
  struct Seen {
    bool ended;
    long long storm_ends;
    Pixel display, master;
    int16_t pic_index;
  };
  Seen Run(const std::vector<std::string>& paths, int storms) {
    SetUp();
    Catalogue(paths);
    fake.screen_width = 64, fake.screen_height = 48;
    Vortan_B.North_Speed = 100;
    Vortan_B.Pic_Size = 0;
    // However long the pictures take to decode (the wait pumps meanwhile), the key comes in
    // the storm after the chosen storm end.
    if (storms == 0) fake.Key_After("ShowWindow Vortan_Main", 1, 20, 'Q');
    else fake.Key_After("Sleep 1000", storms, 20, 'Q');
    Seen seen{};
    Vortan_S saver;
    seen.ended = Saver_Runs_To_End(saver);
    seen.storm_ends = std::count(fake.log.begin(), fake.log.end(), "Sleep 1000");
    seen.display = Centre(*saver.Display.Get_Picture());
    seen.master = Centre(saver.Master.Backing());
    seen.pic_index = saver.Pic_Index;
    return seen;
  }
};

TEST_F(SaverRun, DamagedFilesBetweenGoodOnesShowBlackAndTheStormsGoOn) {
  Bytes gif = Gif_File(8, 8, {0, Green}, {{0, 0, 8, 8, [](int, int) { return uint8_t(1); }}});
  gif.resize(gif.size() - 20);
  std::vector<std::string> paths = {Solid("1.bmp", Red), folder.Write("2.jpg", Bytes(1000, 0x33)),
                                    folder.Write("3.gif", gif), Solid("4.bmp", Blue)};
  const Pixel shown[] = {Red, 0, 0, Blue, Red, 0};
  for (int storms = 0; storms < 6; ++storms) {
    SCOPED_TRACE(storms);
    Seen seen = Run(paths, storms);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.storm_ends, storms);
    EXPECT_EQ(seen.display, shown[storms]);
  }
}

TEST_F(SaverRun, ADamagedFileLastInTheOrderLetsTheGoodOneComeBack) {
  std::vector<std::string> paths = {Solid("1.bmp", Red), folder.Write("2.bmp", Bytes())};
  const Pixel shown[] = {Red, 0, Red, 0, Red};
  for (int storms = 0; storms < 5; ++storms) {
    SCOPED_TRACE(storms);
    Seen seen = Run(paths, storms);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.display, shown[storms]);
  }
}

TEST_F(SaverRun, OnePictureIsLoadedOnceAndRevealedAgainAtEachStormsEnd) {
  Seen seen = Run({Solid("only.bmp", Green)}, 3);
  EXPECT_TRUE(seen.ended);
  EXPECT_EQ(seen.storm_ends, 3);
  EXPECT_EQ(seen.pic_index, 1);  // a second load would have run past the order
  EXPECT_EQ(seen.display, Green);
  EXPECT_EQ(seen.master, Green);
}

}  // namespace
}  // namespace vortan::testing
