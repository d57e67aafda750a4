// The error number a call raises through the runtime's errors, 0 when it raises none.
#pragma once
#include <functional>
#include "platform/errors.h"

namespace vortan::testing {

inline int Error_Of(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Run_Time_Error& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace vortan::testing
