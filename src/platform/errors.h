// Run-time errors and the three ways the program's procedures treat them:
// skip the failing statement, leave the block on the first failure, or pass it on.
#pragma once
#include <exception>
#include <utility>

namespace platform {

// Error numbers of the forms runtime that the program's procedures meet.
enum Error_Number : int {
  Err_Invalid_Call = 5,
  Err_Overflow = 6,
  Err_Out_Of_Memory = 7,
  Err_Subscript = 9,
  Err_Type_Mismatch = 13,
  Err_Bad_File_Name = 52,
  Err_File_Not_Found = 53,
  Err_File_Already_Open = 55,
  Err_Disk_Full = 61,
  Err_Permission_Denied = 70,
  Err_Path_Access = 75,
  Err_Path_Not_Found = 76,
  Err_Dll_Entry_Point = 453,
  Err_Invalid_Picture = 481,
};

// A run-time error: the only kind of failure the program's handlers swallow.
class Run_Time_Error : public std::exception {
 public:
  explicit Run_Time_Error(int number) : number_(number) {}
  int Number() const { return number_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  int number_;
};

[[noreturn]] inline void Raise(int number) { throw Run_Time_Error(number); }

// "On Error Resume Next" for one statement: a run-time error skips it and the caller goes on.
template <class Statement>
void Resume_Next(Statement&& statement) {
  try {
    std::forward<Statement>(statement)();
  } catch (const Run_Time_Error&) {
  }
}

// A block that is left on its first run-time error; answers whether it ran to its end.
template <class Block>
bool Leave_On_Error(Block&& block) {
  try {
    std::forward<Block>(block)();
    return true;
  } catch (const Run_Time_Error&) {
    return false;
  }
}

// A block whose run-time error goes to the caller only after `then` has run: bookkeeping
// that a failure must not skip.
template <class Block, class Then>
void Pass_On_After(Block&& block, Then&& then) {
  try {
    std::forward<Block>(block)();
  } catch (const Run_Time_Error&) {
    then();
    throw;
  }
  then();
}

// Passing an error to the caller needs no wrapper: the procedure simply does not catch it.
// Ending the program is never a Run_Time_Error, so none of the above can swallow it.

}  // namespace platform
