// Libraries only some settings need (sound, audio CDs, picture decoders) are opened on first
// use: a storm without them neither maps them nor pays for their start-up.
#pragma once

namespace platform::linux_system {

// A shared library found by its soname. Functions are looked up in it and in the libraries
// it depends on; a library or function that is missing makes the table that wanted it absent.
class Dynamic_Library {
 public:
  explicit Dynamic_Library(const char* soname);
  bool Opened() const { return handle_ != nullptr; }

  template <typename Function>
  bool Find(Function*& function, const char* name) const {
    function = reinterpret_cast<Function*>(Address_Of(name));
    return function != nullptr;
  }

 private:
  void* Address_Of(const char* name) const;
  void* handle_ = nullptr;
};

// The table `Fill` makes, made on the first call: null when it could not be filled.
template <typename Table, bool (*Fill)(Table&)>
const Table* Library_Table() {
  static Table table;
  static const bool filled = Fill(table);
  return filled ? &table : nullptr;
}

}  // namespace platform::linux_system

// A table member typed from the library's own declaration of the function.
#define VORTAN_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
// One lookup of a Fill function, with `library` and `table` in scope.
#define VORTAN_LIBRARY_FIND(name) &&library.Find(table.name, #name)

// The functions FUNCTIONS(F) lists, looked up in the library `soname` on first use:
// Name_Table() is null when the library or one of them is missing; Name() is for code that
// runs only once Name_Table() answered.
#define VORTAN_LIBRARY_TABLE(Name, soname, FUNCTIONS)                                    \
  struct Name##_Library {                                                                \
    FUNCTIONS(VORTAN_LIBRARY_MEMBER)                                                     \
  };                                                                                     \
  inline bool Fill_##Name(Name##_Library& table) {                                       \
    ::platform::linux_system::Dynamic_Library library(soname);                          \
    return library.Opened() FUNCTIONS(VORTAN_LIBRARY_FIND);                              \
  }                                                                                      \
  inline const Name##_Library* Name##_Table() {                                          \
    return ::platform::linux_system::Library_Table<Name##_Library, Fill_##Name>();      \
  }                                                                                      \
  inline const Name##_Library& Name() { return *Name##_Table(); }
