// The entry of the Windows unit tests. The picture loader starts the program it runs in as
// its decoder, so this program is also the decoder; a test can make that decoder misbehave
// in the ways a broken system decoder would, which the shipped program has no way to ask for.
#include <gtest/gtest.h>
#include "platform/common/picture_wire.h"
#include "platform/win32/pictures/sandbox.h"
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool Put(const void* data, size_t size) {
  DWORD put = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, DWORD(size), &put, nullptr) && put == size;
}

// A 2x2 picture's answer, cut or padded to `pixel_bytes` bytes of rows.
void Answer(uint32_t width, uint32_t height, size_t pixel_bytes) {
  platform::picture_wire::Header header = platform::picture_wire::Header_Of(int(width), int(height));
  std::vector<unsigned char> rows(pixel_bytes, 0x5A);
  Put(&header, sizeof header);
  if (!rows.empty()) Put(rows.data(), rows.size());
}

// Whether this process runs in a job. (Wine keeps a job's limits but does not report them;
// that the job ends its decoder shows in the tests of a decoder that falls silent.)
bool Confined() {
  BOOL in_job = FALSE;
  return IsProcessInJob(GetCurrentProcess(), nullptr, &in_job) && in_job;
}

// The misbehaviour named by VORTAN_TEST_DECODER; the real decoder when none is named.
int Play_Decoder() {
  wchar_t mode[32] = L"";
  GetEnvironmentVariableW(L"VORTAN_TEST_DECODER", mode, 32);
  std::wstring named = mode;
  constexpr size_t whole = 2 * 2 * 4;
  if (named == L"crash") *static_cast<volatile int*>(nullptr) = 1;
  if (named == L"silent") Sleep(INFINITE);
  if (named == L"oversized") Answer(40000, 2, 0), Sleep(INFINITE);
  if (named == L"short") return Answer(2, 2, whole - 4), 0;
  if (named == L"trailing") return Answer(2, 2, whole + 4), 0;
  if (named == L"failing") return Answer(2, 2, whole), 1;
  if (named == L"sound") return Answer(2, 2, whole), 0;
  if (named == L"confined") return Confined() ? (Answer(2, 2, whole), 0) : 1;
  return platform::win32_pictures::Run_As_Decoder();
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::win32_pictures::Started_As_Decoder()) return Play_Decoder();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
