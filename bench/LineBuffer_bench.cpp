// Line framing of 64 KiB chunks of short relay lines, with and without decoding, against the
// floor of any framing: one memchr + memcpy pass over the same bytes.

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

#include "TesselCore/relay/LineBuffer.h"

namespace {

using tessel::MacRelay::LineBuffer;
using tessel::MacRelay::Message;

constexpr std::size_t chunkSize = 65536;

// A 64 KiB chunk of typical phone-to-desktop lines, cut mid-line at its end like real reads.
std::string makeChunk() {
  std::string chunk;
  for (std::int64_t id = 1; chunk.size() < chunkSize; ++id) {
    chunk += Message{Message::Text{id, "こんにちは", std::nullopt}}.encoded();
    chunk += Message{Message::Key{id, "return"}}.encoded();
  }
  chunk.resize(chunkSize);
  return chunk;
}

void BM_LineBufferFeed(benchmark::State& state) {
  const std::string chunk = makeChunk();
  LineBuffer buffer;
  std::size_t messages = 0;
  for (auto _ : state) {
    messages += buffer.feed(chunk).size();
  }
  benchmark::DoNotOptimize(messages);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
  state.counters["msgs/s"] =
      benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineBufferFeed);

// The framing alone, without decoding the lines.
void BM_LineBufferFraming(benchmark::State& state) {
  const std::string chunk = makeChunk();
  LineBuffer buffer;
  std::size_t lines = 0;
  for (auto _ : state) {
    buffer.feedLines(chunk, [&](std::string_view line) {
      benchmark::DoNotOptimize(line.data());
      ++lines;
    });
  }
  benchmark::DoNotOptimize(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_LineBufferFraming);

// Splitting the same bytes into lines and copying each out, with no decoding.
void BM_MemchrMemcpyFloor(benchmark::State& state) {
  const std::string chunk = makeChunk();
  std::string pending;
  char line[chunkSize];
  for (auto _ : state) {
    pending.append(chunk);
    std::size_t consumed = 0;
    while (const void* found =
               std::memchr(pending.data() + consumed, '\n', pending.size() - consumed)) {
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - pending.data());
      std::memcpy(line, pending.data() + consumed, end - consumed);
      benchmark::DoNotOptimize(line);
      consumed = end + 1;
    }
    pending.erase(0, consumed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_MemchrMemcpyFloor);

} // namespace
