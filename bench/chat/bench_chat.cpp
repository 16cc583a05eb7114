// The chat thread offscreen with 2,000 mixed messages (texts, pictures, videos, voices over
// several days): the first screen from nothing to painted, and one new message put in front of
// the whole thread. Targets: the first screen within 200 ms, a new message within 16 ms.
//
// KELVARO_BENCH_SMOKE=1 shrinks the thread to a tenth for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/media/media_player_pool.h"
#include "common/widgets/chat/message_thread_view.h"

using namespace kelvaro;

namespace {

// The thread's length, 200 for a smoke run; the variable counts as off when unset, empty or "0".
int messageCount() {
    const char *smoke = std::getenv("KELVARO_BENCH_SMOKE");
    return (smoke && *smoke && std::string(smoke) != "0") ? 200 : 2000;
}

const char *const kTexts[] = {
    "آپارتمان ۱۲۰ متری ولنجک، طبقه سوم، نوساز. برای بازدید تماس بگیرید.",
    "فروش ویژه واحدهای تجاری سعادت آباد",
    "هماهنگی بازدید فردا ساعت ۱۰ صبح",
    "سلام، لطفا مدارک مالک را هم بفرستید تا قرارداد آماده شود و جلسه را هماهنگ کنیم.",
};

// Builds the message i steps back from the newest, wholly from i, so the mix is the same on each
// run. For i = 10: 10 % 7 = 3 makes it a picture, 10 % 3 = 1 makes it someone else's, author u-0,
// sent 360 minutes before the newest. Four of every seven are texts.
ThreadMessage messageAt(int i, qint64 newest) {
    ThreadMessage m;
    m.id = QStringLiteral("m-%1").arg(i);
    m.author.id = i % 3 == 0 ? QStringLiteral("me") : QStringLiteral("u-%1").arg(i % 5);
    m.author.name = QStringLiteral("مشاور");
    // About forty messages a day, newest first.
    m.createdAt = newest - qint64(i) * 36 * 60 * 1000;
    switch (i % 7) {
    case 3:
        m.kind = ThreadMessageKind::image;
        m.address = QStringLiteral("https://files.kelvaro.test/p-%1.jpg").arg(i);
        m.metadata = QVariantMap{{QStringLiteral("message"), QStringLiteral("نمای ساختمان")}};
        break;
    case 5:
        m.kind = ThreadMessageKind::video;
        m.address = QStringLiteral("https://files.kelvaro.test/v-%1.mp4").arg(i);
        break;
    case 6:
        m.kind = ThreadMessageKind::audio;
        m.address = QStringLiteral("https://files.kelvaro.test/a-%1.m4a").arg(i);
        m.metadata = QVariantMap{{QStringLiteral("seen"), i * 3}};
        break;
    default:
        m.kind = ThreadMessageKind::text;
        m.text = QString::fromUtf8(kTexts[i % 4]);
        break;
    }
    return m;
}

struct Thread {
    // The factory gives no player. The options hold only a pointer to this pool, and copies of
    // them share it, so a Thread has to outlive each view made from it.
    media::MediaPlayerPool pool{[] { return std::unique_ptr<media::MediaPlayer>(); }};
    MessageThreadOptions options;
    const qint64 newest = 1767259800000;

    Thread() {
        options = chatThreadOptions();
        options.currentAuthor.id = QStringLiteral("me");
        options.actionsEnabled = true;
        options.pool = &pool;
        // Voices stay at their download control: nothing leaves the machine.
        options.fetchVoice = [](const QString &, QObject *, std::function<void(qint64, qint64)>,
                                std::function<void(const QString &)>) {};
        // Starts at 1, leaving index 0 for the messages that BM_NewMessageInFront adds.
        for (int i = 0; i < messageCount(); ++i) options.messages.push_back(messageAt(i + 1, newest));
    }
};

void BM_FirstScreen(benchmark::State &state) {
    Thread thread;
    for (auto _ : state) {
        auto view = std::make_unique<MessageThreadView>(thread.options);
        view->resize(1000, 760);
        view->show();
        QApplication::processEvents();
        // Renders the widget into an image, so painting is inside the measured time.
        const QImage frame = view->grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Teardown and its leftover events run with the clock stopped and don't burden the next
        // first screen.
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_NewMessageInFront(benchmark::State &state) {
    Thread thread;
    auto view = std::make_unique<MessageThreadView>(thread.options);
    view->resize(1000, 760);
    view->show();
    QApplication::processEvents();
    int serial = 0;
    MessageThreadOptions next = thread.options;
    for (auto _ : state) {
        state.PauseTiming();
        // Index 0 is a text by "me", a minute later for each serial. Its id would be "m-0" each
        // time, so it gets one of its own.
        ThreadMessage m = messageAt(0, thread.newest + 60'000 * ++serial);
        m.id = QStringLiteral("new-%1").arg(serial);
        // Inserting at the front shifts the whole vector, which is kept off the clock. The list
        // stays grown: after 30 iterations it holds 2,030 messages.
        next.messages.insert(next.messages.begin(), std::move(m));
        state.ResumeTiming();
        view->setOptions(next);
        // Paints at once; update() would leave the painting to the event loop, outside the
        // measurement.
        view->repaint();
    }
}

}  // namespace

BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NewMessageInFront)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv) {
    // Has to be set before QApplication, which picks its platform when constructed. A value
    // already given wins, so the bench can also run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Data and cache paths point into a throwaway directory, declared before the application so
    // that it is removed after it.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelvaro-bench-chat-XXXXXX"));
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
