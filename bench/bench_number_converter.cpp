// Display text of big numbers against GMP's own decimal conversion of the same numbers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "framework/utils/NumberConverter.h"

namespace {

// A fixed number with the given count of digits, none of them zero.
rh::BigInteger NumberWithDigits(int digits) {
    std::string text;
    unsigned x = 12345;
    for (int i = 0; i < digits; ++i) {
        x = x * 1103515245u + 12345u;
        text += static_cast<char>('1' + (x >> 16) % 9);
    }
    return *rh::BigInteger::TryParse(text);
}

void BM_NumberConverter(benchmark::State& state) {
    const rh::BigInteger n = NumberWithDigits(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = rh::NumberConverter::ToStringN0(n, rh::NumberLengthType::Short);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NumberConverter)->Arg(30)->Arg(100)->Arg(300);

void BM_GmpToString(benchmark::State& state) {
    const rh::BigInteger n = NumberWithDigits(static_cast<int>(state.range(0)));
    std::vector<char> buffer(mpz_sizeinbase(n.Raw().get_mpz_t(), 10) + 2);
    for (auto _ : state) {
        mpz_get_str(buffer.data(), 10, n.Raw().get_mpz_t());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GmpToString)->Arg(30)->Arg(100)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
