/*
 * Resolves file names in a folder regardless of case, and splits paths at their last '/' or '\'.
 * findCaseInsensitive tries the exact spelling first and lists the folder only when that fails;
 * joined adds the separator for both results.
 */
#include "platform/files/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qarn::files {
namespace {

QString joined(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + u'/' + name;
}

}  // namespace

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    const QString exact = joined(folder, name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joined(folder, entry);
    // With no match the exact-spelling path is returned, so the caller can create the file there.
    return exact;
}

namespace {

qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so fileNameOf then returns the whole path
    // and folderOf an empty one.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

}  // namespace

QString fileNameOf(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype separator = lastSeparator(path);
    return separator < 0 ? QString() : path.left(separator);
}

}  // namespace qarn::files
