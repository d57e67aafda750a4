// The libraries of the optional services: a missing library or function leaves its table
// absent, and a table is filled once however often it is asked for.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/linux/system/dynamic_library.h"

namespace {

using platform::linux_system::Dynamic_Library;
using platform::linux_system::Library_Table;

struct Maths {
  double (*cos)(double) = nullptr;
};

int fills = 0;

bool Fill_Maths(Maths& table) {
  ++fills;
  Dynamic_Library library("libm.so.6");
  return library.Opened() && library.Find(table.cos, "cos");
}

bool Fill_Missing(Maths& table) {
  ++fills;
  Dynamic_Library library("libm.so.6");
  return library.Opened() && library.Find(table.cos, "no_such_function_in_libm");
}

TEST(DynamicLibrary, FindsFunctionsOfALibraryAndOfWhatItDependsOn) {
  Dynamic_Library library("libm.so.6");
  ASSERT_TRUE(library.Opened());
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(library.Find(cosine, "cos"));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // libm needs the C library; a lookup through libm reaches it.
  size_t (*length)(const char*) = nullptr;
  ASSERT_TRUE(library.Find(length, "strlen"));
  EXPECT_EQ(length("storm"), 5u);
}

TEST(DynamicLibrary, MissingLibraryOrFunctionFindsNothing) {
  Dynamic_Library missing("libvortan-no-such-library.so.9");
  EXPECT_FALSE(missing.Opened());
  double (*function)(double) = &std::cos;
  EXPECT_FALSE(missing.Find(function, "cos"));
  EXPECT_EQ(function, nullptr);
}

TEST(DynamicLibrary, ATableIsFilledOnceAndAbsentWhenItCouldNotBe) {
  fills = 0;
  const Maths* table = Library_Table<Maths, Fill_Maths>();
  ASSERT_NE(table, nullptr);
  EXPECT_DOUBLE_EQ(table->cos(0.0), 1.0);
  EXPECT_EQ((Library_Table<Maths, Fill_Maths>()), table);
  EXPECT_EQ(fills, 1);

  EXPECT_EQ((Library_Table<Maths, Fill_Missing>()), nullptr);
  EXPECT_EQ((Library_Table<Maths, Fill_Missing>()), nullptr);
  EXPECT_EQ(fills, 2);
}

}  // namespace
