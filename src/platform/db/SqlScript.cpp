/*
 * Splits a SQL script into statements and runs them in order on a connection. The scanner walks
 * the text once and drops comments. It copies quoted text whole, so a terminator inside quotes
 * doesn't split a statement. It cuts at the current terminator, which a SET TERM statement changes
 * without being emitted itself.
 */
#include "platform/db/SqlScript.h"

#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace qarn::db {

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);

    auto flush = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        // With ';' in force, "SET TERM ^ ;" flushes as "SET TERM ^", so '^' becomes the
        // terminator; a later "SET TERM ; ^" restores ';'.
        const auto m = setTerm.match(text);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements.append(text);
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
            current.append(u'\n');
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment runs to the end of the script.
            i = end < 0 ? n : end + 1;
            current.append(u' ');
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i;
            ++i;
            while (i < n) {
                if (script[i] == c) {
                    // A doubled quote is an escaped quote and stays inside the literal; an
                    // unclosed literal runs to the end of the script.
                    if (i + 1 < n && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            current.append(script.mid(start, i - start + 1));
            continue;
        }
        if (script.mid(i, terminator.size()) == terminator) {
            i += terminator.size() - 1;
            flush();
            continue;
        }
        current.append(c);
    }
    flush();
    return statements;
}

void runSqlScript(Connection& connection, const QString& script)
{
    for (const QString& statement : splitSqlScript(script))
        connection.execute(statement);
}

}  // namespace qarn::db
