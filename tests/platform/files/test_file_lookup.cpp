/*
 * Table-driven tests for the file-name helpers. findCaseInsensitive is checked against real files
 * and folders made in a fresh temporary folder for each case. fileNameOf and folderOf are checked
 * against plain path strings that use either separator.
 */
#include "platform/files/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One lookup case: the files and folders to create, the name asked for, and the name expected back
// after the folder. An empty list creates nothing.
struct Case {
    const char* name;
    QStringList files;
    QStringList folders;
    QString asked;
    QString found;  // name expected after the folder
};

TEST(FindCaseInsensitive, PrefersTheExactNameThenAnyCaseThenTheNameAsAsked)
{
    const Case cases[] = {
        {"other case", {"Qarn.ini"}, {}, "QARN.INI", "Qarn.ini"},
        {"exact wins over other spellings", {"QARN.INI", "Qarn.ini", "qarn.ini"}, {}, "Qarn.ini", "Qarn.ini"},
        {"accented letters", {"Assinatura_Saúde.xml"}, {}, "ASSINATURA_SAÚDE.XML", "Assinatura_Saúde.xml"},
        {"none: the name as asked", {}, {}, "Qarn.ini", "Qarn.ini"},
        {"no partial match", {"Qarn.ini.bak", "xQarn.ini"}, {}, "QARN.INI", "QARN.INI"},
        {"folders are not files", {}, {"qarn.ini"}, "QARN.INI", "QARN.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty folder, so the files of one case never meet those of
        // another.
        QTemporaryDir dir;
        for (const QString& file : c.files) {
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const QString& folder : c.folders)
            ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        // Both calls must give the same answer, so a trailing slash on the folder changes nothing:
        // the expected path has one slash between folder and name either way.
        EXPECT_EQ(qarn::files::findCaseInsensitive(dir.path() + u'/', c.asked), dir.path() + u'/' + c.found);
        EXPECT_EQ(qarn::files::findCaseInsensitive(dir.path(), c.asked), dir.path() + u'/' + c.found);
    }
}

}  // namespace

TEST(FileNameOf, EitherSeparatorSplitsThePath)
{
    struct Parts {
        QString path, name, folder;
    };
    // A bare name has an empty folder. The lone root separator gives an empty name and an empty
    // folder.
    const Parts cases[] = {
        {"C:\\QARN\\DADOS\\ASSINA.XML", "ASSINA.XML", "C:\\QARN\\DADOS"},
        {"/srv/qarn/dados/Assina.xml", "Assina.xml", "/srv/qarn/dados"},
        {"dados\\sub/Assina.xml", "Assina.xml", "dados\\sub"},
        {"Assina.xml", "Assina.xml", ""},
        {"/", "", ""},
    };
    for (const Parts& c : cases) {
        EXPECT_EQ(qarn::files::fileNameOf(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(qarn::files::folderOf(c.path), c.folder) << c.path.toStdString();
    }
}
