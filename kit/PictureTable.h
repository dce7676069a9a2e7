// The pictures as compiled in: each one's XPM array, found by its name.
#pragma once

#include <QString>

namespace brinova::images {

// The XPM lines of the picture `name` (the file name without ".xpm"), or null.
const char* const* pictureXpm(const QString& name);

}  // namespace brinova::images
