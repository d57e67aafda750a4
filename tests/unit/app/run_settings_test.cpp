// The settings given on the command line for one run: the program reads them as if the file
// held them, the file's other keys still count, and the file itself is never changed by them.
#include <gtest/gtest.h>
#include <string>
#include "platform/common/settings_overrides.h"
#include "platform/runtime.h"
#include "app/front_door.h"
#include "settings/settings.h"
#include "support/fake_program.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

class RunSettings : public Fake_Program {
 protected:
  void SetUp() override {
    Fake_Program::SetUp();
    fake.app_path = program.Text();
  }
  void TearDown() override {
    platform::settings_overrides::Clear();
    platform::Set_Settings_Folder({});
  }
  void Apply(const std::vector<std::string>& arguments) {
    front_door::Reading reading = front_door::Read_Arguments(arguments, nullptr);
    ASSERT_EQ(reading.outcome, front_door::Reading::Run) << reading.error;
    front_door::Apply_Settings(reading.run, Settings_File());
  }
  Temp_Folder program, pictures;
};

TEST_F(RunSettings, StandInForTheFilesValuesAndLeaveTheFileAlone) {
  pictures.Write("a.bmp", "not read here");
  std::string music = pictures.Write("tune.wav");
  // Sequential, own size, speed 40, a missing folder, music from a file, .gif disabled.
  std::string file = "[Section]\r\n\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE= 0\r\n\x89\xE6\x91\x9C\x82\xCC\xBB\xB2\xBD\xDE= 0\r\n"
                     "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=/nowhere\r\n\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x31= 0\r\n"
                     "\x42\x47\x4D\x8B\xE6\x95\xAA= 2\r\n\x42\x47\x4D\xCC\xA7\xB2\xD9=" + music + "\r\n"
                     "\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 40\r\n";
  program.Write("Vortan.ini", file);
  Apply({"--speed", "90", "--folder", pictures.Path(), "--random", "--fit", "--no-music"});
  Load_Settings();
  EXPECT_EQ(Vortan_B.North_Speed, 90);
  EXPECT_EQ(Vortan_B.Pic_Folder, pictures.Text());
  EXPECT_EQ(Vortan_B.Pic_Change, 1);
  EXPECT_EQ(Vortan_B.Pic_Size, 1);
  EXPECT_EQ(Sound_02.BGM_Kind, 0);
  EXPECT_EQ(Vortan_B.Pic_Kind[1], 0);  // not given: the file's own value
  EXPECT_EQ(Vortan_B.File_Count, 1);   // the catalogue comes from the given folder
  EXPECT_EQ(program.Read("Vortan.ini"), file);
}

// A run's folder is never stored: a name outside code page 932 reaches the catalogue whole.
TEST_F(RunSettings, AFolderOfAnyNameFillsTheCatalogue) {
  std::string folder = pictures.Folder("Urlaub Österreich");
  pictures.Write("Urlaub Österreich/Ö.bmp", "not read here");
  Apply({"--root", "--folder", folder});
  Load_Settings();
  EXPECT_EQ(Vortan_B.Pic_Folder, platform::From_Utf8(folder));
  EXPECT_EQ(Vortan_B.File_Count, 1);
}

TEST_F(RunSettings, WithoutSwitchesTheFileAloneCounts) {
  program.Write("Vortan.ini", "[Section]\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 40\r\n");
  Apply({"/s"});
  Load_Settings();
  EXPECT_EQ(Vortan_B.North_Speed, 40);
  EXPECT_EQ(Vortan_B.Pic_Change, 0);
}

// The entry hands the settings folder down (an installed program's is the user's own): the file
// there is read, the run's switches stand in for its keys, and the one beside the program is not.
TEST_F(RunSettings, TheFileIsReadInTheSettingsFolderHandedDown) {
  Temp_Folder own;
  own.Write("Vortan.ini", "[Section]\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 40\r\n");
  program.Write("Vortan.ini", "[Section]\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 70\r\n");
  platform::Set_Settings_Folder(own.Text());
  Apply({"--fit"});
  Load_Settings();
  EXPECT_EQ(Vortan_B.North_Speed, 40);
  EXPECT_EQ(Vortan_B.Pic_Size, 1);
}

}  // namespace
}  // namespace vortan::testing
