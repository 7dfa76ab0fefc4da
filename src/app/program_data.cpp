#include "app/program_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace crackdepth::app {
namespace {

bool runsFromBuildTree() {
    const QString build = QDir(QStringLiteral(CRACKDEPTH_BINARY_DIR)).canonicalPath();
    const QString program = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    return !build.isEmpty() && (program == build || program.startsWith(build + QLatin1Char('/')));
}

QString existingFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() ? QDir::cleanPath(file.absoluteFilePath()) : QString();
}

} // namespace

QString programDataFile(const QString& installed, const QString& source) {
    if (QString found = existingFile(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/../share/crackdepth/") + installed);
        !found.isEmpty()) {
        return found;
    }
    if (runsFromBuildTree()) {
        return existingFile(QStringLiteral(CRACKDEPTH_SOURCE_DIR "/") + source);
    }
    return {};
}

} // namespace crackdepth::app
