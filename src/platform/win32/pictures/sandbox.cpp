// The decoder process of the picture loader: started from this program's own file inside a
// job that caps its memory and processor time and ends it with the program; the rows come
// back through a pipe that the parent reads without blocking, so it can pump messages and
// give up on a decoder stuck waiting.
#ifndef UNICODE
#define UNICODE
#endif
// The layer's headers come first: Windows' own define some of the same names as macros.
#include "platform/common/picture_checks.h"
#include "platform/common/picture_wire.h"
#include "platform/win32/system/paths.h"
#include "sandbox.h"
#include <windows.h>
#include <shellapi.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::win32_pictures {
namespace {

constexpr wchar_t Decoder_Switch[] = L"--vortan-decode-picture";
constexpr DWORD Pipe_Bytes = 1 << 20;
// The decoder holds the whole file besides what decoding it takes.
constexpr unsigned long long Decoder_Memory_Bytes =
    picture_wire::Decoder_Memory_Bytes + (unsigned long long)picture_checks::Max_Raster_File_Bytes;
// Once the pipe has ended the decoder is only exiting; on a loaded system that can take more
// than a second, and a whole picture is not thrown away for it: the decode's own bound.
constexpr DWORD Exit_Wait_Ms = Picture_Decode_Seconds * 1000;

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  }
  void Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// ---- the parent's side ----

// The processor-time limit counts the decoder's own work (in 100 ns units), so a machine
// busy with other work only makes a decode slower, not a failure.
bool Confine(HANDLE job) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
                                            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = Picture_Decode_Seconds * 10'000'000LL;
  limits.ProcessMemoryLimit = SIZE_T(Decoder_Memory_Bytes);
  return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

// A one-way pipe of a name no one else holds: the parent's end reads overlapped, the
// decoder's end is inheritable.
bool Make_Pipe(Handle& reading, Handle& writing) {
  for (int attempt = 0; attempt < 4 && !reading; ++attempt) {
    LARGE_INTEGER stamp{};
    QueryPerformanceCounter(&stamp);
    wchar_t name[96];
    std::swprintf(name, 96, L"\\\\.\\pipe\\vortan-picture-%lu-%llx", GetCurrentProcessId(),
                  (unsigned long long)stamp.QuadPart + unsigned(attempt));
    reading.Reset(CreateNamedPipeW(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                   Pipe_Bytes, 0, nullptr));
    if (!reading) continue;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    writing.Reset(CreateFileW(name, GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr));
  }
  return reading && writing;
}

std::wstring Pixels_Per_Inch_Argument(double pixels_per_inch) {
  uint64_t bits;
  std::memcpy(&bits, &pixels_per_inch, sizeof bits);
  wchar_t text[24];
  std::swprintf(text, 24, L"%llx", (unsigned long long)bits);
  return text;
}

// The decoder, started suspended and let go only once it is in the job; its standard input
// is the picture file and its standard output the pipe, and it inherits nothing else.
Handle Start_Decoder(HANDLE job, HANDLE file, HANDLE pipe, double pixels_per_inch) {
  std::wstring program = win32_system::Program_Path();
  Handle input;
  HANDLE duplicate = nullptr;
  if (program.empty() ||
      !DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &duplicate, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return Handle();
  input.Reset(duplicate);
  std::wstring command = L"\"" + program + L"\" " + Decoder_Switch + L" " + Pixels_Per_Inch_Argument(pixels_per_inch);
  SIZE_T list_bytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
  std::vector<unsigned char> list_memory(list_bytes);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  HANDLE handles[2] = {input.Get(), pipe};
  if (!InitializeProcThreadAttributeList(list, 1, 0, &list_bytes)) return Handle();
  bool listed = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles,
                                          nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.Get();
  startup.StartupInfo.hStdOutput = pipe;
  startup.lpAttributeList = listed ? list : nullptr;
  PROCESS_INFORMATION started{};
  bool created = listed && CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                          CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                                          nullptr, nullptr, &startup.StartupInfo, &started);
  DeleteProcThreadAttributeList(list);
  if (!created) return Handle();
  Handle process(started.hProcess), thread(started.hThread);
  if (!AssignProcessToJobObject(job, process.Get())) {
    TerminateProcess(process.Get(), 1);
    return Handle();
  }
  ResumeThread(thread.Get());
  return process;
}

// The pipe's reading end, read overlapped into a buffer of its own so that a wait can end
// while a read is still under way. The decoder's exit also ends the pipe.
class Decoder_Source : public picture_wire::Source {
 public:
  Decoder_Source(HANDLE pipe, HANDLE process)
      : pipe_(pipe), process_(process), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), buffer_(Pipe_Bytes) {
    overlapped_.hEvent = event_.Get();
    if (!event_) Finish(Failed);
  }
  ~Decoder_Source() override {
    if (!pending_) return;
    CancelIoEx(pipe_, &overlapped_);
    DWORD got = 0;
    GetOverlappedResult(pipe_, &overlapped_, &got, TRUE);
  }
  Decoder_Source(const Decoder_Source&) = delete;
  Decoder_Source& operator=(const Decoder_Source&) = delete;

  bool Wait(int ms) override {
    if (held_ > 0 || ended_) return true;
    if (!pending_ && Start_Read()) return true;
    HANDLE objects[2] = {event_.Get(), process_};
    DWORD woke = WaitForMultipleObjects(2, objects, FALSE, DWORD(ms));
    if (woke == WAIT_TIMEOUT) return false;
    // Whatever the decoder wrote before it ended is in the pipe and completes the read.
    if (!Complete_Read() && woke != WAIT_OBJECT_0) Finish(0);
    return true;
  }

  long long Read(void* data, size_t size) override {
    if (held_ > 0) {
      size_t taken = std::min(size, held_);
      std::memcpy(data, buffer_.data() + offset_, taken);
      offset_ += taken, held_ -= taken;
      return (long long)taken;
    }
    return ended_ ? end_result_ : Nothing_Yet;
  }

 private:
  // Whether the read has finished at once (with bytes or with the end).
  bool Start_Read() {
    offset_ = 0;
    ResetEvent(event_.Get());
    if (ReadFile(pipe_, buffer_.data(), DWORD(buffer_.size()), nullptr, &overlapped_) ||
        GetLastError() == ERROR_IO_PENDING) {
      pending_ = true;
      return Complete_Read();
    }
    Finish(GetLastError() == ERROR_BROKEN_PIPE ? 0 : Failed);
    return true;
  }
  // Whether the read under way has completed.
  bool Complete_Read() {
    DWORD got = 0;
    if (GetOverlappedResult(pipe_, &overlapped_, &got, FALSE)) {
      pending_ = false;
      held_ = got;
      return true;
    }
    DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE) return false;
    pending_ = false;
    Finish(error == ERROR_BROKEN_PIPE ? 0 : Failed);
    return true;
  }
  void Finish(long long result) {
    if (pending_) {
      CancelIoEx(pipe_, &overlapped_);
      DWORD got = 0;
      GetOverlappedResult(pipe_, &overlapped_, &got, TRUE);
      pending_ = false;
    }
    ended_ = true;
    end_result_ = result;
  }

  HANDLE pipe_, process_;
  Handle event_;
  OVERLAPPED overlapped_{};
  std::vector<unsigned char> buffer_;
  size_t offset_ = 0, held_ = 0;
  bool pending_ = false, ended_ = false;
  long long end_result_ = 0;
};

bool Exited_Well(HANDLE process) {
  DWORD code = 1;
  return WaitForSingleObject(process, Exit_Wait_Ms) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code) &&
         code == 0;
}

// ---- the decoder's side ----

LONG WINAPI End_Quietly(EXCEPTION_POINTERS*) {
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

std::vector<std::wstring> Arguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> result;
  if (!arguments) return result;
  for (int i = 0; i < count; ++i) result.emplace_back(arguments[i]);
  LocalFree(arguments);
  return result;
}

double Pixels_Per_Inch_Of(const std::wstring& argument) {
  wchar_t* end = nullptr;
  uint64_t bits = std::wcstoull(argument.c_str(), &end, 16);
  double pixels_per_inch = 0;
  std::memcpy(&pixels_per_inch, &bits, sizeof bits);
  bool sound = end && *end == 0 && !argument.empty() && pixels_per_inch > 0 && pixels_per_inch < 1e5;
  return sound ? pixels_per_inch : 96.0;
}

bool Write_All(HANDLE out, const void* data, size_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(out, p, DWORD(std::min<size_t>(size, 1u << 30)), &put, nullptr) || put == 0) return false;
    p += put, size -= put;
  }
  return true;
}

}  // namespace

Picture Decode_In_Child(void* file, double pixels_per_inch) {
  Handle job(CreateJobObjectW(nullptr, nullptr));
  Handle reading, writing;
  if (!job || !Confine(job.Get()) || !Make_Pipe(reading, writing)) return nullptr;
  Handle process = Start_Decoder(job.Get(), file, writing.Get(), pixels_per_inch);
  writing.Close();  // the decoder holds the only writing end: its end is the pipe's
  if (!process) return nullptr;
  Picture picture;
  {
    Decoder_Source source(reading.Get(), process.Get());
    picture = picture_wire::Receive(source);
  }
  return picture && Exited_Well(process.Get()) ? picture : nullptr;
}  // closing the job ends a decoder that is still there

bool Started_As_Decoder() {
  std::vector<std::wstring> arguments = Arguments();
  return arguments.size() == 3 && arguments[1] == Decoder_Switch;
}

int Run_As_Decoder() {
  // A decoder that faults ends at once, without the system's report or a debugger.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(End_Quietly);
  try {
    std::vector<std::wstring> arguments = Arguments();
    if (arguments.size() != 3) return 1;
    Picture picture = Decode_File(GetStdHandle(STD_INPUT_HANDLE), Pixels_Per_Inch_Of(arguments[2]));
    if (!picture) return 1;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    picture_wire::Header header = picture_wire::Header_Of(picture->Width(), picture->Height());
    size_t bytes = size_t(picture->Width()) * size_t(picture->Height()) * sizeof(Pixel);
    return Write_All(out, &header, sizeof header) && Write_All(out, picture->Data(), bytes) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

}  // namespace platform::win32_pictures
