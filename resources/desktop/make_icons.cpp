// Build tool: writes the hicolor icons, the program icon scaled by whole pixels with no smoothing.
#include "kit/ImageSet.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    // Exit code 2 marks a wrong call and 1 a failed write, so a build script can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output directory>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QImage icon = brinova::images::image(QStringLiteral("MAINICON")).convertToFormat(QImage::Format_ARGB32);
    for (int size : {16, 32, 48, 64, 128}) {
        // Both %2 take the one size: out "/x" and size 32 give "/x/32x32/apps".
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        const QString file = dir + QStringLiteral("/io.github.brinova.Brinova.png");
        // The first size that cannot be written ends the run, and the sizes already written stay
        // on disk.
        if (!QDir().mkpath(dir) || !icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
