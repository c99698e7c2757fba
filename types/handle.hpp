#pragma once
// Owners for what C interfaces hand out: a descriptor, a pointer to free, a source id, a
// reference to drop. Each releases what it holds on every way out, so early returns and
// exceptions leak nothing.
#include <utility>

namespace types {

// Owns one value and gives it to `Release` when it goes, unless the value is `Empty`. Moves;
// never copies.
template <typename T, auto Release, T Empty = T{}>
class Handle {
 public:
  Handle() = default;
  explicit Handle(T value) : value_(value) {}
  Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, Empty)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, Empty));
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  T get() const { return value_; }
  explicit operator bool() const { return value_ != Empty; }

  // Gives up ownership without releasing.
  T release() { return std::exchange(value_, Empty); }

  // Releases what is held now and holds `value` instead.
  void reset(T value = Empty) {
    const T old = std::exchange(value_, value);
    if (old != Empty) Release(old);
  }

 private:
  T value_ = Empty;
};

// Holds one counted reference to a `T`: copies take another with `Ref`, and each holder
// drops its own with `Unref`.
template <typename T, auto Ref, auto Unref>
class RefHandle {
 public:
  RefHandle() = default;
  // Takes over a reference the caller owns (what a *_new() function answers).
  explicit RefHandle(T* owned) : object_(owned) {}
  // Takes a reference of its own to an object someone else holds.
  static RefHandle Retain(T* borrowed) {
    if (borrowed != nullptr) Ref(borrowed);
    return RefHandle(borrowed);
  }

  RefHandle(const RefHandle& other) : object_(other.object_) {
    if (object_ != nullptr) Ref(object_);
  }
  RefHandle(RefHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  RefHandle& operator=(RefHandle other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefHandle() { reset(); }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Gives up this holder's reference without dropping it.
  T* release() { return std::exchange(object_, nullptr); }

  void reset() {
    if (T* old = std::exchange(object_, nullptr)) Unref(old);
  }

 private:
  T* object_ = nullptr;
};

}  // namespace types
