// SPDX-License-Identifier: MIT
#include "startup_failure.h"

#include "failure.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace quadsolve::shell {

std::string application_error_text(std::string_view class_name, std::string_view module,
                                   std::uintptr_t address, std::string_view message,
                                   std::size_t pointer_bytes) {
  std::string hex(2 * pointer_bytes, '0');
  for (std::size_t i = hex.size(); i-- > 0 && address != 0; address >>= 4U) {
    hex[i] = "0123456789ABCDEF"[address & 0xFU];
  }
  std::string text = "Exception ";
  text.append(class_name).append(" in module ").append(module).append(" at ").append(hex);
  text.append(".\r\n").append(report_text(message)).append("\r\n");
  return text;
}

namespace {

std::string class_name_of(const std::exception &e) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

} // namespace

std::optional<std::string> startup_failure(const std::function<void()> &step,
                                           std::string_view module, std::uintptr_t address,
                                           std::size_t pointer_bytes) {
  std::string class_name;
  std::string message;
  try {
    step();
    return std::nullopt;
  } catch (const Failure &e) {
    class_name = e.kind_name();
    message = e.message();
  } catch (const std::exception &e) {
    class_name = class_name_of(e);
    message = e.what();
  } catch (...) {
    class_name = "Exception";
    message = "Unknown failure";
  }
  return application_error_text(class_name, module, address, message, pointer_bytes);
}

} // namespace quadsolve::shell
