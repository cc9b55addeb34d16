// Small holders for the imaging component's COM objects and the apartment
// they live in, so that every path out of an encoder releases what it made.
#pragma once

#include <objbase.h>

namespace host {

template <typename T>
struct ComPtr {
  T* Pointer = nullptr;
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (Pointer != nullptr) Pointer->Release();
  }
  T** operator&() { return &Pointer; }
  T* operator->() const { return Pointer; }
};

struct ComApartment {
  HRESULT Result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ComApartment() = default;
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(Result)) CoUninitialize();
  }
};

}  // namespace host
