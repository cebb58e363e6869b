// How a dialog control reaches the program's variable it edits: a getter and a setter, so that
// a control can stand for a plain variable, a fixed-width record field or anything else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vk::tk {

template <typename T>
struct Binding {
  std::function<T()> get;
  std::function<void(T)> set;
};

using TextBinding = Binding<std::string>;
using FlagBinding = Binding<bool>;
using ByteBinding = Binding<uint8_t>;

// A binding to a variable that outlives the dialog.
template <typename T>
Binding<T> Bind(T& variable) {
  return Binding<T>{[&variable] { return variable; }, [&variable](T value) { variable = value; }};
}

}  // namespace vk::tk
