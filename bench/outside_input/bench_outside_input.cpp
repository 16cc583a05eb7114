// What outside input may cost: a live payload of some tens of kilobytes that inflates to
// 60 MiB of a list of zeros, the largest message that is still read, a nested pack of some
// hundred kilobytes whose inner entry is 512 MiB of zeros, and a nested pack of a real size.
// Each reports how far the peak resident memory rose above where it stood before its runs
// (peakGrowthMb); each should stay far under 100 MB.
//
// KELVARO_BENCH_SMOKE=1 makes the packs smaller for the CI smoke run: the hostile entry just
// past what an entry may unpack to, deflated fast.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zip.h>
#include <zlib.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "common/archive.h"
#include "network/socketio/live_connection.h"
#include "network/socketio/payload_inflate.h"
#include "zero_zip_source.h"

using namespace kelvaro;

namespace {

bool smoke() {
    const char *s = std::getenv("KELVARO_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

// The peak's rise over the resident memory at its start, after the memory freed before was
// given back, so that it is not taken again unseen.
class PeakWatch {
public:
    PeakWatch() {
        malloc_trim(0);
        m_before = bench::residentMb();
        bench::resetPeakResident();
    }
    double growthMb() const { return std::max(0.0, bench::peakResidentMb() - m_before); }

private:
    double m_before = 0;
};

Json payloadOf(const QByteArray &text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef *>(text.constData()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return Json::binary(std::move(out));
}

// Reads a payload as a live message is read; true when it was read.
bool readPayload(const Json &payload) {
    QString why;
    const std::optional<QByteArray> text = decodeSocketPayload(payload, &why);
    if (!text) return false;
    const std::optional<LiveMessage> message = readLiveMessage(*text, &why);
    benchmark::DoNotOptimize(message);
    return message.has_value();
}

void BM_HostileLivePayload(benchmark::State &state) {
    static const Json payload = [] {
        QByteArray text = "{\"content\":{\"type\":\"edit\",\"data\":[0";
        const QByteArray zeros = QByteArray(",0").repeated(4096);
        while (text.size() < 60 * 1024 * 1024) text += zeros;
        return payloadOf(text + "]},\"timestamp\":1}");
    }();
    PeakWatch peak;
    for (auto _ : state) {
        if (readPayload(payload)) state.SkipWithError("the hostile payload was read");
    }
    state.counters["payloadKb"] = double(payload.get_binary().size()) / 1024.0;
    state.counters["peakGrowthMb"] = peak.growthMb();
}
BENCHMARK(BM_HostileLivePayload)->Unit(benchmark::kMillisecond);

// Nearly as many values and bytes as one message may hold.
void BM_LargestReadMessage(benchmark::State &state) {
    static const Json payload = [] {
        QByteArray text = "{\"content\":{\"type\":\"edit\",\"data\":[\"a\"";
        const auto values = kMaxLiveMessageValues - 16;
        const QByteArray item =
            ",\"" + QByteArray(qsizetype(socketio::kMaxInflatedPayload / values) - 4, 'x') + "\"";
        for (std::size_t i = 1; i < values; ++i) text += item;
        return payloadOf(text + "]},\"timestamp\":1}");
    }();
    PeakWatch peak;
    for (auto _ : state) {
        if (!readPayload(payload)) state.SkipWithError("the message was not read");
    }
    state.counters["peakGrowthMb"] = peak.growthMb();
}
BENCHMARK(BM_LargestReadMessage)->Unit(benchmark::kMillisecond);

// One entry of an archive being made: its bytes, or that many zeros.
struct Entry {
    std::string name;
    QByteArray bytes;
    zip_uint64_t zeros = 0;
};

void writeZip(const QString &path, const std::vector<Entry> &entries, const QString &password, int level) {
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr) throw std::runtime_error("zip_open failed");
    for (const Entry &e : entries) {
        zip_source_t *source = nullptr;
        if (e.zeros > 0) {
            source = kelvaro::test::zeroZipSource(z, e.zeros);
        } else {
            source = zip_source_buffer(z, e.bytes.constData(), static_cast<zip_uint64_t>(e.bytes.size()), 0);
        }
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error(zip_strerror(z));
        const auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(z, i, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level));
        if (!password.isEmpty() &&
            zip_file_set_encryption(z, i, ZIP_EM_AES_256, password.toUtf8().constData()) != 0)
            throw std::runtime_error(zip_strerror(z));
    }
    if (zip_close(z) != 0) throw std::runtime_error(zip_strerror(z));
}

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray out(size, Qt::Uninitialized);
    quint32 x = seed | 1u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = static_cast<char>(x);
    }
    return out;
}

QTemporaryDir &workFolder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_HostileNestedPack(benchmark::State &state) {
    static const QString pack = [] {
        const QString path = workFolder().filePath(QStringLiteral("hostile.zip"));
        const zip_uint64_t zeros =
            smoke() ? zip_uint64_t(archive::kMaxEntryBytes) + 1 : zip_uint64_t(512) * 1024 * 1024;
        writeZip(path, {{"assets_inner.zip", {}, zeros}}, archive::archivePassword(), smoke() ? 1 : 9);
        return path;
    }();
    const QString target = workFolder().filePath(QStringLiteral("hostile-assets"));
    PeakWatch peak;
    for (auto _ : state) {
        const auto result = archive::unpackZip(pack, target, {archive::archivePassword(), true, {}});
        if (result.ok) state.SkipWithError("the hostile pack was unpacked");
    }
    state.counters["packKb"] = double(QFile(pack).size()) / 1024.0;
    state.counters["peakGrowthMb"] = peak.growthMb();
}
BENCHMARK(BM_HostileNestedPack)->Unit(benchmark::kMillisecond);

// Pictures and animations as the assets pack holds them, unpacked over the folder of the
// previous run.
void BM_NestedPack(benchmark::State &state) {
    static int files = smoke() ? 20 : 400;
    static const QString pack = [] {
        std::vector<Entry> pictures;
        for (int i = 0; i < files; ++i) {
            pictures.push_back(
                {"image/picture_" + std::to_string(i) + ".webp", noise(64 * 1024, quint32(i) + 7)});
        }
        const QString inner = workFolder().filePath(QStringLiteral("inner.zip"));
        writeZip(inner, pictures, {}, 6);
        QFile f(inner);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("inner archive not written");
        const QString path = workFolder().filePath(QStringLiteral("assets.zip"));
        writeZip(path, {{"assets_inner.zip", f.readAll()}}, archive::archivePassword(), 6);
        return path;
    }();
    const QString target = workFolder().filePath(QStringLiteral("assets"));
    PeakWatch peak;
    for (auto _ : state) {
        const auto result = archive::unpackZip(pack, target, {archive::archivePassword(), true, {}});
        if (!result.ok) state.SkipWithError(result.error.toStdString().c_str());
    }
    state.counters["entries"] = files;
    state.counters["packMb"] = double(QFile(pack).size()) / (1024.0 * 1024.0);
    state.counters["peakGrowthMb"] = peak.growthMb();
}
BENCHMARK(BM_NestedPack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
