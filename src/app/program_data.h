// The files that come with the program (the demo measurement, the user guide): in the
// installed program's data folder, or, for a program run from its build tree, in the source
// tree it was built from. An installed program never reads the tree it was built from, which
// may be another machine's or hold other versions of the files.
#pragma once

#include <QString>

namespace crackdepth::app {

// `installed` is relative to <prefix>/share/crackdepth, `source` to the source tree; the
// answer is a clean absolute path, or empty when the file is in neither place.
QString programDataFile(const QString& installed, const QString& source);

} // namespace crackdepth::app
