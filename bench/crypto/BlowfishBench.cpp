// OpenSSL 3 marks its low-level Blowfish calls deprecated; they are the baseline wanted here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "crypto/BlowfishContext.h"

namespace {

// 64 << 20 is 67,108,864 bytes, a whole number of 8-byte Blowfish blocks. The OpenSSL loop relies
// on that: it steps by 8 and handles a full block each time, so a size that is not a multiple of 8
// would run past the end.
constexpr std::size_t kBufferSize = 64 << 20;
constexpr char kKey[] = "kwzrtp37";

// Filled on the first call and then shared by all four benchmarks, which transform it in place and
// never restore it. Later runs therefore work on whatever earlier ones left, which is fine for
// timing because Blowfish does the same steps for any data.
std::vector<std::uint8_t>& Buffer() {
    static std::vector<std::uint8_t> buffer = [] {
        std::vector<std::uint8_t> bytes(kBufferSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 131 + 7);
        return bytes;
    }();
    return buffer;
}

using BufferFunction = void (dorimo::BlowfishContext::*)(void*, std::size_t) const;

// The method is a template argument, so the call target is fixed at compile time and one body
// serves both directions.
template <BufferFunction crypt>
void OurBuffer(benchmark::State& state) {
    dorimo::BlowfishContext context;
    context.setKey(kKey);
    std::vector<std::uint8_t>& buffer = Buffer();
    for (auto _ : state) {
        (context.*crypt)(buffer.data(), buffer.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(buffer.size()));
}

template <int direction>
void OpenSslEcb(benchmark::State& state) {
    BF_KEY schedule;
    // sizeof counts the terminating zero of the literal, so one is taken off to pass only the 8
    // key characters.
    BF_set_key(&schedule, sizeof kKey - 1, reinterpret_cast<const unsigned char*>(kKey));
    std::vector<std::uint8_t>& buffer = Buffer();
    for (auto _ : state) {
        for (std::size_t at = 0; at < buffer.size(); at += 8) {
            BF_ecb_encrypt(buffer.data() + at, buffer.data() + at, &schedule, direction);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(buffer.size()));
}

BENCHMARK(OurBuffer<&dorimo::BlowfishContext::encipherBuffer>)
    ->Name("encipherBuffer/64MiB")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(OpenSslEcb<BF_ENCRYPT>)
    ->Name("OpenSSL_BF_ecb_encrypt/64MiB")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(OurBuffer<&dorimo::BlowfishContext::decipherBuffer>)
    ->Name("decipherBuffer/64MiB")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(OpenSslEcb<BF_DECRYPT>)
    ->Name("OpenSSL_BF_ecb_decrypt/64MiB")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
