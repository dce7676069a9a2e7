// Writes an eight-times enlarged PNG of every picture into the build directory, for people to look at.
#include "kit/ImageSet.h"

#include <QDir>

#include <gtest/gtest.h>

namespace brinova::testing {
namespace {

TEST(Previews, everyPictureIsSavedEnlargedWithoutSmoothing)
{
    const QDir dir(QStringLiteral(BRINOVA_PREVIEW_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    for (const QString& name : images::allNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture = images::image(name).convertToFormat(QImage::Format_ARGB32);
        const QImage large = picture.scaled(picture.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(large.save(path, "PNG"));
        const QImage back(path);
        ASSERT_EQ(back.size(), picture.size() * 8);
        // Nearest neighbour: each 8 x 8 block is its picture pixel.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(back.pixel(8 * x + 7, 8 * y + 7), picture.pixel(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace brinova::testing
