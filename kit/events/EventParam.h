#pragma once
#include <string>
#include <variant>

namespace kit {

// The one untyped parameter of a bus event: nothing, a flag, a number or a text.
using EventParam = std::variant<std::monostate, bool, int, float, std::string>;

inline bool HasValue(const EventParam& p) { return !std::holds_alternative<std::monostate>(p); }
// The parameter as text, as a receiver that reads it "as text" sees it ("" for none).
std::string ParamText(const EventParam& p);

}  // namespace kit
