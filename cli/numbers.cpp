#include "cli/numbers.h"

#include <charconv>
#include <limits>
#include <type_traits>

template <typename T>
NumberStatus ParseInteger(std::string_view s, T& value) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // from_chars takes no "+" and, for an unsigned type, no "-": the sign is
  // handled here, so only digits may remain.
  if (s.empty() || s[0] < '0' || s[0] > '9') return NumberStatus::NotNumber;
  using U = std::make_unsigned_t<T>;
  U magnitude = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (end != s.data() + s.size()) {
    // Digits followed by something else; digits that overflow are read to
    // their end first, so this is never a number.
    return NumberStatus::NotNumber;
  }
  if (error == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  if constexpr (std::is_signed_v<T>) {
    const U limit =
        negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    if (magnitude > limit) return NumberStatus::OutOfRange;
    value = negative ? T(0 - magnitude) : T(magnitude);
  } else {
    if (negative && magnitude != 0) return NumberStatus::OutOfRange;
    value = magnitude;
  }
  return NumberStatus::Ok;
}

template NumberStatus ParseInteger<long long>(std::string_view, long long&);
template NumberStatus ParseInteger<std::uint64_t>(std::string_view, std::uint64_t&);
