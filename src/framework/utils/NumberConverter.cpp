#include "framework/utils/NumberConverter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace rh {

static_assert(sizeof(mp_limb_t) == sizeof(uint64_t) && GMP_NAIL_BITS == 0, "one GMP limb must be a uint64_t");

namespace {

constexpr uint64_t POW10[20] = {1ull,
                                10ull,
                                100ull,
                                1000ull,
                                10000ull,
                                100000ull,
                                1000000ull,
                                10000000ull,
                                100000000ull,
                                1000000000ull,
                                10000000000ull,
                                100000000000ull,
                                1000000000000ull,
                                10000000000000ull,
                                100000000000000ull,
                                1000000000000000ull,
                                10000000000000000ull,
                                100000000000000000ull,
                                1000000000000000000ull,
                                10000000000000000000ull};

// Scaled values below this are held exactly by a single-precision float, so the float step of the unit text
// (value / 100 as a float, written with two decimals) gives exactly the integer quotient's digits.
constexpr uint64_t FLOAT_EXACT_LIMIT = 1ull << 24;

// Powers of ten up to this exponent are kept once computed.
constexpr size_t MAX_CACHED_POWER = 4096;

struct Scratch {
    mpz_class quotient;
    mpz_class power;
    std::vector<mpz_class> powers;
};

Scratch& GetScratch() {
    static Scratch scratch;
    return scratch;
}

std::string& Separator() {
    static std::string separator = ".";
    return separator;
}

const mpz_class& PowerOfTen(size_t exponent) {
    Scratch& s = GetScratch();
    if (exponent > MAX_CACHED_POWER) {
        mpz_ui_pow_ui(s.power.get_mpz_t(), 10, exponent);
        return s.power;
    }
    if (s.powers.size() <= exponent) s.powers.resize(exponent + 1);
    mpz_class& p = s.powers[exponent];
    if (sgn(p) == 0) mpz_ui_pow_ui(p.get_mpz_t(), 10, exponent);
    return p;
}

int DecimalLength(uint64_t x) {
    int len = 1;
    while (len < 20 && x >= POW10[len])
        ++len;
    return len;
}

// Unit index of a number with `length` digits: 4 to 6 digits are thousands, 7 to 9 millions, and so on.
long long UnitIndex(long long length) {
    long long u = length / 3;
    if (length % 3 == 0 && length > 5) --u;
    return u;
}

// Appends `digits` with a comma after every three digits from the right.
void AppendGroupedDigits(std::string& out, std::string_view digits) {
    const size_t n = digits.size();
    if (n <= 3) {
        out.append(digits);
        return;
    }
    size_t first = n % 3 == 0 ? 3 : n % 3;
    out.append(digits.substr(0, first));
    for (size_t i = first; i < n; i += 3) {
        out += ',';
        out.append(digits.substr(i, 3));
    }
}

void AppendGrouped(std::string& out, uint64_t value) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    AppendGroupedDigits(out, std::string_view(buf, static_cast<size_t>(end - buf)));
}

// Appends `scaled` / 100 with up to two decimals, trailing zeros and a bare separator dropped.
void AppendHundredths(std::string& out, uint64_t scaled) {
    AppendGrouped(out, scaled / 100);
    const unsigned frac = static_cast<unsigned>(scaled % 100);
    if (frac == 0) return;
    out += Separator();
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
}

// The float step for scaled values too large for a float to hold exactly (only reached when a caller passes a
// length shorter than the number): the float is written with seven significant digits and at most two
// decimals, as the number format does for single-precision values.
void AppendHundredthsAsFloat(std::string& out, const mpz_class& scaled) {
    const float value = static_cast<float>(scaled.get_d()) / 100.0f;
    if (!std::isfinite(value)) {
        Log::Warning("Number too large for its unit; written in full");
        mpz_class whole = scaled / 100;
        AppendGroupedDigits(out, whole.get_str());
        return;
    }
    // d.dddddde+X; the value is at least 2^24 / 100, so X is at least 5 and at most one decimal remains.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6).ptr;
    std::string_view sci(buf, static_cast<size_t>(end - buf));
    size_t ePos = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string mantissa;
    mantissa += sci[0];
    mantissa.append(sci.substr(2, ePos - 2));
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    std::string whole = mantissa.substr(0, std::min(intDigits, mantissa.size()));
    if (whole.size() < intDigits) whole.append(intDigits - whole.size(), '0');
    std::string frac = intDigits < mantissa.size() ? mantissa.substr(intDigits, 2) : std::string();
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    AppendGroupedDigits(out, whole);
    if (!frac.empty()) {
        out += Separator();
        out += frac;
    }
}

void AppendUnit(std::string& out, long long u) {
    static constexpr const char* FIRST_UNITS[] = {"", "K", "M", "B", "T"};
    if (u <= 0) return;
    if (u < 5) {
        out += FIRST_UNITS[u];
        return;
    }
    const long long k = u - 5;
    out.append(static_cast<size_t>(k / 26 + 2), static_cast<char>('A' + k % 26));
}

void AppendWord(std::string& out, uint64_t scaled, long long u) {
    AppendHundredths(out, scaled);
    out += ' ';
    AppendUnit(out, u);
}

}  // namespace

int NumberConverter::GetMaxLength(NumberLengthType lengthType) {
    switch (lengthType) {
        case NumberLengthType::Medium:
            return 6;
        case NumberLengthType::Long:
            return 9;
        case NumberLengthType::VeryLong:
            return 12;
        default:
            return 3;
    }
}

std::string NumberConverter::ToStringN0(const BigInteger& bigInt, NumberLengthType lengthType) {
    const int maxLength = GetMaxLength(lengthType);
    mpz_srcptr v = bigInt.Raw().get_mpz_t();
    std::string out;
    if (mpz_sgn(v) < 0) out += '-';

    if (mpz_size(v) <= 1) {
        const uint64_t magnitude = mpz_size(v) == 0 ? 0 : mpz_getlimbn(v, 0);
        const int length = DecimalLength(magnitude);
        if (length <= maxLength) {
            AppendGrouped(out, magnitude);
        } else {
            const long long u = UnitIndex(length);
            AppendWord(out, magnitude / POW10[3 * u - 2], u);
        }
        return out;
    }

    // Twenty digits or more, beyond every digit limit: only the leading digits matter. The size estimate is
    // exact or one too large; the leading six digits tell which.
    const size_t estimate = mpz_sizeinbase(v, 10);
    const size_t shift = estimate - 6;
    mpz_ptr q = GetScratch().quotient.get_mpz_t();
    mpz_tdiv_q(q, v, PowerOfTen(shift).get_mpz_t());
    const uint64_t leading = mpz_getlimbn(q, 0);
    const long long length = static_cast<long long>(leading >= POW10[5] ? estimate : estimate - 1);
    const long long u = UnitIndex(length);
    // 3u - 2 leaves three to five digits; it is never below the shift.
    AppendWord(out, leading / POW10[3 * u - 2 - static_cast<long long>(shift)], u);
    return out;
}

std::string NumberConverter::FormatBigNumberWithComma(std::string_view numberStr) {
    const size_t signLength = !numberStr.empty() && numberStr[0] == '-' ? 1 : 0;
    std::string out;
    out.reserve(numberStr.size() + numberStr.size() / 3);
    out.append(numberStr.substr(0, signLength));
    AppendGroupedDigits(out, numberStr.substr(signLength));
    return out;
}

std::string NumberConverter::FormatBigNumberToWord(int length, int maxLength, const BigInteger& number) {
    const long long digits = static_cast<long long>(number.DigitCount());
    if (length < 1) {
        Log::Warningf("Number length {} is not a length; using the {} digits of the number", length, digits);
        length = static_cast<int>(digits);
    }
    const long long u = UnitIndex(length);
    const long long exponent = 3 * u - 2;
    mpz_class& q = GetScratch().quotient;
    if (exponent > digits) {
        q = 0;  // the unit exceeds the number
    } else if (exponent >= 0) {
        mpz_tdiv_q(q.get_mpz_t(), number.Raw().get_mpz_t(), PowerOfTen(static_cast<size_t>(exponent)).get_mpz_t());
    } else {
        mpz_mul(q.get_mpz_t(), number.Raw().get_mpz_t(), PowerOfTen(static_cast<size_t>(-exponent)).get_mpz_t());
    }
    std::string out;
    if (sgn(q) < 0) out += '-';
    mpz_abs(q.get_mpz_t(), q.get_mpz_t());
    if (mpz_cmp_ui(q.get_mpz_t(), FLOAT_EXACT_LIMIT) < 0) {
        AppendHundredths(out, mpz_get_ui(q.get_mpz_t()));
    } else {
        AppendHundredthsAsFloat(out, q);
    }
    out += ' ';
    AppendUnit(out, u);
    return out;
}

std::string NumberConverter::GetUnit(int a) {
    std::string out;
    AppendUnit(out, a);
    return out;
}

std::string NumberConverter::ConvertToString(int number) {
    if (number < 0) {
        Log::Warningf("No unit letters for {}", number);
        return {};
    }
    std::string out;
    AppendUnit(out, static_cast<long long>(number) + 5);
    return out;
}

void NumberConverter::SetDecimalSeparator(std::string_view separator) {
    if (separator.empty()) {
        Log::Warningf("Empty decimal separator ignored; keeping '{}'", Separator());
        return;
    }
    Separator() = separator;
}

const std::string& NumberConverter::DecimalSeparator() {
    return Separator();
}

}  // namespace rh
