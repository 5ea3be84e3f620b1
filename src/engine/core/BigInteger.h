#pragma once
// Arbitrary-precision integer for money, costs, damage and hit points. A value type over GMP.
// Division truncates toward zero, like the integer division of the game's formulas.
#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(long value) : v_(value) {}  // NOLINT: implicit on purpose, like the numeric literals it stands for
    BigInteger(int value) : v_(static_cast<long>(value)) {}
    BigInteger(long long value) : v_(static_cast<long>(value)) {}
    BigInteger(unsigned long value) : v_(value) {}
    explicit BigInteger(const mpz_class& value) : v_(value) {}
    explicit BigInteger(mpz_class&& value) : v_(std::move(value)) {}

    // Decimal text: optional leading '-' or '+', then digits only. Anything else is no value.
    static std::optional<BigInteger> TryParse(std::string_view text);
    // Decimal text, or `fallback` when the text is not a number. `ok` tells which.
    static BigInteger ParseOr(std::string_view text, const BigInteger& fallback, bool* ok = nullptr);

    std::string ToString() const { return v_.get_str(10); }
    // Writes the decimal text into `out` (reusing its storage).
    void ToString(std::string& out) const;
    // Number of decimal digits of the absolute value (1 for zero).
    size_t DigitCount() const;

    static BigInteger Pow(const BigInteger& base, unsigned long exponent);
    static BigInteger Pow10(unsigned long exponent);

    int Sign() const { return sgn(v_); }
    bool IsZero() const { return sgn(v_) == 0; }
    bool FitsInt64() const;
    // Clamped to the int64 range.
    int64_t ToInt64() const;
    double ToDouble() const { return v_.get_d(); }

    const mpz_class& Raw() const { return v_; }
    mpz_class& Raw() { return v_; }

    BigInteger& operator+=(const BigInteger& o) { v_ += o.v_; return *this; }
    BigInteger& operator-=(const BigInteger& o) { v_ -= o.v_; return *this; }
    BigInteger& operator*=(const BigInteger& o) { v_ *= o.v_; return *this; }
    // Integer division truncated toward zero. Division by zero is an error in the log and gives 0.
    BigInteger& operator/=(const BigInteger& o);
    BigInteger& operator%=(const BigInteger& o);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
    BigInteger operator-() const { return BigInteger(mpz_class(-v_)); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return cmp(a.v_, b.v_) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    static BigInteger Min(const BigInteger& a, const BigInteger& b) { return a < b ? a : b; }
    static BigInteger Max(const BigInteger& a, const BigInteger& b) { return a < b ? b : a; }

private:
    mpz_class v_;
};

}  // namespace rh
