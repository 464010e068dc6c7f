// Loading a statistics file of a million lines against a plain QTextStream
// line read of the same file, in the same run. Counters: lines per second of
// each side and ours / floor.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <memory>

#include "tova/LexiWordStatisticsData.h"
#include "tova/LexiWordStatisticsDataOperator.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kCharacters = 1000; // 1000 x 1000 pairs, one line each
const int kLines = kCharacters * kCharacters;

// Written once per run by our own save: CJK characters, as a real file of
// the application holds.
struct StatisticsFile
{
    StatisticsFile()
    {
        LexiWordStatisticsData data;
        for (int c = 0; c < kCharacters; ++c) {
            for (int next = 0; next < kCharacters; ++next)
                data.addStatisticsData(QChar(0x4e00 + c), QChar(0x4e00 + next), 1 + (c * 7919 + next * 104729) % 100000);
        }
        path = dir.filePath(QStringLiteral("statistics.txt"));
        LexiWordStatisticsDataOperator().saveToFile(path, &data);
    }

    QTemporaryDir dir;
    QString path;
};

const StatisticsFile& statisticsFile()
{
    static const StatisticsFile file;
    return file;
}

long long floorLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QTextStream stream(&file);
    QString line;
    long long lines = 0;
    while (stream.readLineInto(&line))
        ++lines;
    return lines;
}

void BM_LoadStatisticsFile_VsTextStreamReadLine(benchmark::State& state)
{
    const QString& path = statisticsFile().path;
    if (floorLines(path) != kLines) {
        state.SkipWithError("the statistics file was not written in full");
        return;
    }
    LexiWordStatisticsDataOperator loader;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        auto data = std::make_unique<LexiWordStatisticsData>();
        auto start = Clock::now();
        const bool loaded = loader.loadFromFile(path, data.get());
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();

        start = Clock::now();
        const long long lines = floorLines(path);
        floor += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(lines);
    }
    const double lines = static_cast<double>(state.iterations()) * kLines;
    state.counters["ours_lines_per_s"] = lines / ours;
    state.counters["floor_lines_per_s"] = lines / floor;
    state.counters["ratio"] = floor / ours;
}
BENCHMARK(BM_LoadStatisticsFile_VsTextStreamReadLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
