#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace qv {

// The reader's state values are loosely typed: empty, a whole number or a string, taking the kind of whatever is
// assigned. Only the few operations the handlers use exist here.
class LooseValue {
  public:
    LooseValue() = default;
    LooseValue(std::int32_t number) : value_(number) {}
    LooseValue(std::string text) : value_(std::move(text)) {}
    LooseValue(const char* text) : value_(std::string(text)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNumber() const { return std::holds_alternative<std::int32_t>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }

    // Empty counts as 0. Wraps rather than overflowing; no real press count gets there.
    LooseValue operator+(std::int32_t constant) const;
    LooseValue operator-(std::int32_t constant) const;
    // Two strings join, the left one first.
    LooseValue operator+(const LooseValue& text) const;

    bool operator==(std::int32_t constant) const;
    bool operator<(std::int32_t constant) const;

    // The number held; empty reads as 0. Only for values that hold a number or nothing.
    std::int32_t Number() const;
    // The string held; empty reads as "". Only for values that hold a string or nothing.
    const std::string& Text() const;

    bool operator==(const LooseValue&) const = default;

  private:
    std::variant<std::monostate, std::int32_t, std::string> value_;
};

// The one-character string of a character code.
LooseValue Chr(int code);

}  // namespace qv
