// The link runs of one chat bubble's text: a real text with a web address, phone numbers and an
// e-mail address, and 200 characters of "@" and dots, each split of which looks like part of an
// address. Target: the hostile text is linked in under 1 ms, as fast as a real one of its size.
//
// The texts are one bubble each: the CI smoke run (KELVARO_BENCH_SMOKE=1) times the same ones.

#include <benchmark/benchmark.h>

#include <QString>

#include "common/link_spans.h"

using namespace kelvaro;

namespace {

void linkText(benchmark::State &state, const QString &text) {
    std::size_t runs = 0;
    for (auto _ : state) {
        const auto spans = linkSpans(Qt::black, false, std::nullopt, text, 18);
        runs = spans.size();
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["chars"] = double(text.size());
    state.counters["runs"] = double(runs);
}

void BM_RealText(benchmark::State &state) {
    linkText(state, QStringLiteral("آپارتمان ۱۲۰ متری ولنجک، عکس ها در https://kelvaro.ir/p/120?x=1 هست. "
                                   "تماس ۰۹۱۲۱۲۳۴۵۶۷ یا 021-88776655، ایمیل ali.reza@mail.kelvaro.ir. "
                                   "بازدید فردا ساعت ۱۰ صبح با هماهنگی مالک و مشاور."));
}

void BM_DotsAroundAnAt(benchmark::State &state) {
    linkText(state, QString(100, u'.') + u'@' + QString(99, u'.'));
}

void BM_DotsAndAtsAlternating(benchmark::State &state) {
    QString text;
    while (text.size() < 200) text += QStringLiteral("a@..");
    linkText(state, text.left(200));
}

// The hostile run in front of the links a bubble would show.
void BM_DotsThenLinks(benchmark::State &state) {
    linkText(state, QString(90, u'.') + u'@' + QString(93, u'.') +
                        QStringLiteral(" https://kelvaro.ir 09121234567"));
}

}  // namespace

BENCHMARK(BM_RealText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DotsAroundAnAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DotsAndAtsAlternating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DotsThenLinks)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
