// OpenSSL 3 marks its low-level Blowfish calls deprecated; they are the baseline wanted here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "crypto/BlowfishContext.h"

namespace {

constexpr std::size_t kBufferSize = 64 << 20;
constexpr char kKey[] = "kwzrtp37";

std::vector<std::uint8_t>& Buffer() {
    static std::vector<std::uint8_t> buffer = [] {
        std::vector<std::uint8_t> bytes(kBufferSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 131 + 7);
        return bytes;
    }();
    return buffer;
}

void EncipherBuffer(benchmark::State& state) {
    dorimo::BlowfishContext context;
    context.setKey(kKey);
    std::vector<std::uint8_t>& buffer = Buffer();
    for (auto _ : state) {
        context.encipherBuffer(buffer.data(), buffer.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(buffer.size()));
}

void OpenSslEcbEncrypt(benchmark::State& state) {
    BF_KEY schedule;
    BF_set_key(&schedule, sizeof kKey - 1, reinterpret_cast<const unsigned char*>(kKey));
    std::vector<std::uint8_t>& buffer = Buffer();
    for (auto _ : state) {
        for (std::size_t at = 0; at < buffer.size(); at += 8) {
            BF_ecb_encrypt(buffer.data() + at, buffer.data() + at, &schedule, BF_ENCRYPT);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(buffer.size()));
}

BENCHMARK(EncipherBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(OpenSslEcbEncrypt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
