/*
 * Holds the parts of the number type that need more than one GMP call or a special case: checked
 * parsing, text output, digit counts, powers, clamping and division. Bad text and zero divisors
 * are dealt with before GMP sees them, because GMP raises a fatal arithmetic error on division by
 * zero.
 */
#include "engine/core/BigInteger.h"

#include <limits>

#include "engine/core/Log.h"

namespace rh {

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
    size_t i = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    // Turns away empty text and a lone sign, which also makes reading text[0] below valid.
    if (i >= text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    }
    // GMP rejects a leading '+', so hand it the digits with an optional '-'.
    std::string digits(text[0] == '+' ? text.substr(1) : text);
    BigInteger out;
    if (out.v_.set_str(digits, 10) != 0) return std::nullopt;
    return out;
}

BigInteger BigInteger::ParseOr(std::string_view text, const BigInteger& fallback, bool* ok) {
    auto parsed = TryParse(text);
    if (ok) *ok = parsed.has_value();
    return parsed ? *parsed : fallback;
}

void BigInteger::ToString(std::string& out) const {
    // Room for the digits plus a minus sign and the terminator. Since the estimate may be one too
    // large, the text is cut at its terminator afterwards.
    size_t cap = mpz_sizeinbase(v_.get_mpz_t(), 10) + 2;
    out.resize(cap);
    mpz_get_str(out.data(), 10, v_.get_mpz_t());
    out.resize(std::char_traits<char>::length(out.c_str()));
}

size_t BigInteger::DigitCount() const {
    // Zero needs its own answer: the check below would find 0 < 1 and return 0 digits.
    if (IsZero()) return 1;
    // mpz_sizeinbase may overshoot by one for base 10; check against the power of ten.
    size_t n = mpz_sizeinbase(v_.get_mpz_t(), 10);
    mpz_class absV = abs(v_);
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n - 1);
    // If the estimate for 99 is 3, p is 100 and 99 < 100 gives 2; for 100 it stays 3.
    return absV < p ? n - 1 : n;
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned long exponent) {
    BigInteger out;
    mpz_pow_ui(out.v_.get_mpz_t(), base.v_.get_mpz_t(), exponent);
    return out;
}

BigInteger BigInteger::Pow10(unsigned long exponent) {
    BigInteger out;
    mpz_ui_pow_ui(out.v_.get_mpz_t(), 10, exponent);
    return out;
}

bool BigInteger::FitsInt64() const { return v_.fits_slong_p(); }

int64_t BigInteger::ToInt64() const {
    if (v_.fits_slong_p()) return v_.get_si();
    return sgn(v_) < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    if (o.IsZero()) {
        Log::Error("BigInteger division by zero; result set to 0");
        v_ = 0;
        return *this;
    }
    mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.IsZero()) {
        Log::Error("BigInteger modulo by zero; result set to 0");
        v_ = 0;
        return *this;
    }
    // The remainder takes the sign of the dividend, matching the truncated quotient: -7 / 2 is -3
    // and -7 % 2 is -1.
    mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

}  // namespace rh
