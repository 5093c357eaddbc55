#pragma once

#include <QString>

namespace qarn::files {

// The path of the file called `name` (a plain file name) in `folder`, matched without regard to
// case: the suite names its files in any case ("QARN.INI", "Qarn.ini") and they must resolve on
// case-sensitive file systems too. A file of exactly that name wins over other spellings; when no
// file matches, the path the file would have. A separator is put between folder and name when the
// folder does not end with one.
QString findCaseInsensitive(const QString& folder, const QString& name);

// The last part of a path and what comes before it, with '/' or '\' as the separator, since the
// suite's paths may be written for either system. A path without a separator has no folder.
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);

}  // namespace qarn::files
