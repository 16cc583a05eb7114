// Packs: a downloaded ZIP file unpacked into a folder, with the packs' password or none, plain
// or holding the inner ZIP (the first byte picks). Whatever the bytes, nothing may be written
// outside the target folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "common/archive.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro::archive;
    if (size < 1) return 0;
    QTemporaryDir dir;
    const QString pack = dir.filePath(QStringLiteral("pack.zip"));
    {
        QFile f(pack);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    }
    UnpackOptions options;
    if (data[0] & 1) options.password = archivePassword();
    options.nested = (data[0] & 2) != 0;
    isZipArchive(pack);
    const QString target = dir.filePath(QStringLiteral("target"));
    unpackZip(pack, target, options);
    // The staging folder beside the target is gone: only the pack and the target are left.
    QDirIterator all(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        if (path != pack && path != target && !path.startsWith(target + QLatin1Char('/'))) std::abort();
    }
    return 0;
}
