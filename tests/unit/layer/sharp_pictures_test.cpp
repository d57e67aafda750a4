// Sharp versions of pictures: found for the picture they were given for, and gone with it.
#include <gtest/gtest.h>
#include <memory>
#include "platform/common/sharp_pictures.h"

namespace {

using platform::Picture;
using platform::Surface;

TEST(SharpPictures, FoundForTheirPictureAndGoneWithIt) {
  Picture small = std::make_shared<const Surface>(4, 3);
  Picture sharp = std::make_shared<const Surface>(8, 6);
  Picture other = std::make_shared<const Surface>(4, 3);
  platform::Set_Sharp_Version(small, sharp);
  EXPECT_EQ(platform::Sharp_Version(small.get()), sharp);
  EXPECT_EQ(platform::Sharp_Version(other.get()), nullptr);
  EXPECT_EQ(platform::Sharp_Version(nullptr), nullptr);
  const Surface* gone = small.get();
  small.reset();
  EXPECT_EQ(platform::Sharp_Version(gone), nullptr);  // even if a new picture takes its place
}

}  // namespace
