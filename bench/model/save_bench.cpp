// Speed of the save file: save and load of a full roster with a large log, and load time against log size.
#include "model/save_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

stavHry fullState(std::size_t logBytes) {
    stavHry s;
    for (int i = 0; i < 10; ++i) {
        s.hraci.pridajHraca("Hráč " + std::to_string(i + 1), i % 2);
        s.hraci.getHrac(i).body = 1000 * i;
    }
    const std::string line = "Počítač 3 hádže: 1 5 5 2 3 6, odkladá 1 5 5 = 200 bodov\r\n";
    while (s.logAutomatu.size() + line.size() <= logBytes) {
        s.logAutomatu += line;
    }
    s.logAutomatu.append(logBytes - s.logAutomatu.size(), '.');
    return s;
}

std::filesystem::path benchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("tambrel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole save as the game does it at quit (encode, temporary file, fsync, rename) and the whole load
// at the next start (read, decode, map), ten players and a 1 MB log.
void BM_SaveFileThenLoadFile(benchmark::State& st) {
    const stavHry state = fullState(1 << 20);
    auto dir = benchFolder();
    for (auto _ : st) {
        if (auto problem = model::writeStateFile(dir / model::saveFileName, state)) {
            st.SkipWithError(problem->c_str());
            break;
        }
        auto loaded = model::loadFromFolder(dir);
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileThenLoadFile)->Unit(benchmark::kMillisecond);

// The two file operations apart: the save is bound by fsync, which waits for the disk.
void BM_SaveFile(benchmark::State& st) {
    const stavHry state = fullState(1 << 20);
    auto dir = benchFolder();
    for (auto _ : st) {
        if (auto problem = model::writeStateFile(dir / model::saveFileName, state)) {
            st.SkipWithError(problem->c_str());
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& st) {
    auto dir = benchFolder();
    if (auto problem = model::writeStateFile(dir / model::saveFileName, fullState(1 << 20))) {
        st.SkipWithError(problem->c_str());
    }
    for (auto _ : st) {
        auto loaded = model::loadFromFolder(dir);
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// The same in memory only, without the disk: encode then decode.
void BM_EncodeThenDecode(benchmark::State& st) {
    const stavHry state = fullState(1 << 20);
    for (auto _ : st) {
        auto back = model::decodeState(model::encodeState(state));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_EncodeThenDecode)->Unit(benchmark::kMillisecond);

// The two halves of the above.
void BM_Encode(benchmark::State& st) {
    const stavHry state = fullState(1 << 20);
    for (auto _ : st) {
        auto bytes = model::encodeState(state);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& st) {
    const std::string bytes = model::encodeState(fullState(1 << 20));
    for (auto _ : st) {
        auto back = model::decodeState(bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// Load time against the size of the log: 1 KB, 100 KB, 10 MB.
void BM_DecodeByLogSize(benchmark::State& st) {
    const std::string bytes = model::encodeState(fullState(static_cast<std::size_t>(st.range(0))));
    for (auto _ : st) {
        auto back = model::decodeState(bytes);
        benchmark::DoNotOptimize(back);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes.size()));
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_DecodeByLogSize)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(10 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A crafted file of 20 MB of empty string records (six bytes each): refused at the object limit of a save
// file, after its first few hundred records, however long the file is.
void BM_RefuseFloodOfEmptyStrings(benchmark::State& st) {
    std::string flood("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17);
    for (std::int32_t id = 1; flood.size() < (20u << 20); ++id) {
        flood += '\x06';
        flood.append(reinterpret_cast<const char*>(&id), 4);
        flood += '\x00';
    }
    flood += '\x0b';
    for (auto _ : st) {
        auto back = model::decodeState(flood);
        if (back.ok()) {
            st.SkipWithError("the flood was accepted");
            break;
        }
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_RefuseFloodOfEmptyStrings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
