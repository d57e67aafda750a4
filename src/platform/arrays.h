// The runtime's arrays: fixed lower bound 0, upper bound set by ReDim, every index checked.
#pragma once
#include <vector>
#include "errors.h"

namespace platform {

template <class T>
class Vb_Array {
 public:
  // ReDim: a fresh array with indices 0 to upper; a negative upper bound empties it.
  void ReDim(long upper) {
    Check_Bound(upper);
    items_.assign(size_t(upper + 1), T());
    dimensioned_ = true;
  }
  // ReDim Preserve: keeps the entries that fit the new bounds.
  void ReDim_Preserve(long upper) {
    Check_Bound(upper);
    items_.resize(size_t(upper + 1));
    dimensioned_ = true;
  }
  long Upper_Bound() const {
    if (!dimensioned_) Raise(Err_Subscript);
    return long(items_.size()) - 1;
  }
  T& operator()(long index) {
    if (index < 0 || size_t(index) >= items_.size()) Raise(Err_Subscript);
    return items_[size_t(index)];
  }
  const T& operator()(long index) const {
    if (index < 0 || size_t(index) >= items_.size()) Raise(Err_Subscript);
    return items_[size_t(index)];
  }
  // Direct access to entries low..high for algorithms that need iterators (bounds checked).
  T* Begin_At(long index) { return &(*this)(index); }

 private:
  static void Check_Bound(long upper) {
    if (upper < -1 || upper > 0x7FFFFFF) Raise(Err_Subscript);
  }
  std::vector<T> items_;
  bool dimensioned_ = false;
};

}  // namespace platform
