// SPDX-License-Identifier: MIT
#include "accessible_names.h"

// The annotation service's GUIDs are defined here, not taken from a
// library.
#include <initguid.h>

#include <oleacc.h>

namespace quadsolve::shell::win32 {

namespace {

using CoInitializeExFunction = HRESULT(WINAPI *)(LPVOID, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI *)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *);
using CoUninitializeFunction = void(WINAPI *)();

template <class Function> Function function_of(HMODULE module, const char *name) {
  // Through the generic function type, as GetProcAddress's result is meant
  // to be converted.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

AccessibleNames::AccessibleNames() : ole_(LoadLibraryW(L"ole32.dll")) {
  if (ole_ == nullptr) {
    return;
  }
  const auto initialize = function_of<CoInitializeExFunction>(ole_, "CoInitializeEx");
  const auto create = function_of<CoCreateInstanceFunction>(ole_, "CoCreateInstance");
  if (initialize == nullptr || create == nullptr) {
    return;
  }
  // S_FALSE: already started on this thread, which still needs its own
  // CoUninitialize.
  com_started_ = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
  if (!com_started_) {
    return;
  }
  void *services = nullptr;
  if (SUCCEEDED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                       &services))) {
    services_ = static_cast<IAccPropServices *>(services);
  }
}

void AccessibleNames::clear() {
  if (services_ != nullptr) {
    MSAAPROPID name = PROPID_ACC_NAME;
    for (const HWND w : named_) {
      services_->ClearHwndProps(w, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    }
  }
  named_.clear();
}

AccessibleNames::~AccessibleNames() {
  // Names are cleared by their owner while the windows stand (clear()):
  // by now a handle may belong to another window.
  if (services_ != nullptr) {
    services_->Release();
  }
  if (com_started_) {
    if (const auto uninitialize = function_of<CoUninitializeFunction>(ole_, "CoUninitialize")) {
      uninitialize();
    }
  }
  if (ole_ != nullptr) {
    FreeLibrary(ole_);
  }
}

bool AccessibleNames::set(HWND window, const std::wstring &name) {
  if (services_ == nullptr ||
      FAILED(services_->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                       PROPID_ACC_NAME, name.c_str()))) {
    return false;
  }
  named_.push_back(window);
  return true;
}

} // namespace quadsolve::shell::win32
